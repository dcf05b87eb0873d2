// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/palettes/tones.cc, Copyright 2022 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#pragma once

#include <QRgb>

// The colours of one HCT hue and chroma at every tone (0 black .. 100 white).
class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}

    QRgb tone(double tone) const;
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};
