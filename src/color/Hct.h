// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/cam/hct.cc and CamFromInt of cpp/cam/cam.cc, Copyright 2022 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#pragma once

#include <QRgb>

// A colour in the HCT colour space: CAM16 hue and chroma, and L* as tone.
class Hct {
public:
    static Hct fromArgb(QRgb argb);
    // The sRGB colour nearest to the given hue, chroma and tone (chroma reduced to fit the gamut).
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    QRgb toArgb() const { return m_argb; }

private:
    explicit Hct(QRgb argb);
    double m_hue = 0.0;
    double m_chroma = 0.0;
    double m_tone = 0.0;
    QRgb m_argb = 0;
};
