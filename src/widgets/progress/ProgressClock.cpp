/*
 * Derives a repeating time from an elapsed timer, while a second timer decides only when it is
 * read. setRunning() starts both, and each tick passes through timerEvent() to advance(). Stopping
 * leaves `time` at its last value.
 */
#include "widgets/progress/ProgressClock.h"

#include <QTimerEvent>

#include <algorithm>

ProgressClock::ProgressClock(QObject* parent) : QObject(parent) {}

void ProgressClock::setRunning(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    if (running)
        m_clock.start();
    restartTimer();
    emit runningChanged();
}

void ProgressClock::setCycle(int cycle) {
    // At least 1, because advance() divides by it.
    cycle = std::max(1, cycle);
    if (cycle == m_cycle)
        return;
    m_cycle = cycle;
    emit cycleChanged();
}

void ProgressClock::setFramesPerSecond(int framesPerSecond) {
    // Keeps the interval in restartTimer() between 8 and 1000 ms.
    framesPerSecond = std::clamp(framesPerSecond, 1, 120);
    if (framesPerSecond == m_framesPerSecond)
        return;
    m_framesPerSecond = framesPerSecond;
    restartTimer();
    emit framesPerSecondChanged();
}

void ProgressClock::restartTimer() {
    // Starting an active timer replaces it, so a new rate applies at once without resetting the
    // clock.
    if (m_running)
        m_timer.start(1000 / m_framesPerSecond, Qt::PreciseTimer, this);
    else
        m_timer.stop();
}

void ProgressClock::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId())
        advance();
    else
        QObject::timerEvent(event);
}

// With a cycle of 1000, 2350 ms elapsed gives 350.
void ProgressClock::advance() {
    // From the wall clock, not by counting ticks: a late tick does not slow the line down.
    const int time = int(m_clock.elapsed() % m_cycle);
    if (time == m_time)
        return;
    m_time = time;
    emit timeChanged();
}
