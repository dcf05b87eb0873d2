// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/cam/viewing_conditions.cc, Copyright 2022 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#include "color/HctViewingConditions.h"

#include "color/HctMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
double lerp(double start, double stop, double amount) {
    return (1.0 - amount) * start + amount * stop;
}
} // namespace

const HctViewingConditions& HctViewingConditions::standard() {
    // Built on first use and shared from then on. The adapting luminance comes to about 11.73.
    static const HctViewingConditions conditions(200.0 / std::numbers::pi * HctMath::yFromLstar(50.0) / 100.0,
                                                 50.0, 2.0);
    return conditions;
}

HctViewingConditions::HctViewingConditions(double adaptingLuminance, double backgroundLstar,
                                           double surround) {
    const auto& white = HctMath::whitePointD65;
    // White's cone responses, with the matrix that cam16() applies to colours.
    const double rW = white[0] * 0.401288 + white[1] * 0.650173 + white[2] * -0.051461;
    const double gW = white[0] * -0.250268 + white[1] * 1.204414 + white[2] * 0.045854;
    const double bW = white[0] * -0.002079 + white[1] * 0.048952 + white[2] * 0.953127;

    // The average surround, 2.0, gives f = 1, so c = 0.69 and nc = 1.
    const double f = 0.8 + surround / 10.0;
    c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    // The degree of adaptation to the white point, about 0.85 for the standard conditions; the
    // clamp keeps it a valid blend weight.
    double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    nc = f;
    // Blends between full adaptation, where d = 1 scales each white response to 100, and none,
    // where d = 0 leaves a gain of 1.
    rgbD = {d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d, d * (100.0 / bW) + 1.0 - d};

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = std::pow(k, 4.0);
    const double k4F = 1.0 - k4;
    fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    // Must be above zero, because nbb divides by a power of it; a background of L* 50 gives about
    // 0.184.
    n = HctMath::yFromLstar(backgroundLstar) / white[1];
    z = 1.48 + std::sqrt(n);
    nbb = 0.725 / std::pow(n, 0.2);
    ncb = nbb;

    // Runs white through the same compression as a colour. This needs fl and rgbD, and aw needs
    // nbb, so those must be set first.
    const std::array<double, 3> factors{std::pow(fl * rgbD[0] * rW / 100.0, 0.42),
                                        std::pow(fl * rgbD[1] * gW / 100.0, 0.42),
                                        std::pow(fl * rgbD[2] * bW / 100.0, 0.42)};
    std::array<double, 3> rgbA{};
    for (int i = 0; i < 3; ++i)
        rgbA[i] = 400.0 * factors[i] / (factors[i] + 27.13);
    // The same weighting as p2 * nbb in cam16(), which is why white comes out at J = 100.
    aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;
    flRoot = std::pow(fl, 0.25);
}
