/*
 * Resizes the application's window through one shared service whose requests may arrive before
 * that window exists. Both setters go through awaitWindow(), which gives the window at once if
 * there is one and otherwise parks a promise in m_waiting. attach() finishes the parked promises,
 * and the coroutines behind them then carry on with the resize.
 */
#include "WindowSize.h"

#include <QCoro/QCoroFuture>

#include <cmath>
#include <stdexcept>

WindowSize::WindowSize(QObject* parent) : QObject(parent) {}

WindowSize* WindowSize::instance() {
    static WindowSize* service = new WindowSize();
    return service;
}

void WindowSize::attach(QWindow* window) {
    // Null detaches the window: later requests wait for the next attach().
    m_window = window;
    if (!window)
        return;
    // The list is emptied before a promise finishes, so a request queued meanwhile lands in the
    // new list and no promise is finished twice.
    const auto waiting = m_waiting;
    m_waiting.clear();
    for (const auto& promise : waiting)
        promise->finish();
    emit attached();
}

QCoro::Task<QWindow*> WindowSize::awaitWindow() {
    // Checked again after waking, because the QPointer turns null if the window is destroyed in
    // between.
    while (!m_window) {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        m_waiting.append(promise);
        QFuture<void> attachedWindow = promise->future();
        co_await attachedWindow;
    }
    co_return m_window.data();
}

QCoro::Task<void> WindowSize::setWindowSize(double width, double height) {
    auto waiting = awaitWindow();
    QWindow* window = co_await waiting;
    if (!window)
        throw std::runtime_error("the window is gone");
    window->resize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
}

QCoro::Task<void> WindowSize::setWindowMinSize(double width, double height) {
    auto waiting = awaitWindow();
    QWindow* window = co_await waiting;
    if (!window)
        throw std::runtime_error("the window is gone");
    window->setMinimumSize(
        QSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))));
}
