#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

#include <functional>

class QJSEngine;
class QWindow;

// The vault's lock. Once the owner is past Login (Home, the editor or Settings is the top screen),
// lock() puts the Login screen over everything until the master password is typed again; the
// screens beneath stay as they were. Ctrl+L, the desktop session's lock, the machine's sleep and ten
// minutes without input in the window all come here. A lock asked for while a database job or a
// file dialog is under way waits until that work has ended.
class LockState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool locked READ isLocked NOTIFY lockedChanged)
    // Past Login: a lock would have something to hide.
    Q_PROPERTY(bool armed READ isArmed NOTIFY armedChanged)
    // A lock is waiting for work under way to end.
    Q_PROPERTY(bool pending READ isPending NOTIFY pendingChanged)

public:
    // Milliseconds since some fixed start (a monotonic clock).
    using Clock = std::function<qint64()>;
    static constexpr qint64 defaultIdleTimeoutMs = 10 * 60 * 1000;

    static LockState* instance();
    static LockState* create(QQmlEngine*, QJSEngine*);

    bool isLocked() const { return m_locked; }
    bool isArmed() const { return m_armed; }
    bool isPending() const { return m_pending; }

    // Locks now, or as soon as the work under way has ended; nothing before the owner is past Login.
    Q_INVOKABLE void lock();
    // The master password was typed (or the fingerprint matched) on the lock screen.
    Q_INVOKABLE void unlock();
    // The lock screen's reset deleted the vault: what was beneath goes, and Register is shown alone.
    void resetToRegister();

    // Input in this window counts as the owner being there; the idle clock starts now.
    void attach(QWindow* window);
    // The clock the idle time is measured with (tests); nullptr restores the monotonic clock.
    void setClock(Clock clock);
    void setIdleTimeoutMs(qint64 ms);
    qint64 idleTimeoutMs() const { return m_idleTimeoutMs; }
    // Input was seen now.
    void noteInput();
    // Locks when the window has seen no input for the idle time; otherwise waits for the rest of it.
    // Run by the idle timer.
    void checkIdle();
    // Back to the start (tests): unlocked, nothing pending, the monotonic clock, ten minutes.
    void reset();

signals:
    void lockedChanged();
    void armedChanged();
    void pendingChanged();
    // The vault has just been locked: secrets that left it (the clipboard) are to be taken back.
    void vaultLocked();
    void vaultUnlocked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LockState(QObject* parent = nullptr);
    qint64 now() const;
    void updateArmed();
    void lockNow();
    void setLocked(bool locked);
    void setPending(bool pending);
    void scheduleIdleCheck(qint64 inMs);

    Clock m_clock;
    qint64 m_idleTimeoutMs = defaultIdleTimeoutMs;
    qint64 m_lastInput = 0;
    QTimer m_idleTimer;
    QPointer<QWindow> m_window;
    bool m_locked = false;
    bool m_armed = false;
    bool m_pending = false;
};
