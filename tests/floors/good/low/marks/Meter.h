/*
 * Registers a bare QObject subclass with QML under its own class name.
 */
#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class Meter : public QObject {
    Q_OBJECT
    QML_ELEMENT
};
