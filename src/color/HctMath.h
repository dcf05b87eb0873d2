// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/utils/utils.cc, Copyright 2022 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#pragma once

#include <QRgb>

#include <array>

// sRGB, linear RGB, XYZ and L* conversions used by the HCT colour space. Linear RGB components and
// Y run from 0 to 100; L* runs from 0 to 100.
class HctMath {
public:
    using Vec3 = std::array<double, 3>;

    // An sRGB component (0..255) as a linear component (0..100).
    static double linearized(int component);
    // A linear component (0..100) as an sRGB component, rounded and clamped to 0..255.
    static int delinearized(double component);
    // The same, neither rounded nor clamped.
    static double trueDelinearized(double component);
    static QRgb argbFromLinrgb(const Vec3& linrgb);
    static Vec3 xyzFromArgb(QRgb argb);

    static double yFromLstar(double lstar);
    static double lstarFromY(double y);
    static double lstarFromArgb(QRgb argb);
    // The grey with the given L*.
    static QRgb argbFromLstar(double lstar);

    // Angle in degrees, brought into [0, 360).
    static double sanitizeDegrees(double degrees);
    static Vec3 multiply(const Vec3& row, const std::array<Vec3, 3>& matrix);

    static constexpr std::array<Vec3, 3> srgbToXyz{{
        {0.41233895, 0.35762064, 0.18051042},
        {0.2126, 0.7152, 0.0722},
        {0.01932141, 0.11916382, 0.95034478},
    }};
    static constexpr Vec3 whitePointD65{95.047, 100.0, 108.883};

private:
    static double labF(double t);
    static double labInvF(double ft);
};
