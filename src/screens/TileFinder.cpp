#include "TileFinder.h"

namespace {

bool hasMarks(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Mark_NonSpacing)
            return true;
    return false;
}

bool holdsAll(const QString& field, const QStringList& words) {
    for (const QString& word : words)
        if (!field.contains(word))
            return false;
    return true;
}

// Bytes of a string that are not shared with `original`.
qint64 ownBytes(const QString& folded, const QString& original) {
    if (folded.isSharedWith(original) || folded.isEmpty())
        return 0;
    // The characters and the header of the block.
    return qint64(folded.capacity() + 1) * qint64(sizeof(QChar)) + 16;
}

} // namespace

QString TileFinder::fold(const QString& text) {
    // Already-normalized text (plain ASCII above all) comes back shared, not copied.
    QString folded = text.normalized(QString::NormalizationForm_KD);
    if (hasMarks(folded)) {
        QString bare;
        bare.reserve(folded.size());
        for (const QChar c : std::as_const(folded))
            if (c.category() != QChar::Mark_NonSpacing)
                bare.append(c);
        folded = bare;
    }
    folded = std::move(folded).toCaseFolded();
    // Qt folds one character to one; full folding writes the sharp s as "ss".
    if (folded.contains(QChar(0x00DF)))
        folded.replace(QChar(0x00DF), QLatin1String("ss"));
    return folded;
}

QString TileFinder::foldQuery(const QString& query) {
    return fold(query).simplified();
}

void TileFinder::load(const QList<Tile>& tiles) {
    m_entries.clear();
    m_bytes = 0;
    m_entries.reserve(tiles.size());
    for (const Tile& tile : tiles) {
        if (!tile.id)
            continue;
        Entry entry;
        entry.id = *tile.id;
        entry.iconCode = tile.iconCode;
        entry.name = tile.name;
        entry.username = tile.username;
        entry.category = tile.category.value_or(QString());
        entry.foldedName = fold(entry.name);
        entry.foldedUsername = fold(entry.username);
        entry.foldedCategory = fold(entry.category);
        entry.foldedNotes = fold(tile.notes);
        m_bytes += ownBytes(entry.foldedName, entry.name) + ownBytes(entry.foldedUsername, entry.username) +
                   ownBytes(entry.foldedCategory, entry.category) + ownBytes(entry.foldedNotes, tile.notes);
        m_entries.append(std::move(entry));
    }
    m_hasLast = false;
    m_lastMatches.clear();
}

QList<int> TileFinder::find(const QString& query) const {
    const QString folded = foldQuery(query);
    const QStringList words = folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    // Every word of the last query is a word, or the start of a word, of this one: only what
    // matched then can match now.
    const bool narrowing = m_hasLast && folded.startsWith(m_lastQuery);
    QList<int> matches;
    auto consider = [&](int position) {
        const Entry& e = m_entries.at(position);
        for (const QString& word : words) {
            if (!e.foldedName.contains(word) && !e.foldedUsername.contains(word) &&
                !e.foldedCategory.contains(word) && !e.foldedNotes.contains(word))
                return;
        }
        matches.append(position);
    };
    if (narrowing) {
        matches.reserve(m_lastMatches.size());
        for (const int position : std::as_const(m_lastMatches))
            consider(position);
    } else {
        matches.reserve(m_entries.size());
        for (int position = 0; position < int(m_entries.size()); ++position)
            consider(position);
    }
    m_lastQuery = folded;
    m_lastMatches = matches;
    m_hasLast = true;

    if (words.isEmpty())
        return matches;
    QList<int> startsWith, inName, rest;
    for (const int position : std::as_const(matches)) {
        const QString& name = m_entries.at(position).foldedName;
        if (name.startsWith(folded))
            startsWith.append(position);
        else if (holdsAll(name, words))
            inName.append(position);
        else
            rest.append(position);
    }
    startsWith.reserve(matches.size());
    startsWith.append(inName);
    startsWith.append(rest);
    return startsWith;
}

qint64 TileFinder::dataBytes() const {
    return qint64(m_entries.capacity()) * qint64(sizeof(Entry)) + m_bytes;
}
