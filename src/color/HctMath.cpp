// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/utils/utils.cc, Copyright 2022 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#include "color/HctMath.h"

#include <algorithm>
#include <cmath>

namespace {
// Below this share of white's Y, L* runs on a straight line instead of a cube root. The two
// constants belong together: kKappa * kEpsilon is 8, so both branches of labF() meet at 24 / 116,
// which is L* 8.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

// Rounds halves up, as the reference implementation of the colour space does.
int roundHalfUp(double x) {
    // Gives 3 for 2.5 and -2 for -2.5.
    return static_cast<int>(std::floor(x + 0.5));
}
} // namespace

double HctMath::linearized(int component) {
    const double normalized = component / 255.0;
    // Components up to 10 take the straight part of the sRGB curve, 11 and above the power part.
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

double HctMath::trueDelinearized(double component) {
    const double normalized = component / 100.0;
    double delinearized = 0.0;
    if (normalized <= 0.0031308)
        delinearized = normalized * 12.92;
    else
        delinearized = 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return delinearized * 255.0;
}

// The clamp matters to HctSolver, which accepts linear components slightly above 100.
int HctMath::delinearized(double component) {
    return std::clamp(roundHalfUp(trueDelinearized(component)), 0, 255);
}

QRgb HctMath::argbFromLinrgb(const Vec3& linrgb) {
    return qRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

HctMath::Vec3 HctMath::xyzFromArgb(QRgb argb) {
    const Vec3 linrgb{linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
    const auto& m = srgbToXyz;
    return {m[0][0] * linrgb[0] + m[0][1] * linrgb[1] + m[0][2] * linrgb[2],
            m[1][0] * linrgb[0] + m[1][1] * linrgb[1] + m[1][2] * linrgb[2],
            m[2][0] * linrgb[0] + m[2][1] * linrgb[1] + m[2][2] * linrgb[2]};
}

// L* 50 gives (66 / 116) cubed, a Y of about 18.4.
double HctMath::yFromLstar(double lstar) {
    return 100.0 * labInvF((lstar + 16.0) / 116.0);
}

double HctMath::lstarFromY(double y) {
    return labF(y / 100.0) * 116.0 - 16.0;
}

// L* depends on Y alone, so X and Z are dropped.
double HctMath::lstarFromArgb(QRgb argb) {
    return lstarFromY(xyzFromArgb(argb)[1]);
}

QRgb HctMath::argbFromLstar(double lstar) {
    // The Y weights add up to 1, so a grey's linear component equals its Y and one value serves
    // all three channels.
    const int component = delinearized(yFromLstar(lstar));
    return qRgb(component, component, component);
}

double HctMath::sanitizeDegrees(double degrees) {
    // fmod keeps the sign of its input: -30 stays -30 here and becomes 330 below.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    return degrees;
}

HctMath::Vec3 HctMath::multiply(const Vec3& row, const std::array<Vec3, 3>& matrix) {
    // Each result is the dot product of the vector with one row of the matrix, so a matrix passed
    // here needs one row for each output.
    return {row[0] * matrix[0][0] + row[1] * matrix[0][1] + row[2] * matrix[0][2],
            row[0] * matrix[1][0] + row[1] * matrix[1][1] + row[2] * matrix[1][2],
            row[0] * matrix[2][0] + row[1] * matrix[2][1] + row[2] * matrix[2][2]};
}

double HctMath::labF(double t) {
    if (t > kEpsilon)
        return std::pow(t, 1.0 / 3.0);
    return (kKappa * t + 16.0) / 116.0;
}

double HctMath::labInvF(double ft) {
    const double ft3 = ft * ft * ft;
    // The cube is compared, not ft, because kEpsilon is a limit on the value labF() started from.
    if (ft3 > kEpsilon)
        return ft3;
    return (116.0 * ft - 16.0) / kKappa;
}
