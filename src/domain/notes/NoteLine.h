#pragma once

#include <QString>
#include <QStringList>

// A line of a tile's notes that holds one value under a key: the first line that starts with
// "KEY:" (the key in any case), its value with the spaces around it dropped. A tile's one-time
// code line is its "TOTP:" line, its web address line its "URL:" line.
class NoteLine {
public:
    // The first line of `notes` under `key` (given without the colon); not found() when none.
    static NoteLine find(const QString& notes, QLatin1String key);
    static NoteLine totp(const QString& notes) { return find(notes, QLatin1String("TOTP")); }
    static NoteLine url(const QString& notes) { return find(notes, QLatin1String("URL")); }

    // The notes without the given lines (line numbers; found() lines only), the other lines and
    // their breaks as they were.
    static QString without(const QString& notes, QList<qsizetype> lines);

    bool found() const { return m_line >= 0; }
    // The line's number in the notes (0 for the first), -1 when not found.
    qsizetype line() const { return m_line; }
    QString value() const { return m_value; }

private:
    qsizetype m_line = -1;
    QString m_value;
};
