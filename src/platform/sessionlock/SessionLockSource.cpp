/*
 * Creates the platform's listener as a child of the application object and connects its lock
 * request to the callback, so the listener does not depend on the lifetime of the screen that
 * started it.
 */
#include "platform/sessionlock/SessionLockSource.h"

#include <QCoreApplication>
#include <QWindow>

#if defined(Q_OS_WIN)
#include "platform/sessionlock/WindowsSessionLock.h"
#elif defined(TESSELY_HAS_DBUS)
#include "platform/sessionlock/SessionLockSignals.h"
#endif

void SessionLockSource::start(QWindow* window, std::function<void()> lock) {
    // Once per run, whatever starts the shell again.
    static bool started = false;
    if (started)
        return;
    started = true;
    QObject* owner = QCoreApplication::instance();
#if defined(Q_OS_WIN)
    auto* messages = new WindowsSessionLock(window, owner);
    QObject::connect(messages, &WindowsSessionLock::lockRequested, owner, lock);
#elif defined(TESSELY_HAS_DBUS)
    auto* heard =
        new SessionLockSignals({QDBusConnection::sessionBus(), QDBusConnection::systemBus()}, owner);
    QObject::connect(heard, &SessionLockSignals::lockRequested, owner, lock);
    // Connected first, so a sign heard as soon as the subscriptions exist already reaches the
    // callback.
    heard->start();
    Q_UNUSED(window)
#else
    Q_UNUSED(window)
    Q_UNUSED(owner)
    Q_UNUSED(lock)
#endif
}
