#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

// Scrolls a list while an item held over it stands near its top or bottom edge, so a dragged card
// can go past the rows in view. The held item's place is given in the list's own coordinates.
// Each step moves the list's contentY by `step` toward that edge, within the list's content, and
// then tells `scrolled()` (the held item stands still while the rows pass under it: the view
// nudges it so the drag looks for the row under it again).
class EdgeScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Flickable (a ListView) that scrolls.
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    // An item is held.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(qreal itemY READ itemY WRITE setItemY NOTIFY itemChanged)
    Q_PROPERTY(qreal itemHeight READ itemHeight WRITE setItemHeight NOTIFY itemChanged)
    // Scrolling, that is.
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    static constexpr qreal edge = 32;
    static constexpr qreal step = 12;
    static constexpr int intervalMs = 16;

    explicit EdgeScroll(QObject* parent = nullptr);

    QQuickItem* flickable() const { return m_flickable; }
    void setFlickable(QQuickItem* flickable);
    bool active() const { return m_active; }
    void setActive(bool active);
    qreal itemY() const { return m_itemY; }
    void setItemY(qreal y);
    qreal itemHeight() const { return m_itemHeight; }
    void setItemHeight(qreal height);
    bool running() const { return m_timer.isActive(); }

    // Whether an item at itemY with itemHeight stands near an edge of a view viewHeight high.
    static bool nearEdge(qreal itemY, qreal itemHeight, qreal viewHeight);
    // Where one step puts the view's contentY: toward the edge the item is near, kept between the
    // top of the content (originY) and its last screenful.
    static qreal nextContentY(qreal contentY, qreal originY, qreal contentHeight, qreal viewHeight,
                              qreal itemY);

signals:
    void flickableChanged();
    void activeChanged();
    void itemChanged();
    void runningChanged();
    void scrolled();

private:
    void update();
    void scrollOnce();

    QPointer<QQuickItem> m_flickable;
    bool m_active = false;
    qreal m_itemY = 0;
    qreal m_itemHeight = 0;
    QTimer m_timer;
};
