/*
 * Finds the first line that starts with a key and a colon, and rebuilds the text without chosen
 * lines. Both methods count lines from 0 by the same break character, so a number from find() can
 * be handed to without().
 */
#include "domain/notes/NoteLine.h"

#include <algorithm>

NoteLine NoteLine::find(const QString& notes, QLatin1String key) {
    NoteLine found;
    qsizetype number = 0;
    qsizetype start = 0;
    // The "<=" also visits the empty line after a final break.
    while (start <= notes.size()) {
        qsizetype end = notes.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = notes.size();
        const QStringView line = QStringView(notes).sliced(start, end - start);
        if (line.size() > key.size() && line.startsWith(key, Qt::CaseInsensitive) &&
            line[key.size()] == QLatin1Char(':')) {
            found.m_line = number;
            found.m_value = line.sliced(key.size() + 1).trimmed().toString();
            return found;
        }
        start = end + 1;
        ++number;
    }
    return found;
}

QString NoteLine::without(const QString& notes, QList<qsizetype> lines) {
    // A search without a match reports -1, so such results may be passed in as they are.
    lines.removeAll(-1);
    if (lines.isEmpty())
        return notes;
    std::sort(lines.begin(), lines.end());
    QStringList kept;
    const QStringList all = notes.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < all.size(); ++i)
        if (!std::binary_search(lines.cbegin(), lines.cend(), i))
            kept << all[i];
    return kept.join(QLatin1Char('\n'));
}
