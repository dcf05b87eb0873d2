/*
 * Restacks a delegate beside a neighbour, which changes its place among the parent's children but
 * not its position on screen.
 */
#include "widgets/focus/FocusOrder.h"

FocusOrder::FocusOrder(QObject* parent) : QObject(parent) {}

bool FocusOrder::keepInListOrder(QQuickItem* item, QQuickItem* before, QQuickItem* after) const {
    if (!item || !item->parentItem())
        return false;
    // Stacking works only between different items of one parent.
    const auto sibling = [item](const QQuickItem* other) {
        return other && other != item && other->parentItem() == item->parentItem();
    };
    if (sibling(before)) {
        item->stackAfter(before);
        return true;
    }
    if (sibling(after)) {
        item->stackBefore(after);
        return true;
    }
    return false;
}
