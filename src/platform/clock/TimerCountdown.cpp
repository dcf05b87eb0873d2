/*
 * Runs a callback once when a single-shot Qt timer ends.
 */
#include "platform/clock/TimerCountdown.h"

TimerCountdown::TimerCountdown() {
    m_timer.setSingleShot(true);
    // Twenty seconds are twenty seconds: no coarse timer slack.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Moved into a local first, so that done() may call stop() or start() without destroying
        // the function being run.
        if (auto done = std::move(m_done))
            done();
    });
}

void TimerCountdown::start(std::chrono::milliseconds interval, std::function<void()> done) {
    m_done = std::move(done);
    m_timer.start(interval);
}

void TimerCountdown::stop() {
    m_timer.stop();
    m_done = nullptr;
}
