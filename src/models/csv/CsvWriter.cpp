/*
 * Builds a CSV byte array, the header first and then one record per tile in list order. write()
 * uses NoteLine to move the web address and one-time code out of each tile's notes, then lays the
 * columns down by hand, with append() quoting the text values. The commas written between values
 * must keep step with the column order in header().
 */
#include "models/csv/CsvWriter.h"

#include "domain/notes/NoteLine.h"

namespace {

void append(QByteArray& out, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    // Testing the UTF-8 bytes is enough: no byte of a multi-byte character equals an ASCII
    // separator.
    const bool quoted = bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
                        bytes.contains('\r') || bytes.contains(';') ||
                        (!bytes.isEmpty() && (bytes.front() == ' ' || bytes.back() == ' ' ||
                                              bytes.front() == '\t' || bytes.back() == '\t'));
    if (!quoted) {
        out += bytes;
        return;
    }
    out += '"';
    for (char c : bytes) {
        // A value of say "hi" is written as "say ""hi""".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

QByteArray CsvWriter::header() {
    return QByteArrayLiteral("folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,"
                             "login_password,login_totp\r\n");
}

QByteArray CsvWriter::write(const QList<Tile>& tiles) {
    QByteArray out = header();
    for (const Tile& tile : tiles) {
        // The web address and one-time code lines go to their own columns; a line without a value
        // stays in the notes.
        NoteLine url = NoteLine::url(tile.notes);
        NoteLine totp = NoteLine::totp(tile.notes);
        if (url.value().isEmpty())
            url = NoteLine();
        if (totp.value().isEmpty())
            totp = NoteLine();
        append(out, tile.category.value_or(QString()));
        out += tile.favorite ? QByteArrayLiteral(",1,login,") : QByteArrayLiteral(",,login,");
        append(out, tile.name);
        out += ',';
        append(out, NoteLine::without(tile.notes, {url.line(), totp.line()}));
        // Ends notes and leaves fields and reprompt empty, so the next value lands in login_uri.
        out += QByteArrayLiteral(",,,");
        append(out, url.value());
        out += ',';
        append(out, tile.username);
        out += ',';
        append(out, tile.password);
        out += ',';
        append(out, totp.value());
        out += QByteArrayLiteral("\r\n");
    }
    return out;
}
