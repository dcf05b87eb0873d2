/*
 * Serves a list of tiles to QML views and takes in a newly read list by single row steps where it
 * can, so that a view keeps its delegates instead of rebuilding them. The steps are planned on a
 * copy of the ids, then played on the rows between the matching begin and end signals, and last
 * the rows whose content differs are reported. When planning gives up, the rows are still
 * untouched and the whole list is swapped by a reset. Numbering the tiles and forgetting their
 * notes change fields that no role exposes, so they emit nothing.
 */
#include "screens/home/TileListModel.h"

#include <QHash>

#include <algorithm>

namespace {
// Above this many row operations a reload is shown as a reset instead.
constexpr int kMaxSteps = 64;

// Rows are counted as they stand once the earlier steps have been played, so the steps must run in
// the order planned.
struct Step {
    enum Kind { Remove, Move, Insert } kind;
    int first;  // Remove: first row; Move: source row; Insert: first row (also index into the new list)
    int second; // Remove: last row; Move: destination row; Insert: number of rows
};
} // namespace

TileListModel::TileListModel(QObject* parent) : QAbstractListModel(parent) {}

int TileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_tiles.size());
}

QVariant TileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_tiles.size())
        return QVariant();
    const Tile& tile = m_tiles.at(index.row());
    switch (role) {
    case IdRole:
        return tile.id ? QVariant(*tile.id) : QVariant();
    case Qt::DisplayRole:
    case NameRole:
        return tile.name;
    case UsernameRole:
        return tile.username;
    case IconCodeRole:
        return tile.iconCode;
    case FavoriteRole:
        return tile.favorite;
    case SelectedRole:
        return tile.selected;
    case CategoryRole:
        return tile.category.value_or(QString());
    // The position is computed, not stored: whatever shifts rows must follow up with
    // emitIndexChanged, or delegates keep old numbers.
    case IndexRole:
        return index.row();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> TileListModel::roleNames() const {
    // "index" and "id" are taken in a QML delegate's scope, hence tileId and tileIndex.
    return {{IdRole, "tileId"},         {NameRole, "name"},         {UsernameRole, "username"},
            {IconCodeRole, "iconCode"}, {FavoriteRole, "favorite"}, {SelectedRole, "selected"},
            {CategoryRole, "category"}, {IndexRole, "tileIndex"}};
}

Tile TileListModel::tileAt(int row) const {
    if (row < 0 || row >= m_tiles.size())
        return Tile();
    return m_tiles.at(row);
}

QList<qint64> TileListModel::ids() const {
    QList<qint64> result;
    result.reserve(m_tiles.size());
    // The -1 keeps this list aligned with the rows when a tile has no id.
    for (const Tile& tile : m_tiles)
        result.append(tile.id.value_or(-1));
    return result;
}

void TileListModel::setTiles(QList<Tile> tiles) {
    if (applyIncrementally(tiles))
        return;
    resetTo(std::move(tiles));
}

void TileListModel::resetTo(QList<Tile> tiles) {
    const bool countDiffers = tiles.size() != m_tiles.size();
    beginResetModel();
    m_tiles = std::move(tiles);
    endResetModel();
    if (countDiffers)
        emit countChanged();
}

bool TileListModel::applyIncrementally(const QList<Tile>& next) {
    if (m_tiles.isEmpty() || next.isEmpty())
        return false;
    QHash<qint64, int> nextIds;
    nextIds.reserve(next.size());
    for (int i = 0; i < next.size(); ++i) {
        // Rows are matched by id alone, so a missing or repeated one rules out stepping; the
        // dereferences of ids below rely on this check.
        if (!next[i].id || nextIds.contains(*next[i].id))
            return false;
        nextIds.insert(*next[i].id, i);
    }

    // Plan on a copy of the ids first, so a large change costs no signals before falling back.
    QList<qint64> cur = ids();
    QList<Step> steps;
    // Runs from the end, so a planned removal never shifts the rows of the next one. Ids 1 2 3 4 5
    // becoming 1 4 give Remove 4..4, then Remove 1..2.
    for (int i = static_cast<int>(cur.size()) - 1; i >= 0; --i) {
        if (nextIds.contains(cur[i]))
            continue;
        const int last = i;
        while (i > 0 && !nextIds.contains(cur[i - 1]))
            --i;
        steps.append({Step::Remove, i, last});
        cur.remove(i, last - i + 1);
        if (steps.size() > kMaxSteps)
            return false;
    }

    const int n = static_cast<int>(next.size());
    int p = 0;
    while (p < cur.size() && p < n && cur[p] == *next[p].id)
        ++p;
    // The tail stops where the common head ends: two equal lists of 5 give p = 5 and s = 0, not a
    // negative middle.
    int s = 0;
    while (s < cur.size() - p && s < n - p && cur[cur.size() - 1 - s] == *next[n - 1 - s].id)
        ++s;
    const int curMid = static_cast<int>(cur.size()) - p - s;
    const int nextMid = n - p - s;
    const auto sameRun = [&](int curFrom, int nextFrom, int length) {
        for (int k = 0; k < length; ++k)
            if (cur[curFrom + k] != *next[nextFrom + k].id)
                return false;
        return true;
    };

    if (curMid == 0 && nextMid > 0) {
        steps.append({Step::Insert, p, nextMid});
    } else if (curMid == nextMid && curMid >= 2 && cur[p] == *next[p + curMid - 1].id &&
               sameRun(p + 1, p, curMid - 1)) {
        // Ids 1 2 3 4 becoming 2 3 4 1 are a single Move from 0 to 3; the general loop below,
        // which only pulls rows up, would need three.
        steps.append({Step::Move, p, p + curMid - 1}); // one row moved down
    } else if (curMid == nextMid && curMid >= 2 && cur[p + curMid - 1] == *next[p].id &&
               sameRun(p, p + 1, curMid - 1)) {
        steps.append({Step::Move, p + curMid - 1, p}); // one row moved up
    } else if (curMid > 0) {
        // Rows before k are already final, so the wanted id is searched for behind k and pulled
        // up, or inserted when absent. Ids 1 2 3 becoming 3 9 1 2 give Move 2 to 0, then Insert at
        // 1, and the rest matches.
        for (int k = p; k < p + nextMid; ++k) {
            const qint64 want = *next[k].id;
            if (k < cur.size() && cur[k] == want)
                continue;
            int j = k + 1;
            while (j < cur.size() && cur[j] != want)
                ++j;
            if (j < cur.size()) {
                steps.append({Step::Move, j, k});
                cur.move(j, k);
            } else {
                steps.append({Step::Insert, k, 1});
                cur.insert(k, want);
            }
            if (steps.size() > kMaxSteps)
                return false;
        }
    }

    const qsizetype countBefore = m_tiles.size();
    // The lowest row touched by a step; rows above it kept their position, those from it on may
    // have a new one.
    int firstMoved = -1;
    const auto touched = [&firstMoved](int row) {
        firstMoved = firstMoved < 0 ? row : std::min(firstMoved, row);
    };
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Remove:
            beginRemoveRows(QModelIndex(), step.first, step.second);
            m_tiles.remove(step.first, step.second - step.first + 1);
            endRemoveRows();
            touched(step.first);
            break;
        case Step::Move:
            // Qt wants the row before which the moved one lands, counted before the move: 1 to 3
            // passes 4, 3 to 1 passes 1. QList::move takes the final index instead.
            beginMoveRows(QModelIndex(), step.first, step.first, QModelIndex(),
                          step.second > step.first ? step.second + 1 : step.second);
            m_tiles.move(step.first, step.second);
            endMoveRows();
            touched(std::min(step.first, step.second));
            break;
        case Step::Insert:
            beginInsertRows(QModelIndex(), step.first, step.first + step.second - 1);
            for (int k = 0; k < step.second; ++k)
                m_tiles.insert(step.first + k, next[step.first + k]);
            endInsertRows();
            touched(step.first);
            break;
        }
    }
    Q_ASSERT(m_tiles.size() == next.size());
    // Needs the rows in their new order already, since it compares the two lists position by
    // position.
    emitChangedRows(next);
    if (firstMoved >= 0 && firstMoved < m_tiles.size())
        emitIndexChanged(firstMoved, static_cast<int>(m_tiles.size()) - 1);
    if (m_tiles.size() != countBefore)
        emit countChanged();
    return true;
}

