// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/scheme/scheme_tonal_spot.cc, Copyright 2023 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#pragma once

#include "color/ColorRoles.h"

#include <QRgb>
#include <QString>
#include <QStringList>

// The Material 3 colour roles of one theme (ColorRoles.h), as ARGB values, generated from a seed
// colour with the "tonal spot" variant in the HCT colour space.
class ColorScheme {
public:
    static ColorScheme fromSeed(QRgb seed, bool dark);

    // The names of the roles, as the members below are named.
    static QStringList roleNames();
    // The colour of the role with that name; 0 for an unknown name.
    QRgb role(const QString& name) const;

    // One member for each role (primary, onPrimary, surface …), 0 until computed.
#define TESSELY_COLOR_SCHEME_MEMBER(name, palette, lightTone, darkTone) QRgb name = 0;
    TESSELY_COLOR_ROLES(TESSELY_COLOR_SCHEME_MEMBER)
#undef TESSELY_COLOR_SCHEME_MEMBER
};
