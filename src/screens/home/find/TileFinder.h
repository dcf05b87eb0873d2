#pragma once

#include "models/records/Tile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// What the finder searches: for each tile of Home's list, in list order, its folded name, user
// name, category and notes, beside what a result row shows. Passwords are never taken in.
//
// A query matches a tile when each of its words (split at white space) occurs in the tile's name,
// user name, category or notes, compared folded: accents dropped, compatibility forms decomposed and
// case folded, so "cafe" finds "Café" and "CAFÉ". Results come in three groups, each in list
// order: names that start with the whole query, other names that hold every word, then the rest.
//
// The folded texts of all tiles are one UTF-8 block, each tile's fields ending with a line break.
// A word holds no white space, so it can never match across two fields or two tiles, and a word
// is found in the whole block in one pass (UTF-8 bytes match exactly where the characters do).
class TileFinder {
public:
    struct Entry {
        qint64 id = 0;
        qint64 iconCode = 0;
        // As stored (shared with the loaded tiles, so they cost nothing here).
        QString name;
        QString username;
        QString category;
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
    // The folded text searched for the entry at `position` (its fields, each ending with '\n').
    QByteArray searchedText(int position) const;
    // Bytes this data holds beyond the loaded tiles it shares text with.
    qint64 dataBytes() const;

private:
    // A set of entries, one bit each (empty: no entry).
    using Bits = std::vector<quint64>;
    // A query's answer: its matches, and of those the ones whose name starts with the whole query
    // and the other ones whose name holds every word (the rest come last).
    struct Answer {
        Bits matches;
        Bits startsWith;
        Bits inName;
    };

    static QList<int> positions(const Bits& bits);
    // The answer's matches in result order.
    static QList<int> ordered(const Answer& answer);
    Bits bitsOf(const QList<int>& positions) const;
    static qsizetype count(const Bits& bits);
    static bool has(const Bits& bits, int position) {
        return (bits[size_t(position) / 64] >> (position % 64)) & 1;
    }

    // Appends the folded form of `text` as UTF-8.
    static void appendFolded(QByteArray& out, QStringView text);
    // The folded form of one character of the first plane, as UTF-8.
    static const QByteArray& foldedChar(char16_t c);

    // The entries whose text holds `word`, in list order: one pass over the whole block.
    QList<int> scan(const QByteArray& word) const;
    // Whether the entry's text (or only its name) holds `word`.
    bool holds(int position, const QByteArray& word, qsizetype pivot) const;
    bool nameHolds(int position, const QByteArray& word, qsizetype pivot) const;
    // The position of the rarest byte of `word`.
    qsizetype pivotOf(const QByteArray& word) const;
    // The matches in list order of a folded query: narrowed from the closest earlier answer.
    QList<int> matching(const QString& folded, const QList<QByteArray>& words) const;
    void remember(const QString& folded, Answer answer) const;

    QList<Entry> m_entries;
    QByteArray m_text;
    // Where each entry's text starts in m_text (one more at the end: the block's size).
    std::vector<qsizetype> m_starts;
    // The folded names again, one after the other, and where each starts (one more at the end):
    // ordering the results reads only these, a small part of the block.
    QByteArray m_names;
    std::vector<qsizetype> m_nameStarts;
    // Answers to recent queries (folded), as sets of entries: a query that extends one of them can
    // only match a subset of it, so typing on searches only those, and deleting back answers from
    // the sets alone.
    mutable QHash<QString, Answer> m_recent;
    // How often each byte occurs in m_text (a sample): words are looked for by their rarest byte.
    std::array<quint32, 256> m_byteCounts{};
    mutable QStringList m_recentOrder;
};
