/*
 * Answers the platform kind from an override if one is set, otherwise from the compiler's macros.
 */
#include "platform/services/Platform.h"

#include <optional>

namespace {
// Made on first call, so kind() also works while other files' globals are being built.
std::optional<Platform::Kind>& overridden() {
    static std::optional<Platform::Kind> kind;
    return kind;
}

constexpr Platform::Kind detected() {
#if defined(Q_OS_ANDROID) || defined(__ANDROID__)
    // Tested before Linux, because Android compilers define __linux__ too.
    return Platform::Kind::Android;
#elif defined(_WIN32)
    return Platform::Kind::Windows;
#elif defined(__linux__)
    return Platform::Kind::Linux;
#else
    return Platform::Kind::Other;
#endif
}
} // namespace

Platform::Kind Platform::kind() {
    return overridden().value_or(detected());
}

void Platform::setKind(Kind kind) {
    overridden() = kind;
}

void Platform::resetKind() {
    overridden().reset();
}
