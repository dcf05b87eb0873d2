#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickPaintedItem>

// A ring that shows how much of a span is left: the full circle in `trackColor`, the part left
// (`fraction`, 0 to 1, clockwise from the top) in `color`. Painted with QPainter, so it looks the
// same with every scene graph back end.
class CountdownRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal fraction READ fraction WRITE setFraction NOTIFY fractionChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY colorChanged)
    Q_PROPERTY(qreal thickness READ thickness WRITE setThickness NOTIFY thicknessChanged)

public:
    explicit CountdownRing(QQuickItem* parent = nullptr);

    qreal fraction() const { return m_fraction; }
    void setFraction(qreal fraction);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor& color);
    qreal thickness() const { return m_thickness; }
    void setThickness(qreal thickness);

    void paint(QPainter* painter) override;

signals:
    void fractionChanged();
    void colorChanged();
    void thicknessChanged();

private:
    qreal m_fraction = 1;
    QColor m_color = Qt::black;
    QColor m_trackColor = Qt::lightGray;
    qreal m_thickness = 3;
};
