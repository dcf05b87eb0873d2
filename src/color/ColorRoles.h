#pragma once

// The 30 colour roles of a Material 3 scheme, written once: each entry names the role, the tonal
// palette it takes its colour from, and its tone in the light and in the dark scheme ("tonal
// spot" at standard contrast). ColorScheme's members and computation and Theme's properties are
// generated from this list: X(name, palette, lightTone, darkTone).
// clang-format off
#define TESSELY_COLOR_ROLES(X)                                  \
    X(primary,                 Primary,        40,  80)         \
    X(onPrimary,               Primary,        100, 20)         \
    X(primaryContainer,        Primary,        90,  30)         \
    X(onPrimaryContainer,      Primary,        10,  90)         \
    X(secondary,               Secondary,      40,  80)         \
    X(onSecondary,             Secondary,      100, 20)         \
    X(secondaryContainer,      Secondary,      90,  30)         \
    X(onSecondaryContainer,    Secondary,      10,  90)         \
    X(tertiary,                Tertiary,       40,  80)         \
    X(onTertiary,              Tertiary,       100, 20)         \
    X(tertiaryContainer,       Tertiary,       90,  30)         \
    X(onTertiaryContainer,     Tertiary,       10,  90)         \
    X(error,                   Error,          40,  80)         \
    X(onError,                 Error,          100, 20)         \
    X(errorContainer,          Error,          90,  30)         \
    X(onErrorContainer,        Error,          10,  90)         \
    X(surface,                 Neutral,        98,  6)          \
    X(onSurface,               Neutral,        10,  90)         \
    X(surfaceVariant,          NeutralVariant, 90,  30)         \
    X(onSurfaceVariant,        NeutralVariant, 30,  80)         \
    X(outline,                 NeutralVariant, 50,  60)         \
    X(outlineVariant,          NeutralVariant, 80,  30)         \
    X(inverseSurface,          Neutral,        20,  90)         \
    X(inverseOnSurface,        Neutral,        95,  20)         \
    X(inversePrimary,          Primary,        80,  40)         \
    X(surfaceContainerLowest,  Neutral,        100, 4)          \
    X(surfaceContainerLow,     Neutral,        96,  10)         \
    X(surfaceContainer,        Neutral,        94,  12)         \
    X(surfaceContainerHigh,    Neutral,        92,  17)         \
    X(surfaceContainerHighest, Neutral,        90,  22)
// clang-format on
