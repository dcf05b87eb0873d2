#include "models/records/RowMap.h"

#include <sqlite3.h>

QVariant RowMap::value(const QString& key) const {
    qsizetype i = m_next;
    if (i >= m_names->size() || m_names->at(i) != key)
        i = m_names->indexOf(key);
    m_next = i + 1;
    return i >= 0 ? at(i) : QVariant();
}

QVariant RowMap::at(qsizetype column) const {
    if (m_statement)
        return columnValue(m_statement, int(column));
    return column < m_values.size() ? m_values.at(column) : QVariant();
}

QVariantMap RowMap::toMap() const {
    QVariantMap map;
    for (qsizetype i = 0; i < m_names->size(); ++i)
        map.insert(m_names->at(i), at(i));
    return map;
}

QVariant RowMap::columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default:
        return QVariant();
    }
}
