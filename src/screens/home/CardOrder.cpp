#include "screens/home/CardOrder.h"

#include "models/vault/DB.h"

#include <algorithm>

CardOrder::CardOrder(QObject* parent) : QObject(parent), m_cards(this) {}

bool CardOrder::showLoaded(QList<Tile> tiles, quint64 generation, bool complete) {
    // A list read before the latest drag shows the old order; the renumbering of that drag reloads.
    if (generation != m_generation || dragging())
        return false;
    m_complete = complete;
    m_cards.setTiles(std::move(tiles));
    return true;
}

void CardOrder::beginDrag() {
    // Positions are counted over the whole list: a part of it cannot be reordered.
    if (!m_complete)
        return;
    const bool was = dragging();
    m_dragBase = m_cards.tiles();
    ++m_generation;
    if (!was)
        emit draggingChanged();
}

void CardOrder::dragMove(int from, int to) {
    if (!m_dragBase)
        beginDrag();
    if (!m_dragBase)
        return;
    m_cards.moveRow(from, to);
}

std::optional<QHash<qint64, qint64>> CardOrder::drop(int oldIndex, int newIndex) {
    if (!m_complete)
        return std::nullopt;
    QList<Tile> order = m_dragBase ? *m_dragBase : m_cards.tiles();
    const bool wasDragging = dragging();
    m_dragBase.reset();
    ++m_generation;
    if (wasDragging)
        emit draggingChanged();
    const int length = static_cast<int>(order.size());
    if (oldIndex < 0 || oldIndex >= length) {
        m_cards.setTiles(order); // nothing was held: take back any live move
        return std::nullopt;
    }
    newIndex = std::clamp(newIndex, 0, length);
    if (oldIndex < newIndex)
        newIndex -= 1;
    order.move(oldIndex, newIndex);
    // Usually the held card already stands there and this changes no row.
    m_cards.setTiles(order);
    // The cards now carry the positions the renumbering stores, so a record handed to updateTiles
    // before the reload cannot write an old position back.
    m_cards.numberByPosition();
    QHash<qint64, qint64> positions;
    positions.reserve(order.size());
    for (int i = 0; i < length; ++i)
        if (order[i].id)
            positions.insert(*order[i].id, i);
    return positions;
}

QCoro::Task<void> CardOrder::store() {
    const QList<qint64> ids = m_cards.ids();
    auto storing = DB::storeOrder(ids);
    co_await storing;
}
