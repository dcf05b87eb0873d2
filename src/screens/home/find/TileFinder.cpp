/*
 * Searches the folded text of a list of tiles and ranks the hits. load() builds the text block, a
 * second block of names and the byte counts; find() folds the query, lets matching() collect the
 * entries that hold its words, then sorts them into three groups. An entry is known throughout by
 * its position, its index among the entries taken in, and the remembered answers are bit sets over
 * those positions, so they hold only until the next load(). find() is const yet updates the
 * remembered answers.
 */
#include "screens/home/find/TileFinder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace {

// Answers kept for the queries typed last.
constexpr qsizetype recentLimit = 64;

// Where `needle` occurs first in [from, end), or nullptr. The search looks for the needle's
// rarest byte (at `pivot` in it) with memchr, then compares the rest around it.
const char* findIn(const char* from, const char* end, const QByteArray& needle, qsizetype pivot) {
    // The needle must not be empty, since its pivot byte is read below; callers pass words split
    // with the empty parts skipped.
    const qsizetype n = needle.size();
    if (end - from < n)
        return nullptr;
    const char key = needle.at(pivot);
    // The last place the pivot byte can stand with the whole needle still inside the range: for 4
    // bytes with pivot 1 in a range of 10, that is offset 7, where the needle covers 6 to 9.
    const char* const last = end - (n - pivot);
    for (const char* at = from + pivot; at <= last; ++at) {
        at = static_cast<const char*>(std::memchr(at, key, size_t(last - at + 1)));
        if (!at)
            return nullptr;
        const char* start = at - pivot;
        if (std::memcmp(start, needle.constData(), size_t(n)) == 0)
            return start;
    }
    return nullptr;
}

} // namespace

// Lists the set bits in ascending order: rest & (rest - 1) clears the lowest one, and countr_zero
// tells where it stood. A second block of binary 101 gives 64 and 66.
QList<int> TileFinder::positions(const Bits& bits) {
    QList<int> list;
    list.reserve(count(bits));
    for (size_t block = 0; block < bits.size(); ++block)
        for (quint64 rest = bits[block]; rest; rest &= rest - 1)
            list.append(int(block * 64 + size_t(std::countr_zero(rest))));
    return list;
}

QList<int> TileFinder::ordered(const Answer& answer) {
    QList<int> list = positions(answer.startsWith);
    list.reserve(count(answer.matches));
    list.append(positions(answer.inName));
    // The third group is not stored but derived: the matches minus the two name groups. An empty
    // set has no blocks to index, hence the checks; sets that are not empty have the same number
    // of blocks, as they stem from the same load.
    for (size_t block = 0; block < answer.matches.size(); ++block) {
        quint64 rest = answer.matches[block];
        if (!answer.startsWith.empty())
            rest &= ~answer.startsWith[block];
        if (!answer.inName.empty())
            rest &= ~answer.inName[block];
        for (; rest; rest &= rest - 1)
            list.append(int(block * 64 + size_t(std::countr_zero(rest))));
    }
    return list;
}

TileFinder::Bits TileFinder::bitsOf(const QList<int>& positions) const {
    if (positions.isEmpty())
        return {};
    // Rounded up to whole blocks: 130 entries take 3, and position 70 is bit 6 of block 1.
    Bits bits((m_entries.size() + 63) / 64, 0);
    for (const int position : positions)
        bits[size_t(position) / 64] |= quint64(1) << (position % 64);
    return bits;
}

qsizetype TileFinder::count(const Bits& bits) {
    qsizetype n = 0;
    for (const quint64 block : bits)
        n += std::popcount(block);
    return n;
}

QString TileFinder::fold(const QString& text) {
    QByteArray folded;
    appendFolded(folded, text);
    return QString::fromUtf8(folded);
}

void TileFinder::appendFolded(QByteArray& out, QStringView text) {
    const qsizetype length = text.size();
    const char16_t* chars = text.utf16();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = chars[i];
        if (c < 0x80) {
            // A run of ASCII (most of any text) written in one go, lower-cased.
            qsizetype end = i + 1;
            while (end < length && chars[end] < 0x80)
                ++end;
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            char* to = out.data() + at;
            for (qsizetype k = i; k < end; ++k) {
                const char16_t a = chars[k];
                *to++ = char(a >= u'A' && a <= u'Z' ? a + 32 : a);
            }
            // The loop's own ++i then steps to the first character after the run.
            i = end - 1;
        } else if (QChar::isHighSurrogate(c) && i + 1 < length && QChar::isLowSurrogate(chars[i + 1])) {
            // Beyond the first plane: case folded only.
            const char32_t point = QChar::toCaseFolded(QChar::surrogateToUcs4(c, chars[i + 1]));
            out.append(QString::fromUcs4(&point, 1).toUtf8());
            ++i;
        } else {
            out.append(foldedChar(c));
        }
    }
}

