/*
 * Applies size requests to a window that may not exist yet. Each request first awaits
 * awaitWindow(), which returns at once when a window is attached and otherwise sleeps until
 * attach() completes m_attached.
 */
#include "platform/display/DesktopWindowSize.h"

#include "async/Lifetime.h"

#include <cmath>
#include <stdexcept>

DesktopWindowSize::DesktopWindowSize(QObject* parent) : QObject(parent) {}

void DesktopWindowSize::attach(QWindow* window) {
    m_window = window;
    // Passing null detaches the window; later requests wait for the next one.
    if (!window)
        return;
    Completion<void> attachedNow = m_attached;
    // Replaced before the old one completes, so that a request which starts waiting again waits
    // for the next window.
    m_attached = Completion<void>();
    attachedNow.complete();
    emit attached();
}

QCoro::Task<QWindow*> DesktopWindowSize::awaitWindow() {
    // A loop, because the window may be destroyed between the completion and the moment this
    // coroutine resumes.
    while (!m_window) {
        auto attachedWindow = Lifetime::guarded(this, m_attached.wait());
        co_await attachedWindow;
    }
    co_return m_window.data();
}

QCoro::Task<void> DesktopWindowSize::setWindowSize(double width, double height) {
    auto waiting = awaitWindow();
    QWindow* window = co_await waiting;
    if (!window)
        throw std::runtime_error("the window is gone");
    // Rounded to the nearest pixel: 799.6 becomes 800, where a bare cast would give 799.
    window->resize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
}

QCoro::Task<void> DesktopWindowSize::setWindowMinSize(double width, double height) {
    auto waiting = awaitWindow();
    QWindow* window = co_await waiting;
    if (!window)
        throw std::runtime_error("the window is gone");
    window->setMinimumSize(
        QSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))));
}