void TileListModel::emitChangedRows(const QList<Tile>& tiles) {
    int runStart = -1;
    // Goes one past the last row so that a run reaching the end is closed too: with rows 2 to 4 of
    // 5 differing, i = 5 reports 2..4.
    for (int i = 0; i <= m_tiles.size(); ++i) {
        const bool differs = i < m_tiles.size() && !(m_tiles[i] == tiles[i]);
        if (differs) {
            m_tiles[i] = tiles[i];
            if (runStart < 0)
                runStart = i;
        } else if (runStart >= 0) {
            emit dataChanged(index(runStart), index(i - 1));
            runStart = -1;
        }
    }
}

// Both rows must exist. Naming the one role spares delegates from reading the others again.
void TileListModel::emitIndexChanged(int first, int last) {
    emit dataChanged(index(first), index(last), {IndexRole});
}

void TileListModel::moveRow(int from, int to) {
    const int n = static_cast<int>(m_tiles.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_tiles.move(from, to);
    endMoveRows();
    // Only the rows between the two ends change position: a move from 1 to 3 renumbers 1, 2 and 3.
    emitIndexChanged(std::min(from, to), std::max(from, to));
}

void TileListModel::numberByPosition() {
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i].indexNumber = i;
}

void TileListModel::numberByTable(const QHash<qint64, qint64>& positions) {
    for (Tile& tile : m_tiles) {
        if (!tile.id)
            continue;
        // A tile whose id is not in the table keeps the number it had.
        const auto it = positions.constFind(*tile.id);
        if (it != positions.constEnd())
            tile.indexNumber = it.value();
    }
}

int TileListModel::rowOfId(qint64 id) const {
    for (qsizetype row = 0; row < m_tiles.size(); ++row) {
        // A tile without an id equals no number, so it is never found.
        if (m_tiles.at(row).id == id)
            return static_cast<int>(row);
    }
    return -1;
}

// Empties only the model's own tiles; a copy handed out earlier by tileAt keeps its notes.
void TileListModel::forgetNotes() {
    for (Tile& tile : m_tiles)
        tile.notes = QString();
}