// The reference points into the table, and a later insertion may move its contents, so the caller
// copies the bytes before it folds another character. Nothing locks the table: folding has to stay
// on one thread at a time.
const QByteArray& TileFinder::foldedChar(char16_t c) {
    // One table for the run, filled as characters are first met: the searched texts repeat the same
    // few accented letters thousands of times.
    static QHash<char16_t, QByteArray> table;
    const auto found = table.constFind(c);
    if (found != table.cend())
        return *found;
    // Decomposing splits an accented letter into its base and its marks, so that dropping the
    // non-spacing marks leaves the base: "É" becomes "E" plus an acute, then "E", then "e". A
    // combining mark on its own folds to nothing.
    QString decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_KD);
    QString bare;
    for (const QChar part : std::as_const(decomposed))
        if (part.category() != QChar::Mark_NonSpacing)
            bare.append(part);
    bare = std::move(bare).toCaseFolded();
    // Qt folds one character to one; full folding writes the sharp s as "ss".
    bare.replace(QChar(0x00DF), QLatin1String("ss"));
    return *table.insert(c, bare.toUtf8());
}

QString TileFinder::foldQuery(const QString& query) {
    // White space is collapsed after folding because folding can produce some: a free-standing
    // acute accent (U+00B4) decomposes into a space and a mark. "  My   BANK " becomes "my bank".
    return fold(query).simplified();
}

void TileFinder::load(const QList<Tile>& tiles) {
    m_entries.clear();
    m_text.clear();
    m_starts.clear();
    m_names.clear();
    m_nameStarts.clear();
    m_entries.reserve(tiles.size());
    m_starts.reserve(size_t(tiles.size()) + 1);
    m_nameStarts.reserve(size_t(tiles.size()) + 1);
    qsizetype bytes = 0;
    qsizetype nameBytes = 0;
    for (const Tile& tile : tiles) {
        // An estimate to avoid regrowing: the 4 stands for the line breaks after the four fields,
        // and the sixteenth added below leaves room for characters that take more than one byte in
        // UTF-8.
        bytes += tile.name.size() + tile.username.size() + tile.notes.size() +
                 (tile.category ? tile.category->size() : 0) + 4;
        nameBytes += tile.name.size();
    }
    m_text.reserve(bytes + bytes / 16);
    m_names.reserve(nameBytes + nameBytes / 16);
    for (const Tile& tile : tiles) {
        // A skipped tile takes no position, so positions can differ from the rows of the list
        // passed in.
        if (!tile.id)
            continue;
        Entry entry;
        entry.id = *tile.id;
        entry.iconCode = tile.iconCode;
        entry.name = tile.name;
        entry.username = tile.username;
        entry.category = tile.category.value_or(QString());
        m_starts.push_back(m_text.size());
        appendFolded(m_text, entry.name);
        m_nameStarts.push_back(m_names.size());
        // The folded name is copied while it is still the end of m_text, before its line break is
        // added; names in m_names therefore stand without separators and are told apart by
        // m_nameStarts alone.
        m_names.append(m_text.constData() + m_starts.back(), m_text.size() - m_starts.back());
        m_text.append('\n');
        appendFolded(m_text, entry.username);
        m_text.append('\n');
        appendFolded(m_text, entry.category);
        m_text.append('\n');
        appendFolded(m_text, tile.notes);
        m_text.append('\n');
        m_entries.append(std::move(entry));
    }
    // The closing start gives the last entry an end too: entry p spans m_starts[p] up to
    // m_starts[p + 1].
    m_starts.push_back(m_text.size());
    m_nameStarts.push_back(m_names.size());
    m_text.squeeze();
    m_names.squeeze();
    // How often each byte occurs (every 7th byte counted is enough to tell rare from common).
    m_byteCounts.fill(0);
    for (qsizetype i = 0; i < m_text.size(); i += 7)
        ++m_byteCounts[uchar(m_text[i])];
    // The remembered sets name positions of the previous entries, which now may stand for other
    // tiles.
    m_recent.clear();
    m_recentOrder.clear();
}

