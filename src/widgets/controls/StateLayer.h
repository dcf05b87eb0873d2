#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantAnimation>

// The hover, focus and press feedback of a control, drawn on the control and clipped to its shape
// (a rectangle with rounded corners of `radius`): a tint of `color` at 8 % while hovered and 10 %
// while focused, and on press a ripple of 10 % that spreads from the press point over the whole
// shape and fades when the press ends.
//
// It paints into an image with QPainter and shows that image as one texture, so every scene graph
// back end draws the same pixels in the same place. (The style's own ripple is made of animated
// transform nodes under a plain container node; the software scene graph finds no state for such a
// container when those nodes change, and so draws the ripple in window coordinates without clip: in
// the top-left corner of the window, or as a disc over whatever lies there.)
//
// Place it over the control's background, the size of the shape:
//     StateLayer { anchors.fill: parent; radius: parent.radius; color: control.Material.foreground
//                  hovered: control.hovered; pressed: control.pressed; focused: control.visualFocus
//                  pressPoint: ... }
class StateLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY pressedChanged)
    // Where the press began, in this item's coordinates; a point outside it (or none) starts the
    // ripple at the centre.
    Q_PROPERTY(QPointF pressPoint READ pressPoint WRITE setPressPoint NOTIFY pressPointChanged)
    // The tint's opacity now (0 when idle); true while a change is still being animated.
    Q_PROPERTY(qreal layerOpacity READ layerOpacity NOTIFY drawn)
    Q_PROPERTY(bool animating READ animating NOTIFY drawn)

public:
    static constexpr qreal hoverOpacity = 0.08;
    static constexpr qreal focusOpacity = 0.10;
    static constexpr qreal pressOpacity = 0.10;
    static constexpr int layerDuration = 100;
    static constexpr int rippleGrowDuration = 225;
    static constexpr int rippleFadeDuration = 150;

    explicit StateLayer(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool pressed() const { return m_pressed; }
    void setPressed(bool pressed);
    QPointF pressPoint() const { return m_pressPoint; }
    void setPressPoint(const QPointF& point);
    qreal layerOpacity() const { return m_layer; }
    bool animating() const;

    // The tint's opacity for these states (a press adds its ripple over it).
    static qreal targetOpacity(bool enabled, bool hovered, bool focused);
    // The picture of the layer: `size` in pixels; the tint at `layer`, the ripple a disc of
    // `rippleRadius` around `centre` at `rippleAlpha` (both fractions of the colour's own alpha),
    // all clipped to the rounded rectangle of the whole image.
    static QImage render(QSize size, qreal devicePixelRatio, qreal radius, const QColor& color, qreal layer,
                         const QPointF& centre, qreal rippleRadius, qreal rippleAlpha);

signals:
    void colorChanged();
    void radiusChanged();
    void hoveredChanged();
    void focusedChanged();
    void pressedChanged();
    void pressPointChanged();
    // The picture changed (the tint or the ripple moved on).
    void drawn();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void retarget();
    void startRipple();
    void releaseRipple();
    qreal rippleReach() const;

    QColor m_color = Qt::black;
    qreal m_radius = 0;
    bool m_hovered = false;
    bool m_focused = false;
    bool m_pressed = false;
    QPointF m_pressPoint{-1, -1};
    qreal m_layer = 0;
    // The ripple: its centre, how far it has grown (0 … 1) and how strong it still is (0 … 1).
    QPointF m_rippleCentre;
    qreal m_rippleGrowth = 0;
    qreal m_rippleAlpha = 0;
    bool m_fadeWhenGrown = false;
    QVariantAnimation m_layerAnimation;
    QVariantAnimation m_growAnimation;
    QVariantAnimation m_fadeAnimation;
};
