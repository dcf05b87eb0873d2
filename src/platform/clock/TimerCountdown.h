#pragma once

#include "platform/clock/Countdown.h"

#include <QTimer>

// A countdown on a Qt timer (the real clock).
class TimerCountdown : public Countdown {
public:
    TimerCountdown();
    void start(std::chrono::milliseconds interval, std::function<void()> done) override;
    void stop() override;
    bool running() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_done;
};
