#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <optional>

// The program's screens: what the Navigator pushes and replaces. In QML: Screens.Home … (the QML
// module registers the namespace: src/ScreensForeign.h).
namespace Screens {
Q_NAMESPACE

enum Screen {
    NoScreen = -1, // nothing, or a dialog, on top
    Register,
    Login,
    Home,
    Tiler,
    Settings,
    PasswordHealth,
};
Q_ENUM_NS(Screen)

// The screen's name: the QML type of its screen (ScreenStack reads that type's file through
// ModuleTypes) and its entry on the Navigator's stack.
QString name(Screen screen);
// The screen of that name, if there is one.
std::optional<Screen> fromName(const QString& name);
// Screens that can never be left backwards: nothing beneath them may be reached without the
// password.
bool isGuard(Screen screen);

} // namespace Screens
