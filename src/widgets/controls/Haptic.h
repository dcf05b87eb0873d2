#pragma once

#include <QObject>
#include <QQmlEngine>

class QJSEngine;

// QML access to the light haptic impulse: `Haptic.fire(useHaptic)` fires one impulse through the
// platform service when `enabled` is true and does nothing otherwise.
class Haptic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Haptic* instance();
    static Haptic* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void fire(bool enabled);

signals:
    // One impulse went to the platform service (tests count them).
    void impulse();

private:
    explicit Haptic(QObject* parent = nullptr);
};
