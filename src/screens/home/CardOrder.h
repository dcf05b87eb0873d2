#pragma once

#include "models/records/Tile.h"
#include "screens/home/TileListModel.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlEngine>

#include <optional>

// The order of Home's full card list: the list as loaded, a card held and moved live, the drop, and
// storing the order shown. Loads that started before the latest local change of the order are out
// of date for the list and are not shown (the renumbering that follows every such change reloads).
class CardOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomeState")
    Q_PROPERTY(TileListModel* cards READ cards CONSTANT)
    // A card is held (the list must not scroll under it).
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    explicit CardOrder(QObject* parent = nullptr);

    TileListModel* cards() { return &m_cards; }
    const TileListModel* cards() const { return &m_cards; }
    bool dragging() const { return m_dragBase.has_value(); }

    // Taken when a load starts; handed to showLoaded when it arrives.
    quint64 generation() const { return m_generation; }
    // Shows a loaded list unless the order changed here since the load started, or a card is held.
    // A list that is only the first part of the vault's (`complete` false) shows, but no card of it
    // can be lifted or dropped until a complete one is shown. Answers whether the list is shown.
    bool showLoaded(QList<Tile> tiles, quint64 generation, bool complete = true);
    // The list shown is the vault's whole list (nothing shown yet counts as whole).
    bool complete() const { return m_complete; }

    // While a card is held, the rows move live; beginDrag remembers the order before the lift.
    Q_INVOKABLE void beginDrag();
    Q_INVOKABLE void dragMove(int from, int to);
    // The drop: the card at oldIndex goes into the gap newIndex (0..n, counted over the list as it
    // was before the card was lifted; beyond n is n). Shows the new order at once and answers each
    // tile's new position by id, or nothing when no card was there to move (the list is put back).
    std::optional<QHash<qint64, qint64>> drop(int oldIndex, int newIndex);
    // Stores the order shown now as the tiles' positions 0..n-1. The order is taken at the call:
    // the database runs renumberings in the order they were issued, so the last drop is stored last.
    QCoro::Task<void> store();

signals:
    void draggingChanged();

private:
    TileListModel m_cards;
    // The order before the held card was lifted, while a card is held.
    std::optional<QList<Tile>> m_dragBase;
    // Counts local changes of the order.
    quint64 m_generation = 0;
    bool m_complete = true;
};
