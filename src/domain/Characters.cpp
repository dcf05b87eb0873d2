#include "domain/Characters.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Offsets (in UTF-16 units) of every cluster boundary of `text`, 0 and text.size() included.
QList<qsizetype> boundaries(const QString& text) {
    QList<qsizetype> result{0};
    if (text.isEmpty())
        return result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        result.append(finder.position());
    return result;
}

} // namespace

int Characters::count(const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() > 0)
        ++n;
    return n;
}

QString Characters::left(const QString& text, int n) {
    if (n <= 0)
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int i = 0; i < n; ++i) {
        if (finder.toNextBoundary() < 0)
            return text;
    }
    return text.left(finder.position());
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
