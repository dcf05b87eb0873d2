#pragma once

#include <QObject>

class QQuickItem;

// For QML tests: waits until the window of an item has drawn a fresh frame. Quick Test's own
// waitForRendering() waits for a frame that an idle window never draws, and so for its whole timeout;
// this asks for one first.
class Frames : public QObject {
    Q_OBJECT

public:
    explicit Frames(QObject* parent = nullptr);

    // Answers whether a frame was drawn within `timeout` milliseconds.
    Q_INVOKABLE bool rendered(QQuickItem* item, int timeout = 5000);
};
