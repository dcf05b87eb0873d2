/*
 * Serves health rows to QML as a flat list, one role per field. setRows swaps in a whole new list
 * inside a model reset, and data and rowCount answer from it.
 */
#include "screens/health/HealthRowModel.h"

HealthRowModel::HealthRowModel(QObject* parent) : QAbstractListModel(parent) {}

int HealthRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant HealthRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const HealthRow& row = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return row.id;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case UsernameRole:
        return row.username;
    case IconCodeRole:
        return row.iconCode;
    case ReasonsRole:
        // Two reasons "a" and "b" become the text "a\nb"; no reasons give an empty text.
        return row.reasons.join(QLatin1Char('\n'));
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> HealthRowModel::roleNames() const {
    return {{IdRole, "tileId"},
            {NameRole, "name"},
            {UsernameRole, "username"},
            {IconCodeRole, "iconCode"},
            {ReasonsRole, "reasons"}};
}

void HealthRowModel::setRows(QList<HealthRow> rows) {
    // Compared before the move, while m_rows still has its old size. Three rows replaced by three
    // others emit no countChanged.
    const bool counted = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (counted)
        emit countChanged();
}
