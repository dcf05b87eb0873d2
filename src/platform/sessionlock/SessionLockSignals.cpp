/*
 * Turns D-Bus signals from screen savers and login1 into lockRequested. start() subscribes on each
 * connected bus and asks login1 for this process's session; the session's Lock signal is followed
 * once the reply names its path. m_unanswered counts the open questions, and settled is emitted
 * when none is left. That can happen inside start(), so connect to settled before calling it.
 */
#include "platform/sessionlock/SessionLockSignals.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kLogin1Path = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
// The screen savers emit from more than one path (/ScreenSaver, /org/freedesktop/ScreenSaver …):
// any sender and path is heard.
const QStringList kScreenSavers = {QStringLiteral("org.freedesktop.ScreenSaver"),
                                   QStringLiteral("org.gnome.ScreenSaver")};
} // namespace

SessionLockSignals::SessionLockSignals(QList<QDBusConnection> buses, QObject* parent)
    : QObject(parent), m_buses(std::move(buses)) {}

void SessionLockSignals::start(int timeoutMs) {
    for (QDBusConnection& bus : m_buses) {
        if (!bus.isConnected())
            continue;
        for (const QString& screenSaver : kScreenSavers)
            bus.connect(QString(), QString(), screenSaver, QStringLiteral("ActiveChanged"), this,
                        SLOT(onActiveChanged(bool)));
        bus.connect(kLogin1, kLogin1Path, kManager, QStringLiteral("PrepareForSleep"), this,
                    SLOT(onPrepareForSleep(bool)));
        // Counted per connected bus: with two, settled waits for the second answer.
        ++m_unanswered;
        askForSession(bus, timeoutMs);
    }
    // No bus was connected, so no reply will come to emit it.
    if (m_unanswered == 0)
        emit settled();
}

void SessionLockSignals::askForSession(QDBusConnection bus, int timeoutMs) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogin1, kLogin1Path, kManager, QStringLiteral("GetSessionByPID"));
    // login1 takes the process id as an unsigned 32-bit number, and D-Bus matches argument types
    // exactly.
    call << uint(QCoreApplication::applicationPid());
    // As a child of this object the watcher goes with it, so the handler can't run on a destroyed
    // object.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, bus](QDBusPendingCallWatcher* reply) mutable {
            // Deleted later because the watcher is still emitting the signal being handled.
            reply->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> session = *reply;
            // Another session's Lock (another seat, another user) is not ours to follow.
            if (!session.isError() && !session.value().path().isEmpty()) {
                const QString path = session.value().path();
                // The path is kept only if the subscription succeeded.
                if (bus.connect(kLogin1, path, kSession, QStringLiteral("Lock"), this, SLOT(onSessionLock())))
                    m_sessionPaths << path;
            }
            // Errors and timeouts count as answers too, so a bus without login1 can't hold settled
            // back.
            answered();
        });
}

void SessionLockSignals::answered() {
    if (--m_unanswered == 0)
        emit settled();
}

// False means that the screen saver ended, which asks for nothing.
void SessionLockSignals::onActiveChanged(bool active) {
    if (active)
        emit lockRequested();
}

void SessionLockSignals::onSessionLock() {
    emit lockRequested();
}

// login1 sends true before the sleep and false after waking; only the first asks for a lock.
void SessionLockSignals::onPrepareForSleep(bool sleeping) {
    if (sleeping)
        emit lockRequested();
}
