#pragma once

#include "models/records/Tile.h"
#include "screens/home/find/TileFinder.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>

// The "Find" dialog's state: the query, the matching tiles as rows (icon, name, user name,
// category) and the highlighted row. Each change of the query answers at once from what the finder
// took in at the last load (no timer, no database); HomeState opens or copies the tile a row names.
class FindState : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomeState")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, UsernameRole, CategoryRole, IconCodeRole };
    Q_ENUM(Role)

    explicit FindState(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return m_query; }
    void setQuery(const QString& query);
    int count() const { return int(m_rows.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    // Moves the highlight by `step` rows, kept within the rows.
    Q_INVOKABLE void moveHighlight(int step);
    // The id of the tile at `row`, or -1.
    Q_INVOKABLE qint64 idAt(int row) const;
    // Whether a key's text starts a search on Home: one letter or digit.
    Q_INVOKABLE static bool startsQuery(const QString& text);

    // Takes in Home's tiles, unless nothing changed since the last time (stale() is false).
    void load(const QList<Tile>& tiles);
    bool stale() const { return m_stale; }
    // Home's list changed: the next opening takes it in again.
    void markStale() { m_stale = true; }
    // Whether it holds the list as loaded last (it took it in since the last change).
    bool current() const { return !m_stale; }
    const TileFinder& finder() const { return m_finder; }

signals:
    void queryChanged();
    void countChanged();
    void currentIndexChanged();

private:
    void search();

    TileFinder m_finder;
    bool m_stale = true;
    QString m_query;
    QList<int> m_rows;
    int m_current = -1;
};
