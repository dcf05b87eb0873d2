#pragma once

#include "domain/health/HealthRow.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

// The rows of the password health screen, worst first: each tile's icon, name, user name and
// reasons. It holds nothing of any password.
class HealthRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by PasswordHealthState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        UsernameRole,
        IconCodeRole,
        // The reasons, one a line.
        ReasonsRole,
    };
    Q_ENUM(Role)

    explicit HealthRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_rows.size()); }
    const QList<HealthRow>& rows() const { return m_rows; }
    void setRows(QList<HealthRow> rows);

signals:
    void countChanged();

private:
    QList<HealthRow> m_rows;
};
