#pragma once

#include "models/records/Tile.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

// A list of tiles for a ListView (Home's cardList and filteredTiles). Read-only copies of the
// records; a new load replaces them through setTiles(), which turns the change into row removals,
// insertions, moves and data changes where it can, so the view keeps its delegates and its scroll
// position. Passwords and notes are never exposed to QML.
class TileListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        UsernameRole,
        IconCodeRole,
        FavoriteRole,
        SelectedRole,
        CategoryRole,
        IndexRole,
    };
    Q_ENUM(Role)

    explicit TileListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_tiles.size()); }
    const QList<Tile>& tiles() const { return m_tiles; }
    Tile tileAt(int row) const;
    // The row of the tile with this id, -1 when it is not in the list.
    Q_INVOKABLE int rowOfId(qint64 id) const;
    QList<qint64> ids() const;

    // Replaces the list by `tiles`, as few row changes as it can.
    void setTiles(QList<Tile> tiles);
    // Moves one row (from and to are positions in the list before and after the move).
    void moveRow(int from, int to);
    // Sets each tile's indexNumber to its position (the order a renumbering stores), without signals:
    // indexNumber is not shown.
    void numberByPosition();
    // Sets indexNumber from an id -> position table for the tiles it names.
    void numberByTable(const QHash<qint64, qint64>& positions);
    // Drops every tile's notes (a one-time code's secret may be among them), without signals:
    // notes are not shown. The next load brings them back.
    void forgetNotes();

signals:
    void countChanged();

private:
    bool applyIncrementally(const QList<Tile>& tiles);
    void resetTo(QList<Tile> tiles);
    void emitChangedRows(const QList<Tile>& tiles);
    void emitIndexChanged(int first, int last);

    QList<Tile> m_tiles;
};
