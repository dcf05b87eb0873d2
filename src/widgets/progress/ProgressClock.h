#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>

// The time base of an indeterminate progress line: `time` runs through 0 .. cycle (ms) again and
// again while `running`, stepped `framesPerSecond` times a second by a plain timer. Unlike a Qt
// Quick animation it does not keep the scene graph's animation driver ticking, so a screen that
// shows nothing else moving repaints only the line, and only at this rate.
class ProgressClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int cycle READ cycle WRITE setCycle NOTIFY cycleChanged)
    Q_PROPERTY(
        int framesPerSecond READ framesPerSecond WRITE setFramesPerSecond NOTIFY framesPerSecondChanged)
    Q_PROPERTY(int time READ time NOTIFY timeChanged)

public:
    explicit ProgressClock(QObject* parent = nullptr);

    bool running() const { return m_running; }
    void setRunning(bool running);
    int cycle() const { return m_cycle; }
    void setCycle(int cycle);
    int framesPerSecond() const { return m_framesPerSecond; }
    void setFramesPerSecond(int framesPerSecond);
    int time() const { return m_time; }
    // Whether its timer is set (only while running).
    bool isTicking() const { return m_timer.isActive(); }

signals:
    void runningChanged();
    void cycleChanged();
    void framesPerSecondChanged();
    void timeChanged();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void restartTimer();
    void advance();

    bool m_running = false;
    int m_cycle = 1000;
    int m_framesPerSecond = 20;
    int m_time = 0;
    QBasicTimer m_timer;
    QElapsedTimer m_clock;
};
