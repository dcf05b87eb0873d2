#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// One row read from the engine: values in column order with the statement's column names. It
// answers `value(name)` like the row's map form without building a map per row.
class RowMap {
public:
    RowMap(std::shared_ptr<const QStringList> names, QVariantList values)
        : m_names(std::move(names)), m_values(std::move(values)) {}

    QVariant value(const QString& key) const;
    const QStringList& columns() const { return *m_names; }
    const QVariantList& values() const { return m_values; }
    QVariantMap toMap() const;

private:
    std::shared_ptr<const QStringList> m_names;
    QVariantList m_values;
};
