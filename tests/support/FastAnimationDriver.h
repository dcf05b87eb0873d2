#pragma once

#include <QAnimationDriver>
#include <QBasicTimer>
#include <QElapsedTimer>

// The animation clock of a test process: Qt's animations (Qt Quick's transitions, fades, Behaviors,
// and QML Timers while anything animates) advance `speed` times as fast as the wall clock, so a
// test that waits for an animation to end waits a fraction of its length. Every animation still runs
// through its steps and ends where it would; only the clock is faster.
//
// It also tells when nothing animates any more (Qt stops the clock then), which tests wait for
// instead of sleeping through a transition.
class FastAnimationDriver : public QAnimationDriver {
    Q_OBJECT

public:
    // The speed tests run at unless they choose another.
    static constexpr qreal defaultSpeed = 10.0;

    // Installs one driver for the process (after the QGuiApplication exists); later calls change
    // only its speed.
    static void install(qreal speed = defaultSpeed);
    // True while no animation runs (also when none was installed and nothing ever ran).
    static bool idle();
    // Handles what is pending, then waits until no animation runs; false after `timeoutMs`.
    static bool waitIdle(int timeoutMs = 5000);
    // Changes the speed of the installed driver; animations under way continue from where they are.
    static void setSpeed(qreal speed);

    qint64 elapsed() const override;

protected:
    void start() override;
    void stop() override;
    void timerEvent(QTimerEvent* event) override;

private:
    explicit FastAnimationDriver(qreal speed);

    qreal m_speed;
    qint64 m_base = 0; // animation time reached before the last change of speed
    QElapsedTimer m_clock;
    QBasicTimer m_tick;
};
