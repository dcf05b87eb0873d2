// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/cam/viewing_conditions.cc, Copyright 2022 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#pragma once

#include <array>

// The CAM16 viewing conditions of the HCT colour space: D65 white, an adapting luminance of 200/pi
// times the Y of L* 50, a background of L* 50 and an average surround.
class HctViewingConditions {
public:
    static const HctViewingConditions& standard();

    double n = 0.0;
    double aw = 0.0;
    double nbb = 0.0;
    double ncb = 0.0;
    double c = 0.0;
    double nc = 0.0;
    std::array<double, 3> rgbD{};
    double fl = 0.0;
    double flRoot = 0.0;
    double z = 0.0;

private:
    HctViewingConditions(double adaptingLuminance, double backgroundLstar, double surround);
};
