/*
 * Reads the system clock, or g_fixed while that holds a value.
 */
#include "platform/clock/WallClock.h"

#include <QDateTime>

namespace {
std::optional<qint64> g_fixed;
}

qint64 WallClock::nowMs() {
    return g_fixed ? *g_fixed : QDateTime::currentMSecsSinceEpoch();
}

void WallClock::setFixed(std::optional<qint64> ms) {
    g_fixed = ms;
}

// Does nothing while the clock runs freely.
void WallClock::advance(qint64 ms) {
    if (g_fixed)
        *g_fixed += ms;
}
