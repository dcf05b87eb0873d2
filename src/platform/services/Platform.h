#pragma once

#include <QString>

// Which kind of system the program runs on. Tests switch to a simulated phone (and call
// Services::reset() to take that system's implementations of the platform services).
class Platform {
public:
    enum class Kind { Android, Windows, Linux, Other };

    static Kind kind();
    static bool isAndroid() { return kind() == Kind::Android; }
    static bool isDesktop() { return kind() == Kind::Windows || kind() == Kind::Linux; }
    // Phone builds are the Android edition.
    static bool isPhone() { return isAndroid(); }

    // Overrides the detected kind (tests); std::nullopt-like reset through resetKind().
    static void setKind(Kind kind);
    static void resetKind();
};
