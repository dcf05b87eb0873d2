#pragma once

#include "app/navigation/Screens.h"

#include <QtQmlIntegration/qqmlintegration.h>

// The QML name of the Screens namespace (Screens.Home …). The floors' classes are registered into
// the QML module as foreign types generated from their own marks; a namespace cannot be, so it is
// named here, in the module itself.
namespace ScreensForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Screens)
QML_NAMED_ELEMENT(Screens)
} // namespace ScreensForeign
