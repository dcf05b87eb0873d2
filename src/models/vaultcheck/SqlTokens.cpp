/*
 * Splits SQL text in one pass from left to right, each branch moving `i` past what it consumed.
 * The order of the branches matters: comments are tested before the single-character fallback,
 * which would otherwise turn "--" into two tokens.
 */
#include "models/vaultcheck/SqlTokens.h"

namespace {

bool startsIdentifier(QChar c) {
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

bool continuesIdentifier(QChar c) {
    return startsIdentifier(c) || c.isDigit() || c == QLatin1Char('$');
}

// The end of a quoted run that starts at `from` (the opening quote) and closes with `close`, where a
// doubled closing quote stands for one; `text` receives the content.
qsizetype quoted(const QString& sql, qsizetype from, QChar close, QString& text) {
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql.at(i) == close) {
            // Brackets have no doubled form, so the first ] ends the name. With the other quotes,
            // "a""b" gives a"b.
            if (close != QLatin1Char(']') && i + 1 < sql.size() && sql.at(i + 1) == close) {
                text += close;
                i += 2;
                continue;
            }
            return i + 1;
        }
        text += sql.at(i++);
    }
    // An unclosed run reaches the end of the text, which also ends the caller's loop.
    return i;
}

} // namespace

QStringList SqlTokens::of(const QString& sql) {
    QStringList tokens;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < sql.size() && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            QString name;
            i = quoted(sql, i, c == QLatin1Char('[') ? QLatin1Char(']') : c, name);
            tokens << name.toLower();
        } else if (c == QLatin1Char('\'')) {
            QString literal;
            i = quoted(sql, i, c, literal);
            // The quotes are put back and the case is kept, so the literal 'Abc' never equals the
            // identifier abc.
            tokens << QLatin1Char('\'') + literal + QLatin1Char('\'');
        } else if (startsIdentifier(c)) {
            const qsizetype start = i;
            while (i < sql.size() && continuesIdentifier(sql.at(i)))
                ++i;
            tokens << sql.mid(start, i - start).toLower();
        } else if (c.isDigit()) {
            const qsizetype start = i;
            // Letters and dots belong to the run, so 0x1F and 1.5e3 are one token each, while 1e-5
            // becomes 1e, - and 5.
            while (i < sql.size() && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('.')))
                ++i;
            tokens << sql.mid(start, i - start);
        } else {
            tokens << QString(c);
            ++i;
        }
    }
    return tokens;
}