// Picks where findIn() aims memchr. With sampled counts of b 40, o 300 and x 5, "box" gives 2; a
// tie keeps the earlier byte. The sample affects only the speed, as findIn() compares the whole
// word whatever the pivot.
qsizetype TileFinder::pivotOf(const QByteArray& word) const {
    qsizetype pivot = 0;
    for (qsizetype i = 1; i < word.size(); ++i)
        if (m_byteCounts[uchar(word[i])] < m_byteCounts[uchar(word[pivot])])
            pivot = i;
    return pivot;
}

QByteArray TileFinder::searchedText(int position) const {
    const qsizetype start = m_starts.at(size_t(position));
    return m_text.sliced(start, m_starts.at(size_t(position) + 1) - start);
}

QList<int> TileFinder::scan(const QByteArray& word) const {
    QList<int> matches;
    const char* base = m_text.constData();
    const qsizetype total = m_text.size();
    qsizetype from = 0;
    auto entryEnd = m_starts.cbegin() + 1;
    const qsizetype pivot = pivotOf(word);
    while (from < total) {
        const char* hit = findIn(base + from, base + total, word, pivot);
        if (!hit)
            break;
        // The entry the hit is in: the first whose end lies beyond it. Hits only move forward, most
        // often into one of the next few entries: those are tried before a binary search.
        const qsizetype at = hit - base;
        // With starts 0, 40, 90, 120 and a hit at byte 95, entryEnd stops at 120, the start with
        // index 3, so the entry is 2.
        const auto near = std::min(entryEnd + 8, m_starts.cend());
        while (entryEnd != near && *entryEnd <= at)
            ++entryEnd;
        if (entryEnd == near)
            entryEnd = std::upper_bound(entryEnd, m_starts.cend(), at);
        matches.append(int(entryEnd - m_starts.cbegin()) - 1);
        // Jumping to the end of the entry lists it once however often it holds the word, and keeps
        // the positions ascending.
        from = *entryEnd;
    }
    return matches;
}

bool TileFinder::holds(int position, const QByteArray& word, qsizetype pivot) const {
    const qsizetype start = m_starts[size_t(position)];
    const char* text = m_text.constData();
    return findIn(text + start, text + m_starts[size_t(position) + 1], word, pivot) != nullptr;
}

// The bounds matter here: without separators in m_names, a search past the name's end could match
// across two neighbouring names.
bool TileFinder::nameHolds(int position, const QByteArray& word, qsizetype pivot) const {
    const char* names = m_names.constData();
    return findIn(names + m_nameStarts[size_t(position)], names + m_nameStarts[size_t(position) + 1], word,
                  pivot) != nullptr;
}

QList<int> TileFinder::matching(const QString& folded, const QList<QByteArray>& words) const {
    // The closest earlier answer: the longest query this one extends (every word of that one is a
    // word, or the start of a word, of this one).
    const Bits* base = nullptr;
    QString baseQuery;
    for (auto it = m_recent.cbegin(); it != m_recent.cend(); ++it) {
        // After "ca" and "caf", the query "cafe" starts from the answer to "caf". A remembered
        // empty query is a prefix of any query and serves as the widest base.
        if ((!base || it.key().size() > baseQuery.size()) && folded.startsWith(it.key())) {
            base = &it.value().matches;
            baseQuery = it.key();
        }
    }
    QList<int> candidates;
    if (words.isEmpty()) {
        candidates.reserve(m_entries.size());
        for (int position = 0; position < int(m_entries.size()); ++position)
            candidates.append(position);
        return candidates;
    }
    // Every tile of the earlier answer holds each of its words: those are not looked for again.
    QList<QByteArray> unknown;
    if (base) {
        const QStringList baseWords = baseQuery.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // From "new y" to "new york" only "york" is unknown: "new" was already checked, while "y"
        // merely narrowed the candidates.
        for (const QByteArray& word : words)
            if (!baseWords.contains(QString::fromUtf8(word)))
                unknown << word;
    } else {
        unknown = words;
    }
    // No unknown word is left when the query just repeats words of the base, and an empty base
    // cannot gain matches by being narrowed.
    if (base && (unknown.isEmpty() || base->empty()))
        return positions(*base);
    const qsizetype baseCount = base ? count(*base) : qsizetype(m_entries.size());
    // The word already known to be held by every candidate, if any.
    qsizetype known = -1;
    // Of 1000 entries, a base of 124 is checked tile by tile and one of 125 leads to a scan.
    // Without a base the count equals the number of entries, so this test fails and base is not
    // null inside the branch.
    if (baseCount * 8 < qsizetype(m_entries.size())) {
        // Few tiles left: each is checked.
        candidates = positions(*base);
    } else {
        // Most tiles: the longest word (the fewest hits) over the whole block, the rest per tile.
        known =
            std::max_element(unknown.cbegin(), unknown.cend(),
                             [](const QByteArray& a, const QByteArray& b) { return a.size() < b.size(); }) -
            unknown.cbegin();
        candidates = scan(unknown.at(known));
        // The scan covers the whole block, so entries outside the base turn up too; they lack a
        // word of the base that is not checked again.
        if (base)
            candidates.removeIf([&](int position) { return !has(*base, position); });
    }
    std::vector<qsizetype> pivots;
    pivots.reserve(size_t(unknown.size()));
    for (const QByteArray& word : std::as_const(unknown))
        pivots.push_back(pivotOf(word));
    QList<int> matches;
    matches.reserve(candidates.size());
    for (const int position : std::as_const(candidates)) {
        bool all = true;
        for (qsizetype w = 0; w < unknown.size(); ++w)
            if (w != known && !holds(position, unknown.at(w), pivots[size_t(w)])) {
                all = false;
                break;
            }
        if (all)
            matches.append(position);
    }
    return matches;
}

