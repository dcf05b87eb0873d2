#pragma once

#include "WindowSize.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QWindow>

#include <memory>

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
    // Requests waiting for a window; each is woken exactly once.
    QList<std::shared_ptr<QPromise<void>>> m_waiting;
};
