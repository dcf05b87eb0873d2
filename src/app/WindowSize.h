#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QWindow>

#include <memory>

// The window-size service of the desktop window. Requests made before the shell's window exists
// wait for it; attach() hands the window over once it is created.
class WindowSize : public QObject {
    Q_OBJECT

public:
    static WindowSize* instance();

    void attach(QWindow* window);
    QWindow* window() const { return m_window; }

    // Sets the window's size; completes when the request has been made.
    QCoro::Task<void> setWindowSize(double width, double height);
    // Sets the smallest size the owner can make the window.
    QCoro::Task<void> setWindowMinSize(double width, double height);

signals:
    void attached();

private:
    explicit WindowSize(QObject* parent = nullptr);
    QCoro::Task<QWindow*> awaitWindow();
    QPointer<QWindow> m_window;
    // Requests waiting for a window; each is woken exactly once.
    QList<std::shared_ptr<QPromise<void>>> m_waiting;
};
