#include "screens/TileFinder.h"

#include <QHash>

namespace {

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
    const qsizetype length = text.size();
    const auto* chars = reinterpret_cast<const char16_t*>(text.utf16());
    qsizetype i = 0;
    // Lower-case ASCII (most user names, many notes) is its own folded form: shared, not copied.
    while (i < length && chars[i] < 0x80 && !(chars[i] >= u'A' && chars[i] <= u'Z'))
        ++i;
    if (i == length)
        return text;
    QString folded;
    folded.reserve(length);
    folded.append(QStringView(chars, i));
    for (; i < length; ++i) {
        const char16_t c = chars[i];
        if (c < 0x80) {
            folded.append(QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < length && QChar::isLowSurrogate(chars[i + 1])) {
            // Beyond the first plane: case folded only.
            const char32_t point = QChar::toCaseFolded(QChar::surrogateToUcs4(c, chars[i + 1]));
            folded.append(QString::fromUcs4(&point, 1));
            ++i;
        } else {
            folded.append(foldedChar(c));
        }
    }
    return folded;
}

QString TileFinder::foldedChar(char16_t c) {
    // One table for the run, filled as characters are first met: the searched texts repeat the same
    // few accented letters thousands of times.
    static QHash<char16_t, QString> table;
    const auto found = table.constFind(c);
    if (found != table.cend())
        return *found;
    QString decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_KD);
    QString bare;
    for (const QChar part : std::as_const(decomposed))
        if (part.category() != QChar::Mark_NonSpacing)
            bare.append(part);
    bare = std::move(bare).toCaseFolded();
    // Qt folds one character to one; full folding writes the sharp s as "ss".
    bare.replace(QChar(0x00DF), QLatin1String("ss"));
    table.insert(c, bare);
    return bare;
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
