#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>

// The Linux desktop telling that the owner has gone: the screen saver or the session locking
// (org.freedesktop.ScreenSaver and org.gnome.ScreenSaver ActiveChanged(true), logind's Lock on
// this process's session) or the machine about to sleep (logind's PrepareForSleep(true)). Heard on
// every bus given (the session and the system bus), whichever of them exist.
class SessionLockSignals : public QObject {
    Q_OBJECT

public:
    explicit SessionLockSignals(QList<QDBusConnection> buses, QObject* parent = nullptr);

    // Subscribes; logind is asked (without blocking) for this process's session, whose Lock is
    // followed once it has answered. An unanswered call gives up after timeoutMs.
    void start(int timeoutMs = 2000);
    // The session paths whose Lock is followed (tests).
    QStringList sessionPaths() const { return m_sessionPaths; }

signals:
    void lockRequested();
    // logind has answered (or failed to) on every bus that is connected.
    void settled();

private slots:
    void onActiveChanged(bool active);
    void onSessionLock();
    void onPrepareForSleep(bool sleeping);

private:
    void askForSession(QDBusConnection bus, int timeoutMs);
    void answered();

    QList<QDBusConnection> m_buses;
    QStringList m_sessionPaths;
    int m_unanswered = 0;
};
