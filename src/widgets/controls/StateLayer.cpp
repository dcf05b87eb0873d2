/*
 * Turns a control's hover, focus and press states into a tint and a ripple, painted as one image.
 * The setters start or stop three animations; their steps write the tint opacity, ripple growth
 * and ripple strength, then ask for a repaint. updatePaintNode() reads those values and has
 * render() draw them. The press point has to be set before the press, because startRipple() reads
 * it once.
 */
#include "widgets/controls/StateLayer.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>

StateLayer::StateLayer(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
    m_layerAnimation.setDuration(layerDuration);
    connect(&m_layerAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_layer = value.toReal();
        update();
        emit drawn();
    });
    m_growAnimation.setDuration(rippleGrowDuration);
    m_growAnimation.setStartValue(0.0);
    m_growAnimation.setEndValue(1.0);
    m_growAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_growAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_rippleGrowth = value.toReal();
        update();
        emit drawn();
    });
    // Completes a release that came while the ripple was still growing. stop() before the end does
    // not emit finished, so a cut-off growth does not come through here.
    connect(&m_growAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_fadeWhenGrown)
            releaseRipple();
    });
    m_fadeAnimation.setDuration(rippleFadeDuration);
    m_fadeAnimation.setStartValue(1.0);
    m_fadeAnimation.setEndValue(0.0);
    connect(&m_fadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_rippleAlpha = value.toReal();
        update();
        emit drawn();
    });
    // `animating` is notified by drawn(), and the last value arrives while the animation still
    // counts as running, so its end needs a signal too. Connected after the handler above, this
    // one runs when a waiting fade has already begun.
    for (QVariantAnimation* animation : {&m_layerAnimation, &m_growAnimation, &m_fadeAnimation})
        connect(animation, &QVariantAnimation::finished, this, &StateLayer::drawn);
}

void StateLayer::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void StateLayer::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    update();
    emit radiusChanged();
}

void StateLayer::setHovered(bool hovered) {
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    retarget();
    emit hoveredChanged();
}

void StateLayer::setFocused(bool focused) {
    if (focused == m_focused)
        return;
    m_focused = focused;
    retarget();
    emit focusedChanged();
}

void StateLayer::setPressed(bool pressed) {
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    // A press on a disabled item is recorded but starts no ripple.
    if (pressed && isEnabled())
        startRipple();
    else
        releaseRipple();
    emit pressedChanged();
}

void StateLayer::setPressPoint(const QPointF& point) {
    if (point == m_pressPoint)
        return;
    m_pressPoint = point;
    emit pressPointChanged();
}

bool StateLayer::animating() const {
    return m_layerAnimation.state() == QAbstractAnimation::Running ||
           m_growAnimation.state() == QAbstractAnimation::Running ||
           m_fadeAnimation.state() == QAbstractAnimation::Running;
}

// Focus wins over hover instead of adding to it: both together give 0.10, not 0.18.
qreal StateLayer::targetOpacity(bool enabled, bool hovered, bool focused) {
    if (!enabled)
        return 0;
    if (focused)
        return focusOpacity;
    return hovered ? hoverOpacity : 0;
}

void StateLayer::retarget() {
    const qreal target = targetOpacity(isEnabled(), m_hovered, m_focused);
    m_layerAnimation.stop();
    // qFuzzyCompare is relative and of no use near 0, hence the added 1. The stop above must come
    // first, or an older animation would run on past this return.
    if (qFuzzyCompare(1 + target, 1 + m_layer)) {
        m_layer = target;
        emit drawn();
        return;
    }
    // Starts from the opacity now on show, so a change midway does not jump: focus gained at 0.04
    // runs from 0.04 to 0.10.
    m_layerAnimation.setStartValue(m_layer);
    m_layerAnimation.setEndValue(target);
    m_layerAnimation.start();
}

void StateLayer::startRipple() {
    const QRectF bounds = boundingRect();
    // The initial press point (-1, -1) lies outside the bounds and so gives the centre.
    m_rippleCentre = bounds.contains(m_pressPoint) ? m_pressPoint : bounds.center();
    m_fadeWhenGrown = false;
    // A fade still running from the last press would overwrite the full strength set next.
    m_fadeAnimation.stop();
    m_rippleAlpha = 1;
    m_rippleGrowth = 0;
    m_growAnimation.stop();
    m_growAnimation.start();
    update();
}

