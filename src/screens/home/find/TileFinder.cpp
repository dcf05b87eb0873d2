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
    const qsizetype n = needle.size();
    if (end - from < n)
        return nullptr;
    const char key = needle.at(pivot);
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

// The same over a long text (the whole block), where a set-up for the needle pays for itself.
const char* searchLong(const char* from, const char* end, const QByteArray& needle) {
#ifdef __GLIBC__
    return static_cast<const char*>(
        memmem(from, size_t(end - from), needle.constData(), size_t(needle.size())));
#else
    return findIn(from, end, needle, 0);
#endif
}

} // namespace

QList<int> TileFinder::positions(const Bits& bits) {
    QList<int> list;
    list.reserve(count(bits));
    for (size_t block = 0; block < bits.size(); ++block)
        for (quint64 rest = bits[block]; rest; rest &= rest - 1)
            list.append(int(block * 64 + size_t(std::countr_zero(rest))));
    return list;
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

const QByteArray& TileFinder::foldedChar(char16_t c) {
    // One table for the run, filled as characters are first met: the searched texts repeat the same
    // few accented letters thousands of times.
    static QHash<char16_t, QByteArray> table;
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
    return *table.insert(c, bare.toUtf8());
}

QString TileFinder::foldQuery(const QString& query) {
    return fold(query).simplified();
}

void TileFinder::load(const QList<Tile>& tiles) {
    m_entries.clear();
    m_text.clear();
    m_starts.clear();
    m_nameLengths.clear();
    m_entries.reserve(tiles.size());
    m_starts.reserve(size_t(tiles.size()) + 1);
    m_nameLengths.reserve(size_t(tiles.size()));
    qsizetype bytes = 0;
    for (const Tile& tile : tiles)
        bytes += tile.name.size() + tile.username.size() + tile.notes.size() +
                 (tile.category ? tile.category->size() : 0) + 4;
    m_text.reserve(bytes + bytes / 16);
    for (const Tile& tile : tiles) {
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
        m_nameLengths.push_back(int(m_text.size() - m_starts.back()));
        m_text.append('\n');
        appendFolded(m_text, entry.username);
        m_text.append('\n');
        appendFolded(m_text, entry.category);
        m_text.append('\n');
        appendFolded(m_text, tile.notes);
        m_text.append('\n');
        m_entries.append(std::move(entry));
    }
    m_starts.push_back(m_text.size());
    m_text.squeeze();
    // How often each byte occurs (every 7th byte counted is enough to tell rare from common).
    m_byteCounts.fill(0);
    for (qsizetype i = 0; i < m_text.size(); i += 7)
        ++m_byteCounts[uchar(m_text[i])];
    m_recent.clear();
    m_recentOrder.clear();
}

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
    while (from < total) {
        const char* hit = searchLong(base + from, base + total, word);
        if (!hit)
            break;
        // The entry the hit is in: the first whose end lies beyond it (hits only move forward).
        entryEnd = std::upper_bound(entryEnd, m_starts.cend(), qsizetype(hit - base));
        matches.append(int(entryEnd - m_starts.cbegin()) - 1);
        from = *entryEnd;
    }
    return matches;
}

bool TileFinder::holds(int position, const QByteArray& word) const {
    const qsizetype start = m_starts[size_t(position)];
    const char* text = m_text.constData();
    return findIn(text + start, text + m_starts[size_t(position) + 1], word, pivotOf(word)) != nullptr;
}

bool TileFinder::nameHolds(int position, const QByteArray& word) const {
    const char* name = m_text.constData() + m_starts[size_t(position)];
    return findIn(name, name + m_nameLengths[size_t(position)], word, pivotOf(word)) != nullptr;
}

QList<int> TileFinder::matching(const QString& folded, const QList<QByteArray>& words) const {
    // The closest earlier answer: this query itself, or the longest one it extends (every word of
    // that one is a word, or the start of a word, of this one).
    const Bits* base = nullptr;
    qsizetype baseLength = -1;
    for (auto it = m_recent.cbegin(); it != m_recent.cend(); ++it) {
        if (it.key().size() > baseLength && folded.startsWith(it.key())) {
            base = &it.value();
            baseLength = it.key().size();
        }
    }
    QList<int> candidates;
    if (base && baseLength == folded.size()) {
        candidates = positions(*base);
        return candidates;
    }
    if (words.isEmpty()) {
        candidates.reserve(m_entries.size());
        for (int position = 0; position < int(m_entries.size()); ++position)
            candidates.append(position);
        return candidates;
    }
    const qsizetype baseCount = base ? count(*base) : qsizetype(m_entries.size());
    // The word already known to be held by every candidate, if any.
    const QByteArray* known = nullptr;
    if (baseCount * 8 < qsizetype(m_entries.size())) {
        // Few tiles left: each is checked.
        candidates = positions(*base);
    } else {
        // Most tiles: the longest word (the fewest hits) over the whole block, the rest per tile.
        known =
            &*std::max_element(words.cbegin(), words.cend(),
                               [](const QByteArray& a, const QByteArray& b) { return a.size() < b.size(); });
        candidates = scan(*known);
        if (base)
            candidates.removeIf([&](int position) { return !has(*base, position); });
    }
    QList<int> matches;
    matches.reserve(candidates.size());
    for (const int position : std::as_const(candidates)) {
        bool all = true;
        for (const QByteArray& word : words)
            if (&word != known && !holds(position, word)) {
                all = false;
                break;
            }
        if (all)
            matches.append(position);
    }
    return matches;
}

void TileFinder::remember(const QString& folded, const QList<int>& matches) const {
    if (m_recent.contains(folded)) {
        m_recentOrder.removeOne(folded);
        m_recentOrder.append(folded);
        return;
    }
    if (m_recentOrder.size() >= recentLimit)
        m_recent.remove(m_recentOrder.takeFirst());
    Bits bits((m_entries.size() + 63) / 64, 0);
    for (const int position : matches)
        bits[size_t(position) / 64] |= quint64(1) << (position % 64);
    m_recent.insert(folded, std::move(bits));
    m_recentOrder.append(folded);
}

QList<int> TileFinder::find(const QString& query) const {
    const QString folded = foldQuery(query);
    const QStringList wordTexts = folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<QByteArray> words;
    words.reserve(wordTexts.size());
    for (const QString& word : wordTexts)
        words << word.toUtf8();

    const QList<int> matches = matching(folded, words);
    remember(folded, matches);
    if (words.isEmpty())
        return matches;

    const QByteArray whole = folded.toUtf8();
    QList<int> startsWith, inName, rest;
    startsWith.reserve(matches.size());
    for (const int position : matches) {
        const qsizetype start = m_starts[size_t(position)];
        if (m_nameLengths[size_t(position)] >= whole.size() && m_text.at(start) == whole.front() &&
            std::memcmp(m_text.constData() + start, whole.constData(), size_t(whole.size())) == 0)
            startsWith.append(position);
        else if (std::all_of(words.cbegin(), words.cend(),
                             [&](const QByteArray& word) { return nameHolds(position, word); }))
            inName.append(position);
        else
            rest.append(position);
    }
    startsWith.append(inName);
    startsWith.append(rest);
    return startsWith;
}

qint64 TileFinder::dataBytes() const {
    qint64 recent = 0;
    for (const Bits& bits : std::as_const(m_recent))
        recent += qint64(bits.capacity() * sizeof(quint64));
    return qint64(m_entries.capacity()) * qint64(sizeof(Entry)) + qint64(m_text.capacity()) +
           qint64(m_starts.capacity() * sizeof(qsizetype) + m_nameLengths.capacity() * sizeof(int)) + recent;
}
