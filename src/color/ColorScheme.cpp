// Follows material-color-utilities (https://github.com/material-foundation/material-color-utilities),
// cpp/scheme/scheme_tonal_spot.cc, Copyright 2023 Google LLC, under the Apache License 2.0
// (LICENSES/Apache-2.0.txt, NOTICE).

#include "color/ColorScheme.h"

#include "color/Hct.h"
#include "color/HctMath.h"
#include "color/TonalPalette.h"

namespace {
// Each enumerator must be spelled as in the palette column of TESSELY_COLOR_ROLES, since the table
// below puts that column's text after Palette::.
enum class Palette { Primary, Secondary, Tertiary, Neutral, NeutralVariant, Error };

struct RoleTone {
    const char* name;
    // A pointer to member lets one table drive both the writing of the colours in fromSeed() and
    // the lookup in role().
    QRgb ColorScheme::*member;
    Palette palette;
    double lightTone;
    double darkTone;
};

// Which palette and tone each role takes, in the light and in the dark scheme.
constexpr RoleTone kRoles[] = {
#define TESSELY_COLOR_SCHEME_ROLE(name, palette, lightTone, darkTone)                                        \
    {#name, &ColorScheme::name, Palette::palette, lightTone, darkTone},
    TESSELY_COLOR_ROLES(TESSELY_COLOR_SCHEME_ROLE)
#undef TESSELY_COLOR_SCHEME_ROLE
};
} // namespace

ColorScheme ColorScheme::fromSeed(QRgb seed, bool dark) {
    // Tonal spot: the seed's hue at moderate chroma, quiet neutrals, tertiary turned by 60 degrees.
    const double hue = Hct::fromArgb(seed).hue();
    const TonalPalette primary(hue, 36.0);
    const TonalPalette secondary(hue, 16.0);
    // The turn can pass 360: a seed hue of 330 gives 390, which wraps to 30.
    const TonalPalette tertiary(HctMath::sanitizeDegrees(hue + 60.0), 24.0);
    const TonalPalette neutral(hue, 6.0);
    const TonalPalette neutralVariant(hue, 8.0);
    // Hue and chroma are fixed, so the error roles come out the same for every seed and differ
    // only between light and dark.
    const TonalPalette error(25.0, 84.0);

    // Returns references to the locals above, so it must not outlive this call. Error leaves the
    // switch by break, so that the function ends in a return without needing a default case.
    auto paletteOf = [&](Palette p) -> const TonalPalette& {
        switch (p) {
        case Palette::Primary:
            return primary;
        case Palette::Secondary:
            return secondary;
        case Palette::Tertiary:
            return tertiary;
        case Palette::Neutral:
            return neutral;
        case Palette::NeutralVariant:
            return neutralVariant;
        case Palette::Error:
            break;
        }
        return error;
    };

    ColorScheme scheme;
    for (const RoleTone& role : kRoles)
        scheme.*role.member = paletteOf(role.palette).tone(dark ? role.darkTone : role.lightTone);
    return scheme;
}

QStringList ColorScheme::roleNames() {
    QStringList names;
    for (const RoleTone& role : kRoles)
        names << QString::fromLatin1(role.name);
    return names;
}

// Compares exactly, case included. A computed colour is opaque and so not 0, which keeps it apart
// from the answer for an unknown name; on a scheme not yet computed, known names give 0 too.
QRgb ColorScheme::role(const QString& name) const {
    for (const RoleTone& role : kRoles) {
        if (name == QLatin1String(role.name))
            return this->*role.member;
    }
    return 0;
}
