/*
 * Gives QML and C++ one shared object that passes light impulses to the platform service.
 */
#include "widgets/controls/Haptic.h"

#include "platform/services/Services.h"

Haptic::Haptic(QObject* parent) : QObject(parent) {}

Haptic* Haptic::instance() {
    static Haptic* haptic = new Haptic();
    return haptic;
}

Haptic* Haptic::create(QQmlEngine*, QJSEngine*) {
    Haptic* haptic = instance();
    // Keeps the QML engine from deleting the static instance.
    QQmlEngine::setObjectOwnership(haptic, QQmlEngine::CppOwnership);
    return haptic;
}

void Haptic::fire(bool enabled) {
    if (!enabled)
        return;
    Services::haptics().lightImpact();
    emit impulse();
}
