/*
 * Finds values by column name with a linear search and tolerates a row shorter than its list of
 * names.
 */
#include "RowMap.h"

QVariant RowMap::value(const QString& key) const {
    const qsizetype i = m_names->indexOf(key);
    return i >= 0 && i < m_values.size() ? m_values.at(i) : QVariant();
}

QVariantMap RowMap::toMap() const {
    QVariantMap map;
    for (qsizetype i = 0; i < m_names->size() && i < m_values.size(); ++i)
        map.insert(m_names->at(i), m_values.at(i));
    return map;
}
