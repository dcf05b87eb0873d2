/*
 * Keeps the time left and a callback, whose presence alone means running; advance() subtracts from
 * the one and fires the other at zero or below.
 */
#pragma once

#include "platform/clock/Countdown.h"

#include <chrono>
#include <functional>

// A countdown on a test clock: time moves only when the test calls advance().
class ManualCountdown : public Countdown {
public:
    void start(std::chrono::milliseconds interval, std::function<void()> done) override {
        m_left = interval;
        m_done = std::move(done);
        ++starts;
    }
    void stop() override { m_done = nullptr; }
    bool running() const override { return bool(m_done); }

    void advance(std::chrono::milliseconds by) {
        if (!m_done)
            return;
        m_left -= by;
        if (m_left <= std::chrono::milliseconds::zero()) {
            // Emptied before the call, so running() is already false inside the callback and a
            // start() made there is not wiped afterwards.
            auto done = std::move(m_done);
            m_done = nullptr;
            done();
        }
    }
    std::chrono::milliseconds left() const { return m_left; }
    int starts = 0;

private:
    std::chrono::milliseconds m_left{0};
    std::function<void()> m_done;
};