void TileFinder::remember(const QString& folded, Answer answer) const {
    // The front of m_recentOrder is the answer unused for longest, because find() moves a reused
    // query to the back. The query must not be remembered already, or its key would stand in the
    // order twice; find() returns early in that case.
    if (m_recentOrder.size() >= recentLimit)
        m_recent.remove(m_recentOrder.takeFirst());
    m_recent.insert(folded, std::move(answer));
    m_recentOrder.append(folded);
}

QList<int> TileFinder::find(const QString& query) const {
    const QString folded = foldQuery(query);
    // A query asked lately (deleting back) is answered from its sets alone.
    if (const auto found = m_recent.constFind(folded); found != m_recent.cend()) {
        m_recentOrder.removeOne(folded);
        m_recentOrder.append(folded);
        return ordered(*found);
    }
    const QStringList wordTexts = folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<QByteArray> words;
    words.reserve(wordTexts.size());
    for (const QString& word : wordTexts)
        words << word.toUtf8();

    const QList<int> matches = matching(folded, words);
    // A query without words has no name to rank by, so the entries stay in list order and both
    // name sets stay empty.
    if (words.isEmpty()) {
        remember(folded, {bitsOf(matches), {}, {}});
        return matches;
    }

    std::vector<qsizetype> pivots;
    pivots.reserve(size_t(words.size()));
    for (const QByteArray& word : std::as_const(words))
        pivots.push_back(pivotOf(word));
    const QByteArray whole = folded.toUtf8();
    QList<int> startsWith, inName, rest;
    startsWith.reserve(matches.size());
    for (const int position : matches) {
        const qsizetype start = m_nameStarts[size_t(position)];
        // The length is compared first: it keeps the reads below within this name, also when the
        // name is empty. For "my bank", the name "my bank card" lands here, "bank of my" goes to
        // inName, and a tile with one of the words only in its notes goes to rest.
        if (m_nameStarts[size_t(position) + 1] - start >= whole.size() &&
            m_names.at(start) == whole.front() &&
            std::memcmp(m_names.constData() + start, whole.constData(), size_t(whole.size())) == 0) {
            startsWith.append(position);
            continue;
        }
        bool all = true;
        // Words already found in the entry's text are looked for again in the name alone, since a
        // match may come from another field.
        for (qsizetype w = 0; all && w < words.size(); ++w)
            all = nameHolds(position, words.at(w), pivots[size_t(w)]);
        (all ? inName : rest).append(position);
    }
    remember(folded, {bitsOf(matches), bitsOf(startsWith), bitsOf(inName)});
    startsWith.append(inName);
    startsWith.append(rest);
    return startsWith;
}

// Adds up reserved capacity rather than used size. An entry counts with its string handles but not
// their characters, and the keys of the remembered queries are left out.
qint64 TileFinder::dataBytes() const {
    qint64 recent = 0;
    for (const Answer& answer : std::as_const(m_recent))
        recent +=
            qint64((answer.matches.capacity() + answer.startsWith.capacity() + answer.inName.capacity()) *
                   sizeof(quint64));
    return qint64(m_entries.capacity()) * qint64(sizeof(Entry)) + qint64(m_text.capacity()) +
           qint64(m_starts.capacity() * sizeof(qsizetype) + m_nameStarts.capacity() * sizeof(qsizetype)) +
           qint64(m_names.capacity()) + recent;
}
