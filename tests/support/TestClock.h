#pragma once

#include "platform/clock/WallClock.h"

#include <QObject>

// The wall clock for UI tests: stop it at a moment, move it on, let it run again.
class TestClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Seconds since 1970, as a double so QML can hand over the whole range.
    Q_INVOKABLE void stopAt(double unixSeconds) { WallClock::setFixed(qint64(unixSeconds * 1000)); }
    Q_INVOKABLE void advance(double seconds) { WallClock::advance(qint64(seconds * 1000)); }
    Q_INVOKABLE void release() { WallClock::setFixed(std::nullopt); }
};
