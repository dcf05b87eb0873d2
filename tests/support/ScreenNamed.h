#pragma once

#include "app/navigation/Screens.h"

#include <QString>
#include <QtGlobal>

// The screen a test script names ("Home", "push:Tiler" …); a misspelt name stops the test.
inline Screens::Screen screenNamed(const QString& name) {
    const std::optional<Screens::Screen> screen = Screens::fromName(name);
    if (!screen)
        qFatal("No screen is named \"%s\"", qPrintable(name));
    return *screen;
}
