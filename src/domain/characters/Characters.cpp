#include "domain/characters/Characters.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <private/qunicodetables_p.h>

#include <algorithm>

namespace {

// A regional indicator (half of a flag, U+1F1E6 to U+1F1FF) starts at `at`.
bool regionalIndicatorAt(const QString& text, qsizetype at) {
    return at >= 0 && at + 1 < text.size() && text[at].unicode() == 0xD83C &&
           text[at + 1].unicode() >= 0xDDE6 && text[at + 1].unicode() <= 0xDDFF;
}

// The code point that starts at `at` (a lone surrogate stands for itself).
char32_t codePointAt(const QString& text, qsizetype at) {
    const QChar first = text[at];
    if (first.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[at + 1]);
    return first.unicode();
}

// The start of the code point that ends right before `at`.
qsizetype codePointStartBefore(const QString& text, qsizetype at) {
    return at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate() ? at - 2 : at - 1;
}

QUnicodeTables::GraphemeBreakClass breakClass(char32_t c) {
    return QUnicodeTables::GraphemeBreakClass(QUnicodeTables::properties(c)->graphemeBreakClass);
}

// Whether a character may end right before `at` (0 < at < size), whatever Qt's finder says: the
// rules of Unicode's clusters that look only at what comes before `at`. Qt 6.4 breaks them where
// an Indic letter follows in the same script run (U+1F600 U+094D, "&\u0300क", "\r\n\u0301क"):
// it ends characters inside surrogate pairs, between CR and LF, before combining marks and inside
// emoji joined by ZWJ, and a start of such a text then counts fewer characters than its part of
// the whole did. With these rules a boundary depends only on the text before it and the character
// at it, so the first n characters of a text always count n.
bool mayEndBefore(const QString& text, qsizetype at) {
    using namespace QUnicodeTables;
    if (text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
        return false;
    const qsizetype previousStart = codePointStartBefore(text, at);
    const GraphemeBreakClass previous = breakClass(codePointAt(text, previousStart));
    const GraphemeBreakClass next = breakClass(codePointAt(text, at));
    if (previous == GraphemeBreak_CR && next == GraphemeBreak_LF)
        return false;
    if (previous == GraphemeBreak_CR || previous == GraphemeBreak_LF || previous == GraphemeBreak_Control ||
        next == GraphemeBreak_CR || next == GraphemeBreak_LF || next == GraphemeBreak_Control)
        return true;
    if (next == GraphemeBreak_Extend || next == GraphemeBreak_ZWJ || next == GraphemeBreak_SpacingMark ||
        previous == GraphemeBreak_Prepend)
        return false;
    if (previous == GraphemeBreak_ZWJ && next == GraphemeBreak_Extended_Pictographic) {
        // An emoji, its modifiers and marks, a joiner: the next emoji belongs to it.
        qsizetype i = previousStart;
        while (i > 0) {
            i = codePointStartBefore(text, i);
            const GraphemeBreakClass before = breakClass(codePointAt(text, i));
            if (before == GraphemeBreak_Extended_Pictographic)
                return false;
            if (before != GraphemeBreak_Extend)
                break;
        }
    }
    return true;
}

// Offsets (in UTF-16 units) of every cluster boundary of `text`, 0 and text.size() included.
QList<qsizetype> boundaries(const QString& text) {
    QList<qsizetype> result{0};
    if (text.isEmpty())
        return result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0) {
        const qsizetype at = finder.position();
        if (at < text.size() && !mayEndBefore(text, at))
            continue;
        if (!regionalIndicatorAt(text, at - 2) || !regionalIndicatorAt(text, at))
            result.append(at);
    }
    // Between two regional indicators Qt 6.4 is not asked: after an emoji it pairs them one off
    // ("😀🇫🇷" would end a character between the flag's two halves). A run of them is read in
    // pairs from its first, as each flag is two of them.
    bool added = false;
    for (qsizetype i = 0; i < text.size();) {
        if (!regionalIndicatorAt(text, i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (regionalIndicatorAt(text, end))
            end += 2;
        for (qsizetype cut = i + 4; cut < end; cut += 4) {
            result.append(cut);
            added = true;
        }
        i = end;
    }
    if (added)
        std::sort(result.begin(), result.end());
    return result;
}

} // namespace

int Characters::count(const QString& text) {
    return static_cast<int>(boundaries(text).size()) - 1;
}

QString Characters::left(const QString& text, int n) {
    if (n <= 0)
        return QString();
    const QList<qsizetype> all = boundaries(text);
    return n < all.size() ? text.left(all[n]) : text;
}

Characters::Edit Characters::fitEdit(const QString& before, const QString& after, int limit) {
    // The edit replaced before[prefix, before.size() - suffix) by after[prefix, insertedEnd).
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const qsizetype insertedEnd = after.size() - suffix;

    // A value may grow up to the limit; one that arrived longer may keep its length but not grow.
    const int cap = std::max(limit, count(before));
    if (count(after) <= cap)
        return {after, static_cast<int>(insertedEnd), false};

    // Keep the longest start of the insertion that ends on a character boundary of the typed text
    // and keeps the result within the cap. The count only grows with what is kept: search it. The
    // inserted span is widened to whole characters first (an edit may differ from the text before
    // it in the second half of a surrogate pair only).
    const QList<qsizetype> all = boundaries(after);
    qsizetype start = 0;
    qsizetype end = after.size();
    QList<qsizetype> cuts;
    for (qsizetype cut : all) {
        if (cut <= prefix)
            start = cut;
        else if (cut < insertedEnd)
            cuts.append(cut);
        else if (cut < end)
            end = cut;
    }
    prefix = start;
    const QString tail = after.mid(end);
    auto fits = [&](qsizetype cut) { return count(after.left(cut) + tail) <= cap; };
    qsizetype low = 0;
    qsizetype high = cuts.size(); // cuts[0, low) fit, cuts[high, size) do not
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (fits(cuts[mid]))
            low = mid + 1;
        else
            high = mid;
    }
    const qsizetype kept = low > 0 ? cuts[low - 1] : prefix;
    return {after.left(kept) + tail, static_cast<int>(kept), true, static_cast<int>(kept),
            static_cast<int>(end)};
}

bool Characters::applyEdit(QString& value, const QString& edited, int limit) {
    if (edited == value)
        return false;
    value = fitEdit(value, edited, limit).text;
    return true;
}
