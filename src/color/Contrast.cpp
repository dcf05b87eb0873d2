/*
 * Measures how well a foreground can be read on a background: the foreground is first flattened
 * onto the background by its alpha, then both luminances go into the ratio.
 */
#include "color/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double Contrast::luminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor Contrast::composite(const QColor& over, const QColor& under) {
    const QColor top = over.toRgb();
    const QColor bottom = under.toRgb();
    const double a = top.alphaF();
    const auto mix = [a](double up, double down) { return up * a + down * (1.0 - a); };
    // No alpha is passed, so the result is opaque, as luminance() expects.
    return QColor::fromRgbF(static_cast<float>(mix(top.redF(), bottom.redF())),
                            static_cast<float>(mix(top.greenF(), bottom.greenF())),
                            static_cast<float>(mix(top.blueF(), bottom.blueF())));
}

// Half-transparent black on white mixes to grey 0.5 with luminance 0.214, so the ratio is 1.05 /
// 0.264, about 4, not 21.
double Contrast::ratio(const QColor& foreground, const QColor& background) {
    const double front = luminance(composite(foreground, background));
    const double back = luminance(background);
    return (std::max(front, back) + 0.05) / (std::min(front, back) + 0.05);
}
