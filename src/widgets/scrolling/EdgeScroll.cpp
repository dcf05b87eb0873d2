/*
 * Scrolls a flickable in steps while an active item lies near the top or bottom of the view. The
 * setters and the flickable's height changes lead to update(), which starts or stops the timer;
 * each timeout runs scrollOnce(), which moves `contentY` through nextContentY().
 */
#include "widgets/scrolling/EdgeScroll.h"

#include <algorithm>

EdgeScroll::EdgeScroll(QObject* parent) : QObject(parent) {
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &EdgeScroll::scrollOnce);
}

void EdgeScroll::setFlickable(QQuickItem* flickable) {
    if (flickable == m_flickable)
        return;
    // Otherwise the previous flickable's height changes would still call update().
    if (m_flickable)
        disconnect(m_flickable, nullptr, this, nullptr);
    m_flickable = flickable;
    if (m_flickable)
        connect(m_flickable, &QQuickItem::heightChanged, this, &EdgeScroll::update);
    emit flickableChanged();
    update();
}

void EdgeScroll::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    update();
}

void EdgeScroll::setItemY(qreal y) {
    if (y == m_itemY)
        return;
    m_itemY = y;
    emit itemChanged();
    update();
}

void EdgeScroll::setItemHeight(qreal height) {
    if (height == m_itemHeight)
        return;
    m_itemHeight = height;
    emit itemChanged();
    update();
}

bool EdgeScroll::nearEdge(qreal itemY, qreal itemHeight, qreal viewHeight) {
    // `itemY` counts from the top of the view, not of the content.
    return itemY < edge || itemY + itemHeight > viewHeight - edge;
}

qreal EdgeScroll::nextContentY(qreal contentY, qreal originY, qreal contentHeight, qreal viewHeight,
                               qreal itemY) {
    const qreal top = originY;
    // Content shorter than the view would put the bottom above the top, a range std::clamp does
    // not allow: origin 0, content 300 and view 500 give 0, not -200.
    const qreal bottom = std::max(top, originY + contentHeight - viewHeight);
    // An item near both edges scrolls up.
    return std::clamp(contentY + (itemY < edge ? -step : step), top, bottom);
}

void EdgeScroll::update() {
    const bool run = m_active && m_flickable && nearEdge(m_itemY, m_itemHeight, m_flickable->height());
    // A running timer is left alone: restarting it on each move of the item would keep putting off
    // the next step.
    if (run == m_timer.isActive())
        return;
    if (run)
        m_timer.start();
    else
        m_timer.stop();
    emit runningChanged();
}

void EdgeScroll::scrollOnce() {
    if (!m_flickable)
        return;
    const qreal contentY = m_flickable->property("contentY").toReal();
    const qreal next =
        nextContentY(contentY, m_flickable->property("originY").toReal(),
                     m_flickable->property("contentHeight").toReal(), m_flickable->height(), m_itemY);
    // At the end of the content the clamp returns the same position; the timer keeps running, so
    // scrolling resumes if the content grows.
    if (next == contentY)
        return;
    m_flickable->setProperty("contentY", next);
    emit scrolled();
}
