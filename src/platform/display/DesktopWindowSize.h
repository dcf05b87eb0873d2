#pragma once

#include "async/Completion.h"
#include "platform/display/WindowSize.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

// The window-size service of a desktop window, through QWindow. Requests made before the shell's
// window exists wait for it; attach() hands the window over once it is created.
class DesktopWindowSize : public QObject, public WindowSize {
    Q_OBJECT

public:
    explicit DesktopWindowSize(QObject* parent = nullptr);

    void attach(QWindow* window) override;
    QWindow* window() const { return m_window; }

    QCoro::Task<void> setWindowSize(double width, double height) override;
    QCoro::Task<void> setWindowMinSize(double width, double height) override;

signals:
    void attached();

private:
    QCoro::Task<QWindow*> awaitWindow();
    QPointer<QWindow> m_window;
    // Completed when a window is attached; requests made before that wait for it. When the service
    // goes away first, they end with LifetimeEnded.
    Completion<void> m_attached;
};
