/*
 * Drives Qt's animations from a clock that runs at a multiple of wall time. While animations run,
 * a timer ticks every 16 ms and calls advance(), and elapsed() answers with the base plus the
 * scaled clock time. At speed 10 a tick moves animations on by about 160 ms.
 */
#include "FastAnimationDriver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimerEvent>

namespace {
// One frame of a 60 Hz display, the interval of Qt's own timer-driven animation clock.
constexpr int frameMs = 16;

// The application object owns the driver as its parent; the QPointer turns null when it is
// deleted.
QPointer<FastAnimationDriver>& installed() {
    static QPointer<FastAnimationDriver> driver;
    return driver;
}
} // namespace

FastAnimationDriver::FastAnimationDriver(qreal speed)
    : QAnimationDriver(QCoreApplication::instance()), m_speed(speed) {}

void FastAnimationDriver::install(qreal speed) {
    if (installed()) {
        setSpeed(speed);
        return;
    }
    installed() = new FastAnimationDriver(speed);
    installed()->QAnimationDriver::install();
}

bool FastAnimationDriver::idle() {
    return !installed() || !installed()->isRunning();
}

bool FastAnimationDriver::waitIdle(int timeoutMs) {
    QCoreApplication::processEvents(); // animations start on a posted event
    return QTest::qWaitFor([] { return idle(); }, timeoutMs);
}

void FastAnimationDriver::setSpeed(qreal speed) {
    FastAnimationDriver* driver = installed();
    if (!driver)
        return;
    // The time reached must be read before the clock and speed change. Example: 50 ms into a run
    // at speed 10, elapsed() is 500; after a change to speed 2 the base is 500, and 100 ms later
    // elapsed() is 700.
    driver->m_base = driver->elapsed();
    driver->m_clock.restart();
    driver->m_speed = speed;
}

qint64 FastAnimationDriver::elapsed() const {
    if (!isRunning())
        return 0;
    return m_base + qint64(qreal(m_clock.elapsed()) * m_speed);
}

void FastAnimationDriver::start() {
    m_base = 0;
    m_clock.start();
    m_tick.start(frameMs, Qt::PreciseTimer, this);
    QAnimationDriver::start();
}

void FastAnimationDriver::stop() {
    m_tick.stop();
    QAnimationDriver::stop();
}

void FastAnimationDriver::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_tick.timerId())
        advance();
    else
        QAnimationDriver::timerEvent(event);
}
