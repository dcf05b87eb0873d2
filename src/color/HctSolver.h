// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/cam/hct_solver.cc, Copyright 2022 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#pragma once

#include "color/HctMath.h"

#include <QRgb>

// Finds the sRGB colour with a given HCT hue, chroma and tone. When the chroma asked for is out of
// the sRGB gamut at that hue and tone, answers the colour of the largest chroma there is, keeping
// hue and tone.
class HctSolver {
public:
    static QRgb solveToArgb(double hueDegrees, double chroma, double lstar);

private:
    using Vec3 = HctMath::Vec3;

    static QRgb findResultByJ(double hueRadians, double chroma, double y);
    static Vec3 bisectToLimit(double y, double targetHue);
    static void bisectToSegment(double y, double targetHue, Vec3& left, Vec3& right);
    static Vec3 nthVertex(double y, int n);
    static double hueOf(const Vec3& linrgb);
    static double chromaticAdaptation(double component);
    static double inverseChromaticAdaptation(double adapted);
    static double criticalPlane(int index);
};
