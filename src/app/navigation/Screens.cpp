/*
 * Converts screens to and from their enum key text through Qt's meta-object, so a new enumerator
 * needs no table here.
 */
#include "app/navigation/Screens.h"

#include <QMetaEnum>

namespace Screens {

QString name(Screen screen) {
    if (screen == NoScreen)
        return QString();
    return QString::fromLatin1(QMetaEnum::fromType<Screen>().valueToKey(screen));
}

std::optional<Screen> fromName(const QString& name) {
    bool ok = false;
    const int value = QMetaEnum::fromType<Screen>().keyToValue(name.toLatin1().constData(), &ok);
    // "NoScreen" is itself a valid key, so it is refused separately.
    if (!ok || value == NoScreen)
        return std::nullopt;
    return static_cast<Screen>(value);
}

bool isGuard(Screen screen) {
    return screen == Login || screen == Register;
}

} // namespace Screens
