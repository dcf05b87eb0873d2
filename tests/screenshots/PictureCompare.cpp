/*
 * Decides whether two pictures match by masking out the places where either one changes sharply
 * and measuring only the rest. Both are brought to one 32-bit format, edgesOf marks the sharp
 * changes of each, and compare widens their union by a pixel and counts differences outside it.
 * The counts travel in a Result, which describe turns into a line of text.
 */
#include "PictureCompare.h"

#include <QList>

#include <algorithm>
#include <cstdlib>

namespace {
int channelDistance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Pixels where the picture changes by more than `step` to a neighbour.
QList<bool> edgesOf(const QImage& image, int step) {
    const int w = image.width();
    const int h = image.height();
    QList<bool> edges(qsizetype(w) * h, false);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Four of the eight neighbours are enough, because each pair is met once and both its
            // pixels are marked. In a picture 3 wide, pixel (2,0) skips (3,0) and (3,1) but still
            // looks at (2,1) and (1,1).
            for (const auto& [dx, dy] :
                 {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{-1, 1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || nx >= w || ny >= h)
                    continue;
                const QRgb other = reinterpret_cast<const QRgb*>(image.constScanLine(ny))[nx];
                if (channelDistance(line[x], other) > step) {
                    edges[qsizetype(y) * w + x] = true;
                    edges[qsizetype(ny) * w + nx] = true;
                }
            }
        }
    }
    return edges;
}
} // namespace

PictureCompare::Result PictureCompare::compare(const QImage& first, const QImage& second) {
    Result result;
    // The untouched Result says not comparable, so same() is false for it.
    if (first.isNull() || second.isNull() || first.size() != second.size())
        return result;
    result.comparable = true;
    // Scan lines are read as QRgb below, which needs 32 bits per pixel.
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    const int w = a.width();
    const int h = a.height();
    const QList<bool> edgesA = edgesOf(a, edgeStep);
    const QList<bool> edgesB = edgesOf(b, edgeStep);
    // The edge band: an edge of either picture, and the pixels next to it.
    QList<bool> band(qsizetype(w) * h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!edgesA[qsizetype(y) * w + x] && !edgesB[qsizetype(y) * w + x])
                continue;
            // Clamped to the picture: an edge at (0,0) marks only the pixels up to (1,1).
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
                    band[qsizetype(ny) * w + nx] = true;
        }
    for (int y = 0; y < h; ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (band[qsizetype(y) * w + x])
                continue;
            ++result.flat;
            const int distance = channelDistance(lineA[x], lineB[x]);
            result.worst = std::max(result.worst, distance);
            // A distance of 6 still passes, 7 counts.
            if (distance > tolerance)
                ++result.differing;
        }
    }
    return result;
}

QString PictureCompare::describe(const Result& result) {
    if (!result.comparable)
        return QStringLiteral("not comparable (missing, or of another size)");
    // The share is printed as 0 when no flat pixel exists, which avoids a division by zero. 500
    // differing of 200000 flat pixels print as 0.25 %, within the 0.5 % allowed.
    return QStringLiteral("%1 of %2 flat pixels differ by more than %3 (%4 %, at most %5 %), worst %6: %7")
        .arg(result.differing)
        .arg(result.flat)
        .arg(tolerance)
        .arg(result.flat ? 100.0 * result.differing / result.flat : 0.0, 0, 'f', 2)
        .arg(allowedShare * 100, 0, 'f', 1)
        .arg(result.worst)
        .arg(result.same() ? QStringLiteral("same") : QStringLiteral("DIFFERENT"));
}