void StateLayer::releaseRipple() {
    if (m_rippleAlpha <= 0)
        return;
    // A tap released after 50 ms grows on until 225 ms; the finished handler then calls this again
    // and the 150 ms fade begins.
    if (m_growAnimation.state() == QAbstractAnimation::Running && isEnabled()) {
        // The ripple first covers the whole shape, then fades.
        m_fadeWhenGrown = true;
        return;
    }
    m_growAnimation.stop();
    m_fadeWhenGrown = false;
    // A disabled item drops its ripple at once, without a fade.
    if (!isEnabled()) {
        m_fadeAnimation.stop();
        m_rippleAlpha = 0;
        update();
        emit drawn();
        return;
    }
    // A further release during the fade does not restart it at full strength.
    if (m_fadeAnimation.state() != QAbstractAnimation::Running)
        m_fadeAnimation.start();
}

// The distance to the farthest corner, so that a full-grown disc covers the shape. For 100 by 40
// with the centre at (10, 20) it is hypot(90, 20), about 92.2.
qreal StateLayer::rippleReach() const {
    const QRectF bounds = boundingRect();
    qreal reach = 0;
    for (const QPointF& corner :
         {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()})
        reach = std::max(reach, std::hypot(corner.x() - m_rippleCentre.x(), corner.y() - m_rippleCentre.y()));
    return reach;
}

QImage StateLayer::render(QSize size, qreal devicePixelRatio, qreal radius, const QColor& color, qreal layer,
                          const QPointF& centre, qreal rippleRadius, qreal rippleAlpha) {
    // Rounded up so that a fraction of a pixel is still covered: 101 wide at a ratio of 1.5 gives
    // 152 pixels.
    const QSize pixels(qCeil(size.width() * devicePixelRatio), qCeil(size.height() * devicePixelRatio));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    QColor tint = color;
    if (layer > 0) {
        tint.setAlphaF(float(color.alphaF() * layer));
        painter.fillRect(bounds, tint);
    }
    if (rippleAlpha > 0 && rippleRadius > 0) {
        // The ripple blends over the tint: with an opaque colour, 0.10 over a hover tint of 0.08
        // gives 0.172.
        tint.setAlphaF(float(color.alphaF() * pressOpacity * rippleAlpha));
        painter.setBrush(tint);
        painter.drawEllipse(centre, rippleRadius, rippleRadius);
    }
    // Clipped to the shape with smooth edges (a painter's clip path has hard ones).
    const qreal corner = std::clamp(radius, 0.0, std::min(bounds.width(), bounds.height()) / 2);
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(devicePixelRatio);
    shape.fill(Qt::transparent);
    {
        // The inner block ends this painter before `shape` is drawn as an image.
        QPainter mask(&shape);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.setPen(Qt::NoPen);
        mask.setBrush(Qt::black);
        mask.drawRoundedRect(bounds, corner, corner);
    }
    // Keeps what is painted in proportion to the mask's alpha; the mask's black does not show.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), shape);
    return image;
}

QSGNode* StateLayer::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    // Each picture gets a node of its own (the node owns its texture); an idle layer has none.
    delete oldNode;
    const QSize size(qCeil(width()), qCeil(height()));
    if ((m_layer <= 0 && m_rippleAlpha <= 0) || size.isEmpty() || !window())
        return nullptr;
    const QImage image = render(size, window()->effectiveDevicePixelRatio(), m_radius, m_color, m_layer,
                                m_rippleCentre, rippleReach() * m_rippleGrowth, m_rippleAlpha);
    QSGTexture* texture = window()->createTextureFromImage(image);
    if (!texture)
        return nullptr;
    QSGImageNode* node = window()->createImageNode();
    node->setTexture(texture);
    // Deleting the node on the next repaint then frees the texture as well.
    node->setOwnsTexture(true);
    node->setRect(QRectF(0, 0, size.width(), size.height()));
    return node;
}

void StateLayer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void StateLayer::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemEnabledHasChanged) {
        if (!isEnabled())
            releaseRipple();
        // Runs in both directions: a control enabled again under the pointer gets its tint back,
        // but no ripple.
        retarget();
    }
}
