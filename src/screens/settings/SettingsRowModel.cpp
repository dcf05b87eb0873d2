/*
 * Holds the settings rows as a flat list and serves them to the view one field at a time through
 * roles. The set of rows is fixed at construction; later only a check row's tick changes, through
 * setChecked, which tells the view which row and role to read again.
 */
#include "screens/settings/SettingsRowModel.h"

#include <QMetaEnum>

SettingsRowModel::SettingsRowModel(QList<Row> rows, QObject* parent)
    : QAbstractListModel(parent), m_rows(std::move(rows)) {}

int SettingsRowModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent yields 0, as Qt expects of list models.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant SettingsRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const Row& row = m_rows[index.row()];
    switch (role) {
    case KindRole:
        return row.kind;
    case ItemRole:
        return row.item;
    case KeyRole:
        return row.key;
    case RowNameRole:
        return rowName(row);
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case GlyphRole:
        return row.glyph;
    case GapRole:
        return row.gap;
    case EditableRole:
        return row.editable;
    case CheckedRole:
        return row.checked;
    case OptionsRole:
        return row.options;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> SettingsRowModel::roleNames() const {
    return {{KindRole, "kind"},       {ItemRole, "entry"},     {KeyRole, "key"},
            {RowNameRole, "rowName"}, {TitleRole, "title"},    {SubtitleRole, "subtitle"},
            {GlyphRole, "glyph"},     {GapRole, "gap"},        {EditableRole, "editable"},
            {CheckedRole, "checked"}, {OptionsRole, "options"}};
}

// Only the kind is lowercased; the key keeps its case. Rows with an empty key share one name per
// kind, such as "row_space_".
QString SettingsRowModel::rowName(const Row& row) {
    const QString kind = QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(row.kind)).toLower();
    return QStringLiteral("row_%1_%2").arg(kind, row.key);
}

void SettingsRowModel::setChecked(Item item, bool checked) {
    for (int i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        // Skipping a row that already has this value avoids a needless dataChanged.
        if (row.kind != Check || row.item != item || row.checked == checked)
            continue;
        row.checked = checked;
        const QModelIndex at = index(i);
        emit dataChanged(at, at, {CheckedRole});
    }
}
