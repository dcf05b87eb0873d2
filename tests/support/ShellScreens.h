#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

// The real shell's screens as a test sees them: the one on top of its stack, and whether the named
// one is there with no transition running.
inline QQuickItem* topScreen(const QQuickWindow* window) {
    auto* stack = window ? window->findChild<QQuickItem*>(QStringLiteral("screenStack")) : nullptr;
    return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
}

inline bool screenSettled(const QQuickWindow* window, const QString& page) {
    auto* stack = window ? window->findChild<QQuickItem*>(QStringLiteral("screenStack")) : nullptr;
    QQuickItem* top = topScreen(window);
    return top && top->objectName() == page && !stack->property("busy").toBool();
}
