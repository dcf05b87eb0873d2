/*
 * Requests a repaint and waits for the frame swap that follows; without an item in an exposed
 * window it fails at once.
 */
#include "Frames.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

Frames::Frames(QObject* parent) : QObject(parent) {}

bool Frames::rendered(QQuickItem* item, int timeout) {
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window || !window->isExposed())
        return false;
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(timeout);
}
