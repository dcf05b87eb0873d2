/*
 * Turns native window messages into lockRequested(): the constructor asks for session messages and
 * installs the event filter, and the destructor undoes both.
 */
#include "platform/sessionlock/WindowsSessionLock.h"

#include <QCoreApplication>
#include <QWindow>

#include <windows.h>
#include <wtsapi32.h>

// Without a window the handle stays 0 and no session messages are requested, but the filter is
// installed all the same.
WindowsSessionLock::WindowsSessionLock(QWindow* window, QObject* parent)
    : QObject(parent), m_window(window ? quintptr(window->winId()) : 0) {
    // The session messages go to a window that asked for them.
    if (m_window)
        WTSRegisterSessionNotification(reinterpret_cast<HWND>(m_window), NOTIFY_FOR_THIS_SESSION);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsSessionLock::~WindowsSessionLock() {
    // When the application is the parent, its instance() is already null by the time it deletes
    // its children.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    if (m_window)
        WTSUnRegisterSessionNotification(reinterpret_cast<HWND>(m_window));
}

bool WindowsSessionLock::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    const bool sessionLocked = msg->message == WM_WTSSESSION_CHANGE && msg->wParam == WTS_SESSION_LOCK;
    const bool suspending = msg->message == WM_POWERBROADCAST && msg->wParam == PBT_APMSUSPEND;
    if (sessionLocked || suspending)
        emit lockRequested();
    // Others see the message too.
    return false;
}
