#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>

// The shadow under a raised surface (dialog, menu, floating button): the three soft shadows of a
// Material elevation level, painted once per size into an image. Unlike the style's own effect it
// needs no shader, so it looks the same with every scene graph back end, the software one included.
//
// Place it inside the surface's background with `z: -1` (below the surface) and let it reach
// `extent` beyond the surface on every side:
//     ElevationShadow { anchors.fill: parent; anchors.margins: -extent; z: -1; radius: parent.radius }
class ElevationShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int elevation READ elevation WRITE setElevation NOTIFY elevationChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(int extent READ extent NOTIFY elevationChanged)

public:
    // One of the shadows a level is made of, in CSS box-shadow terms (pixels).
    struct Layer {
        int offset;
        int blur;
        int spread;
        qreal alpha;
    };

    explicit ElevationShadow(QQuickItem* parent = nullptr);

    int elevation() const { return m_elevation; }
    void setElevation(int elevation);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    // How far the shadow reaches beyond the surface at this level.
    int extent() const { return extentOf(m_elevation); }

    static QList<Layer> layersOf(int elevation);
    static int extentOf(int elevation);
    // The shadow of a `surface` (inside an image of `size`) with corner `radius`.
    static QImage render(QSize size, const QRectF& surface, qreal radius, int elevation);

    void paint(QPainter* painter) override;

signals:
    void elevationChanged();
    void radiusChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    int m_elevation = 6;
    qreal m_radius = 0;
    QImage m_image;
};
