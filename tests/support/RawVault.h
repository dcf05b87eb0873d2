#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// For QML tests: writes and reads the vault's rows directly, as another program or edition would.
class RawVault : public QObject {
    Q_OBJECT

public:
    explicit RawVault(QObject* parent = nullptr);

    // Sets one column of the tile `id` (an invalid value writes NULL).
    Q_INVOKABLE void setTileColumn(qint64 id, const QString& column, const QVariant& value);
    // Every stored byte of the tile `id`, with each value's type: equal texts mean equal rows.
    Q_INVOKABLE QString tileRow(qint64 id);
};
