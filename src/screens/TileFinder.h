#pragma once

#include "models/Tile.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the finder searches: for each tile of Home's list, in list order, its folded name, user
// name, category and notes, beside what a result row shows. Passwords are never taken in.
//
// A query matches a tile when each of its words (split at white space) occurs in the tile's name,
// user name, category or notes, compared folded: accents dropped, compatibility forms decomposed and
// case folded, so "cafe" finds "Café" and "CAFÉ". Results come in three groups, each in list
// order: names that start with the whole query, other names that hold every word, then the rest.
class TileFinder {
public:
    struct Entry {
        qint64 id = 0;
        qint64 iconCode = 0;
        // As stored (shared with the loaded tiles, so they cost nothing here).
        QString name;
        QString username;
        QString category;
        // Folded.
        QString foldedName;
        QString foldedUsername;
        QString foldedCategory;
        QString foldedNotes;
    };

    // The text as compared, character by character: compatibility decomposition (NFKD), combining
    // marks dropped, case folded ("ß" as "ss").
    static QString fold(const QString& text);
    // The folded query with its white space collapsed (what find() matches with).
    static QString foldQuery(const QString& query);

    // Takes the tiles in, in list order (entries without an id cannot be opened and are skipped).
    void load(const QList<Tile>& tiles);
    // Positions of the matching entries, in result order. An empty query matches every entry.
    QList<int> find(const QString& query) const;

    const Entry& entry(int position) const { return m_entries.at(position); }
    int size() const { return int(m_entries.size()); }
    // Bytes this data holds beyond the loaded tiles it shares text with.
    qint64 dataBytes() const;

private:
    // The folded form of one character of the first plane.
    static QString foldedChar(char16_t c);

    QList<Entry> m_entries;
    // Bytes of the folded texts that are not shared with the tiles' own.
    qint64 m_bytes = 0;
    // The last query and its matches in list order: a query that extends it can only match a
    // subset of them, so typing on searches only those.
    mutable QString m_lastQuery;
    mutable QList<int> m_lastMatches;
    mutable bool m_hasLast = false;
};
