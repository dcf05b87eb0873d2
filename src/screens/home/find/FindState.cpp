/*
 * Turns a typed query into list rows and a highlight for a view. Both a new query and a fresh load
 * end in search(), which asks m_finder for entry positions and keeps them in m_rows. data() and
 * idAt() reach an entry only through such a position, so m_rows must be rebuilt whenever the
 * finder's entries are replaced; load() does both in one go.
 */
#include "screens/home/find/FindState.h"

#include <algorithm>

FindState::FindState(QObject* parent) : QAbstractListModel(parent) {}

int FindState::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant FindState::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const TileFinder::Entry& entry = m_finder.entry(m_rows.at(index.row()));
    switch (role) {
    case IdRole:
        return entry.id;
    case Qt::DisplayRole:
    case NameRole:
        return entry.name;
    case UsernameRole:
        return entry.username;
    case CategoryRole:
        return entry.category;
    case IconCodeRole:
        // Handed over as a double, the number type of QML's JavaScript: whole numbers stay exact
        // up to 2^53.
        return double(entry.iconCode);
    default:
        return {};
    }
}

QHash<int, QByteArray> FindState::roleNames() const {
    return {{IdRole, "tileId"},
            {NameRole, "name"},
            {UsernameRole, "username"},
            {CategoryRole, "category"},
            {IconCodeRole, "iconCode"}};
}

void FindState::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    search();
}

void FindState::setCurrentIndex(int index) {
    // An empty list gives -1 without reaching std::clamp, whose upper bound would then lie below
    // its lower one. With 5 rows, index 5 becomes 4, so stepping past the last row signals
    // nothing.
    const int bounded = m_rows.isEmpty() ? -1 : std::clamp(index, 0, count() - 1);
    if (bounded == m_current)
        return;
    m_current = bounded;
    emit currentIndexChanged();
}

void FindState::moveHighlight(int step) {
    if (!m_rows.isEmpty())
        setCurrentIndex(m_current + step);
}

qint64 FindState::idAt(int row) const {
    return row >= 0 && row < count() ? m_finder.entry(m_rows.at(row)).id : -1;
}

bool FindState::startsQuery(const QString& text) {
    if (text.isEmpty())
        return false;
    // A character beyond the first plane takes two UTF-16 units, so the pair is joined before it
    // is classified.
    const char32_t first = text.at(0).isHighSurrogate() && text.size() > 1
                               ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                               : char32_t(text.at(0).unicode());
    const qsizetype length = QChar::requiresSurrogates(first) ? 2 : 1;
    return text.size() == length && QChar::isLetterOrNumber(first);
}

void FindState::load(const QList<Tile>& tiles) {
    if (!m_stale)
        return;
    m_finder.load(tiles);
    m_stale = false;
    search();
}

void FindState::search() {
    QList<int> rows = m_finder.find(m_query);
    const int oldCount = count();
    const int newCount = int(rows.size());
    // The rows both lists have keep their delegates (only their texts change): far cheaper for the
    // view than building every visible row again on each key.
    int firstChanged = 0;
    const int common = std::min(oldCount, newCount);
    while (firstChanged < common && m_rows.at(firstChanged) == rows.at(firstChanged))
        ++firstChanged;
    int lastChanged = common - 1;
    while (lastChanged >= firstChanged && m_rows.at(lastChanged) == rows.at(lastChanged))
        --lastChanged;
    if (newCount < oldCount) {
        // Rows are dropped at the end, whichever entries went: from positions 0,1,2,3 to 0,2,3,
        // row 3 is removed and rows 1 to 2 are reported as changed below.
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        m_rows = std::move(rows);
        endRemoveRows();
    } else if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        m_rows = std::move(rows);
        endInsertRows();
    } else {
        m_rows = std::move(rows);
    }
    if (firstChanged <= lastChanged)
        emit dataChanged(index(firstChanged), index(lastChanged));
    if (count() != oldCount)
        emit countChanged();
    // The first row is highlighted after every change of the query.
    m_current = -2;
    // setCurrentIndex() never yields -2, so currentIndexChanged goes out even when the highlight
    // ends where it was.
    setCurrentIndex(0);
}
