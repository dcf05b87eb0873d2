#pragma once

#include <QtGlobal>

#include <optional>

// The time of day as one-time codes need it, in milliseconds since 1970 (UTC). Tests stop it at a
// moment of their choice and move it on by hand.
class WallClock {
public:
    WallClock() = delete;

    static qint64 nowMs();
    static qint64 nowSeconds() { return nowMs() / 1000; }

    // Stops the clock at `ms` (tests); nullopt lets it run again.
    static void setFixed(std::optional<qint64> ms);
    static void advance(qint64 ms);
};
