/*
 * Paints a ring with an arc over it for the current fraction. Each setter ignores an unchanged
 * value, otherwise stores it, schedules a repaint and signals; paint() then draws from the stored
 * fields and the item's size.
 */
#include "widgets/progress/CountdownRing.h"

#include <QPainter>

#include <algorithm>

CountdownRing::CountdownRing(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void CountdownRing::setFraction(qreal fraction) {
    fraction = std::clamp(fraction, qreal(0), qreal(1));
    // qFuzzyCompare is relative and unfit for comparing with 0, so both sides are shifted by 1.
    if (qFuzzyCompare(fraction + 1, m_fraction + 1))
        return;
    m_fraction = fraction;
    update();
    emit fractionChanged();
}

void CountdownRing::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void CountdownRing::setTrackColor(const QColor& color) {
    if (color == m_trackColor)
        return;
    m_trackColor = color;
    update();
    emit colorChanged();
}

void CountdownRing::setThickness(qreal thickness) {
    if (qFuzzyCompare(thickness, m_thickness))
        return;
    m_thickness = thickness;
    update();
    emit thicknessChanged();
}

void CountdownRing::paint(QPainter* painter) {
    // The pen straddles the outline, so half its thickness falls outside: a 40 px item with
    // thickness 3 gets a 37 px circle, inset by 1.5 px.
    const qreal side = std::min(width(), height()) - m_thickness;
    if (side <= 0)
        return;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_trackColor, m_thickness);
    // Other caps would lengthen the arc beyond its fraction.
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->drawEllipse(box);
    pen.setColor(m_color);
    painter->setPen(pen);
    // From twelve o'clock, clockwise (QPainter's angles run counter-clockwise in 1/16 degrees).
    painter->drawArc(box, 90 * 16, -int(m_fraction * 360 * 16));
}
