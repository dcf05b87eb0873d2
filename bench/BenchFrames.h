#pragma once

#include <QEventLoop>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTimer>

#include <functional>

// What the benchmarks that drive a real window share: finding an item by name, and waiting for the
// frame that shows a change.

inline QQuickItem* findItem(QQuickItem* parent, const QString& name) {
    if (!parent)
        return nullptr;
    const auto children = parent->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Runs an event loop until `done` holds and then one more frame has been swapped. A real loop (not
// processEvents) so deferred deletions of released delegates run as they do in the app.
inline bool untilFrameAfter(QQuickWindow* window, const std::function<bool()>& done, int timeoutMs = 60000) {
    QEventLoop loop;
    bool ready = false;
    bool swapped = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (ready) {
            swapped = true;
            loop.quit();
        }
    });
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!ready && done()) {
            ready = true;
            window->contentItem()->update();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    if (done()) {
        ready = true;
        window->contentItem()->update();
    }
    loop.exec();
    QObject::disconnect(connection);
    return swapped;
}
