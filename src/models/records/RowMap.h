#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

struct sqlite3_stmt;

// One row read from the engine, answering `value(column name)` like the row's map form without
// building a map per row. Either it holds its values, or it is a view of the current row of a
// statement (valid until the statement steps again), whose values are made on demand.
class RowMap {
public:
    RowMap(std::shared_ptr<const QStringList> names, QVariantList values)
        : m_names(std::move(names)), m_values(std::move(values)) {}
    RowMap(std::shared_ptr<const QStringList> names, sqlite3_stmt* statement)
        : m_names(std::move(names)), m_statement(statement) {}

    QVariant value(const QString& key) const;
    const QStringList& columns() const { return *m_names; }
    QVariantMap toMap() const;

    // The value of column `column` of a statement's current row: INTEGER as qlonglong, REAL as
    // double, TEXT as QString (length-aware UTF-8), BLOB as QByteArray, NULL as an invalid QVariant.
    static QVariant columnValue(sqlite3_stmt* statement, int column);

private:
    QVariant at(qsizetype column) const;

    std::shared_ptr<const QStringList> m_names;
    QVariantList m_values;
    sqlite3_stmt* m_statement = nullptr;
    // Records read their keys in column order; looking at the next column first makes that a
    // single comparison per key.
    mutable qsizetype m_next = 0;
};
