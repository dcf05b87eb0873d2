/*
 * Splits CSV text in one forward pass, after a look at the header line to choose the separator.
 * Characters gather in a field, a separator moves the field into the record, and a line end moves
 * the record into the result. The line counter also advances inside quoted fields, so that an
 * error names the line as an editor shows it.
 */
#include "models/CsvParser.h"

#include "models/CsvError.h"

namespace {

QString brokenQuoting(qsizetype line) {
    return QStringLiteral("This CSV file has a broken quoted field on line %1. Nothing was added.").arg(line);
}

bool isLineEnd(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

QChar CsvParser::detectSeparator(QStringView text) {
    qsizetype commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (QChar c : text) {
        // A doubled quote flips the state twice and so leaves it as it was.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && isLineEnd(c))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tabs;
    }
    // A tie with the comma goes to the comma, and a tie between semicolon and tab to the
    // semicolon. "a;b;c,d" has two semicolons against one comma, so it splits at semicolons.
    if (semicolons > commas && semicolons >= tabs)
        return QLatin1Char(';');
    if (tabs > commas && tabs > semicolons)
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

QList<QStringList> CsvParser::parse(QStringView text) {
    return parse(text, detectSeparator(text));
}

QList<QStringList> CsvParser::parse(QStringView text, QChar separator) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    qsizetype line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Whether the current record has anything yet (a separator, a quoted field or a character).
    bool started = false;

    // No separator follows a record's last field, so it is added here. "a," gives two fields, the
    // second empty, while a blank line leaves started false and gives no record.
    auto endRecord = [&] {
        if (started) {
            record << field;
            records << record;
        }
        record = QStringList();
        field.clear();
        started = false;
    };

    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') && field.isEmpty()) {
            // A quoted field, up to its closing quote; the field may have been empty so far only.
            const qsizetype openedOn = line;
            ++i;
            // Set before any content is read, so a line holding just "" still counts as a record
            // with one empty field.
            started = true;
            bool closed = false;
            while (i < n) {
                // The run up to the next quote or line end in one piece.
                qsizetype run = i;
                while (run < n && text[run] != QLatin1Char('"') && !isLineEnd(text[run]))
                    ++run;
                if (run > i) {
                    field += text.sliced(i, run - i);
                    i = run;
                    continue;
                }
                const QChar q = text[i];
                if (q == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // A CRLF counts once, at its LF; a CR alone counts by itself. The line break stays
                // in the field unchanged.
                if (q == QLatin1Char('\n') ||
                    (q == QLatin1Char('\r') && !(i + 1 < n && text[i + 1] == QLatin1Char('\n'))))
                    ++line;
                field += q;
                ++i;
            }
            // The text has run out by now, so the opening line is named, as the current one would
            // just be the last.
            if (!closed)
                throw CsvError(brokenQuoting(openedOn));
            // Even a space between the closing quote and the separator is refused.
            if (i < n && text[i] != separator && !isLineEnd(text[i]))
                throw CsvError(brokenQuoting(line));
            continue;
        }
        if (c == separator) {
            record << field;
            field.clear();
            started = true;
            ++i;
            continue;
        }
        if (isLineEnd(c)) {
            ++i;
            if (c == QLatin1Char('\r') && i < n && text[i] == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord();
            continue;
        }
        // A run of plain characters; a quote inside an unquoted field is taken as it is.
        const qsizetype from = i;
        // The field 5" pipe keeps its quote. A space before an opening quote makes the field
        // unquoted, so a separator inside it splits it.
        while (i < n && text[i] != separator && !isLineEnd(text[i]))
            ++i;
        field += text.sliced(from, i - from);
        started = true;
    }
    // Adds a last record that has no line end after it; after a final line end, started is false
    // and nothing is added.
    endRecord();
    return records;
}
