/*
 * Turns a palette's stored hue and chroma plus a requested tone into an opaque ARGB colour by way
 * of Hct.
 */
#include "TonalPalette.h"

#include "Hct.h"

QRgb TonalPalette::tone(double tone) const {
    return Hct::from(m_hue, m_chroma, tone).toArgb();
}
