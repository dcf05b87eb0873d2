// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/palettes/tones.cc, Copyright 2022 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#include "color/TonalPalette.h"

#include "color/Hct.h"

QRgb TonalPalette::tone(double tone) const {
    return Hct::from(m_hue, m_chroma, tone).toArgb();
}
