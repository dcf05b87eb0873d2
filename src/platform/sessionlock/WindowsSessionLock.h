#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWindow;

// Windows telling that the owner has gone: the session locks (WM_WTSSESSION_CHANGE with
// WTS_SESSION_LOCK, after WTSRegisterSessionNotification for this session) or the machine suspends
// (WM_POWERBROADCAST with PBT_APMSUSPEND). Written against Microsoft's Win32 reference for those
// calls and messages and Qt's "windows_generic_MSG" native events; no Windows toolchain exists on
// the development machines, so it has not been compiled yet.
class WindowsSessionLock : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WindowsSessionLock(QWindow* window, QObject* parent = nullptr);
    ~WindowsSessionLock() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void lockRequested();

private:
    quintptr m_window = 0;
};
