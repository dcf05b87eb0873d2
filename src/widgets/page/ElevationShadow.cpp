#include "widgets/page/ElevationShadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
// Material Design's standard elevation shadows, levels 0 to 12: the key, penumbra and ambient
// shadow of each level as offset (down), blur and spread. These are Material Design's published
// values (as listed in Angular Material, MIT licence), the same the style's own effect uses; their
// opacities are 20 %, 14 % and 12 %.
constexpr int kLevels = 13;
constexpr std::array<std::array<std::array<int, 3>, 3>, kLevels> kShadows{{
    {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {{{1, 3, 0}, {1, 1, 0}, {2, 1, -1}}},
    {{{1, 5, 0}, {2, 2, 0}, {3, 1, -2}}},
    {{{1, 8, 0}, {3, 4, 0}, {3, 3, -2}}},
    {{{2, 4, -1}, {4, 5, 0}, {1, 10, 0}}},
    {{{3, 5, -1}, {5, 8, 0}, {1, 14, 0}}},
    {{{3, 5, -1}, {6, 10, 0}, {1, 18, 0}}},
    {{{4, 5, -2}, {7, 10, 1}, {2, 16, 1}}},
    {{{5, 5, -3}, {8, 10, 1}, {3, 14, 2}}},
    {{{5, 6, -3}, {9, 12, 1}, {3, 16, 2}}},
    {{{6, 6, -3}, {10, 14, 1}, {4, 18, 3}}},
    {{{6, 7, -4}, {11, 15, 1}, {4, 20, 3}}},
    {{{7, 8, -4}, {12, 17, 2}, {5, 22, 4}}},
}};
constexpr std::array<qreal, 3> kAlphas{0.20, 0.14, 0.12};

// One pass of a box blur of `radius` along rows (`stride` 1) or columns (`stride` width).
void boxPass(std::vector<float>& data, std::vector<float>& scratch, int lines, int length, int lineStep,
             int stride, int radius) {
    if (radius <= 0)
        return;
    const float scale = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        float* in = data.data() + line * lineStep;
        for (int i = 0; i < length; ++i)
            scratch[i] = in[i * stride];
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += scratch[std::clamp(i, 0, length - 1)];
        for (int i = 0; i < length; ++i) {
            in[i * stride] = sum * scale;
            sum += scratch[std::min(i + radius + 1, length - 1)] - scratch[std::max(i - radius, 0)];
        }
    }
}

// Three box blurs in each direction come close to a Gaussian of `sigma`.
void gaussianBlur(std::vector<float>& mask, int width, int height, qreal sigma) {
    if (sigma <= 0)
        return;
    // Three boxes of width w add up to a variance of (w² - 1) / 4.
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<float> scratch(std::max(width, height));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(mask, scratch, height, width, width, 1, radius);
        boxPass(mask, scratch, width, height, 1, width, radius);
    }
}
} // namespace

ElevationShadow::ElevationShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ElevationShadow::setElevation(int elevation) {
    elevation = std::clamp(elevation, 0, kLevels - 1);
    if (elevation == m_elevation)
        return;
    m_elevation = elevation;
    m_image = {};
    emit elevationChanged();
    update();
}

void ElevationShadow::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    m_image = {};
    emit radiusChanged();
    update();
}

QList<ElevationShadow::Layer> ElevationShadow::layersOf(int elevation) {
    const auto& level = kShadows[std::size_t(std::clamp(elevation, 0, kLevels - 1))];
    QList<Layer> layers;
    for (std::size_t i = 0; i < level.size(); ++i)
        if (level[i][1] > 0 || level[i][2] > 0)
            layers.append({level[i][0], level[i][1], level[i][2], kAlphas[i]});
    return layers;
}

int ElevationShadow::extentOf(int elevation) {
    int extent = 0;
    for (const Layer& layer : layersOf(elevation))
        // A Gaussian of half the blur radius fades out within three of its deviations.
        extent = std::max(extent, (3 * layer.blur + 1) / 2 + std::max(layer.spread, 0) + layer.offset);
    return extent;
}

QImage ElevationShadow::render(QSize size, const QRectF& surface, qreal radius, int elevation) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int width = size.width();
    const int height = size.height();
    if (width <= 0 || height <= 0)
        return image;

    std::vector<float> total(std::size_t(width) * std::size_t(height), 0.0f);
    QImage shape(size, QImage::Format_Alpha8);
    for (const Layer& layer : layersOf(elevation)) {
        // The surface grown by the spread (its corners with it), moved down, then blurred.
        shape.fill(0);
        {
            QPainter painter(&shape);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            const QRectF rect = surface.adjusted(-layer.spread, -layer.spread, layer.spread, layer.spread)
                                    .translated(0, layer.offset);
            const qreal corner = std::max<qreal>(0, radius + layer.spread);
            painter.drawRoundedRect(rect, corner, corner);
        }
        std::vector<float> mask(total.size());
        for (int y = 0; y < height; ++y) {
            const uchar* line = shape.constScanLine(y);
            for (int x = 0; x < width; ++x)
                mask[std::size_t(y) * width + x] = line[x] / 255.0f;
        }
        // A CSS blur radius is twice the Gaussian's standard deviation.
        gaussianBlur(mask, width, height, layer.blur / 2.0);
        // Layers stack as their opacities would over one another.
        for (std::size_t i = 0; i < total.size(); ++i) {
            const float a = mask[i] * float(layer.alpha);
            total[i] = total[i] + a * (1.0f - total[i]);
        }
    }
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha =
                std::clamp(int(std::lround(total[std::size_t(y) * width + x] * 255.0f)), 0, 255);
            line[x] = qRgba(0, 0, 0, alpha);
        }
    }
    return image;
}

void ElevationShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

// Qt Quick asks hidden items for their content too: a hidden shadow (a button's, most of the time)
// is not computed until it is shown.
void ElevationShadow::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue)
        update();
}

void ElevationShadow::paint(QPainter* painter) {
    if (!isVisible())
        return;
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    if (m_image.size() != size) {
        const int margin = extent();
        const QRectF surface(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
        m_image = surface.isEmpty() ? QImage() : render(size, surface, m_radius, m_elevation);
    }
    if (!m_image.isNull())
        painter->drawImage(QPointF(0, 0), m_image);
}
