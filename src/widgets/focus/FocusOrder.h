#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

// Keeps the delegates of a list or grid view in list order among their siblings. Tab and Shift+Tab
// follow the order of an item's children, and a view adds each delegate it makes after the others
// (scrolling up makes the cards above last), so a delegate places itself after the item of the row
// before it, or before the item of the row after it, when it is made or moves.
class FocusOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FocusOrder(QObject* parent = nullptr);

    // Places `item` right after `before` when that is a sibling; otherwise right before `after` when
    // that is one. Answers whether it placed the item.
    Q_INVOKABLE bool keepInListOrder(QQuickItem* item, QQuickItem* before, QQuickItem* after) const;
};
