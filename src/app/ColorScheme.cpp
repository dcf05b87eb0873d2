/*
 * Turns one seed colour into a full light or dark theme. fromSeed keeps only the seed's hue,
 * builds six tonal palettes and fills each colour member with one tone of one palette. The kRoles
 * table drives it all: fromSeed writes through it, while roleNames and role read it, so a role's
 * name, member, palette and tones are set in a single row.
 */
#include "ColorScheme.h"

#include "Hct.h"
#include "HctMath.h"
#include "TonalPalette.h"

#include <array>

namespace {
// Picks one of the palettes that fromSeed builds. A new value needs its own case in paletteOf, or
// its roles take the error colours.
enum class Palette { Primary, Secondary, Tertiary, Neutral, NeutralVariant, Error };

// The member pointer lets one loop reach every colour field. The name is matched as text by
// role(), so the compiler does not notice when it differs from the member's spelling.
struct RoleTone {
    const char* name;
    QRgb ColorScheme::*member;
    Palette palette;
    double lightTone;
    double darkTone;
};

// Which palette and tone each role takes, in the light and in the dark scheme.
constexpr std::array<RoleTone, 30> kRoles{{
    {"primary", &ColorScheme::primary, Palette::Primary, 40, 80},
    {"onPrimary", &ColorScheme::onPrimary, Palette::Primary, 100, 20},
    {"primaryContainer", &ColorScheme::primaryContainer, Palette::Primary, 90, 30},
    {"onPrimaryContainer", &ColorScheme::onPrimaryContainer, Palette::Primary, 10, 90},
    {"secondary", &ColorScheme::secondary, Palette::Secondary, 40, 80},
    {"onSecondary", &ColorScheme::onSecondary, Palette::Secondary, 100, 20},
    {"secondaryContainer", &ColorScheme::secondaryContainer, Palette::Secondary, 90, 30},
    {"onSecondaryContainer", &ColorScheme::onSecondaryContainer, Palette::Secondary, 10, 90},
    {"tertiary", &ColorScheme::tertiary, Palette::Tertiary, 40, 80},
    {"onTertiary", &ColorScheme::onTertiary, Palette::Tertiary, 100, 20},
    {"tertiaryContainer", &ColorScheme::tertiaryContainer, Palette::Tertiary, 90, 30},
    {"onTertiaryContainer", &ColorScheme::onTertiaryContainer, Palette::Tertiary, 10, 90},
    {"error", &ColorScheme::error, Palette::Error, 40, 80},
    {"onError", &ColorScheme::onError, Palette::Error, 100, 20},
    {"errorContainer", &ColorScheme::errorContainer, Palette::Error, 90, 30},
    {"onErrorContainer", &ColorScheme::onErrorContainer, Palette::Error, 10, 90},
    {"surface", &ColorScheme::surface, Palette::Neutral, 98, 6},
    {"onSurface", &ColorScheme::onSurface, Palette::Neutral, 10, 90},
    {"surfaceVariant", &ColorScheme::surfaceVariant, Palette::NeutralVariant, 90, 30},
    {"onSurfaceVariant", &ColorScheme::onSurfaceVariant, Palette::NeutralVariant, 30, 80},
    {"outline", &ColorScheme::outline, Palette::NeutralVariant, 50, 60},
    {"outlineVariant", &ColorScheme::outlineVariant, Palette::NeutralVariant, 80, 30},
    {"inverseSurface", &ColorScheme::inverseSurface, Palette::Neutral, 20, 90},
    {"inverseOnSurface", &ColorScheme::inverseOnSurface, Palette::Neutral, 95, 20},
    {"inversePrimary", &ColorScheme::inversePrimary, Palette::Primary, 80, 40},
    {"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest, Palette::Neutral, 100, 4},
    {"surfaceContainerLow", &ColorScheme::surfaceContainerLow, Palette::Neutral, 96, 10},
    {"surfaceContainer", &ColorScheme::surfaceContainer, Palette::Neutral, 94, 12},
    {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh, Palette::Neutral, 92, 17},
    {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest, Palette::Neutral, 90, 22},
}};
} // namespace

ColorScheme ColorScheme::fromSeed(QRgb seed, bool dark) {
    // Tonal spot: the seed's hue at moderate chroma, quiet neutrals, tertiary turned by 60 degrees.
    const double hue = Hct::fromArgb(seed).hue();
    // The chroma values are fixed, so two seeds of equal hue give the same scheme, however vivid
    // or dark they are.
    const TonalPalette primary(hue, 36.0);
    const TonalPalette secondary(hue, 16.0);
    // The sum can pass the full circle: a hue of 330 gives 390, which has to come back as 30.
    const TonalPalette tertiary(HctMath::sanitizeDegrees(hue + 60.0), 24.0);
    const TonalPalette neutral(hue, 6.0);
    const TonalPalette neutralVariant(hue, 8.0);
    // Independent of the seed, so errors look alike in every theme of the same brightness.
    const TonalPalette error(25.0, 84.0);

    // Returns references to the locals above, so it must not outlive this call.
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
    // For example, primary takes tone 40 of its palette in the light scheme and tone 80 in the
    // dark one.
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

QRgb ColorScheme::role(const QString& name) const {
    for (const RoleTone& role : kRoles) {
        if (name == QLatin1String(role.name))
            return this->*role.member;
    }
    // As an ARGB value this is fully transparent black, so a misspelt name draws nothing visible.
    return 0;
}
