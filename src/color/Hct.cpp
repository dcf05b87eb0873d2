// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/cam/hct.cc and CamFromInt of cpp/cam/cam.cc, Copyright 2022 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#include "color/Hct.h"

#include "color/HctMath.h"
#include "color/HctSolver.h"
#include "color/HctViewingConditions.h"

#include <cmath>
#include <numbers>

namespace {
// Zero gives 0, so a zero response stays exactly zero.
double signum(double x) {
    return x < 0 ? -1.0 : (x == 0 ? 0.0 : 1.0);
}

struct HueChroma {
    double hue = 0.0;
    double chroma = 0.0;
};

// CAM16 hue and chroma of an sRGB colour under the standard viewing conditions.
HueChroma cam16(QRgb argb) {
    const HctViewingConditions& vc = HctViewingConditions::standard();
    const HctMath::Vec3 xyz = HctMath::xyzFromArgb(argb);
    const double x = xyz[0];
    const double y = xyz[1];
    const double z = xyz[2];

    // XYZ to CAM16 cone responses. HctViewingConditions applies the same coefficients to the white
    // point, so both places must stay equal.
    const double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
    const double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
    const double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;

    const double rD = vc.rgbD[0] * rC;
    const double gD = vc.rgbD[1] * gC;
    const double bD = vc.rgbD[2] * bC;

    // The power is taken of the absolute value, because a negative base with exponent 0.42 would
    // give NaN; the sign comes back in the lines that follow.
    const double rAF = std::pow(vc.fl * std::abs(rD) / 100.0, 0.42);
    const double gAF = std::pow(vc.fl * std::abs(gD) / 100.0, 0.42);
    const double bAF = std::pow(vc.fl * std::abs(bD) / 100.0, 0.42);
    const double rA = signum(rD) * 400.0 * rAF / (rAF + 27.13);
    const double gA = signum(gD) * 400.0 * gAF / (gAF + 27.13);
    const double bA = signum(bD) * 400.0 * bAF / (bAF + 27.13);

    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    const double atanDegrees = std::atan2(b, a) * 180.0 / std::numbers::pi;
    // atan2 answers from -180 to 180, so a negative angle gets a full turn: -30 becomes 330.
    const double hue = atanDegrees < 0      ? atanDegrees + 360.0
                       : atanDegrees >= 360 ? atanDegrees - 360.0
                                            : atanDegrees;

    const double ac = p2 * vc.nbb;
    // Lightness relative to white: ac equal to vc.aw gives 100.
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * std::numbers::pi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    // The length of (a, b) drives the chroma, so greys end near 0. The 0.305 keeps the divisor
    // above zero for black, where u is 0: black gets t = 0, hue 0 and chroma 0.
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(1.64 - std::pow(0.29, vc.n), 0.73) * std::pow(t, 0.9);
    return {hue, alpha * std::sqrt(j / 100.0)};
}
} // namespace

// Alpha is forced to opaque before anything is measured, so a translucent input gives the same
// values as its opaque colour.
Hct::Hct(QRgb argb) : m_argb(argb | 0xFF000000u) {
    const HueChroma cam = cam16(m_argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = HctMath::lstarFromArgb(m_argb);
}

Hct Hct::fromArgb(QRgb argb) {
    return Hct(argb);
}

// The values are measured again from the solved colour, so chroma() may be lower than asked for
// when the gamut had to cut it, and rounding to 8 bits may shift hue() and tone() slightly.
Hct Hct::from(double hue, double chroma, double tone) {
    return Hct(HctSolver::solveToArgb(hue, chroma, tone));
}
