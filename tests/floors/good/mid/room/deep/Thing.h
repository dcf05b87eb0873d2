/*
 * Exposes a QObject without members to QML as a singleton named Gadget.
 */
#pragma once

#include "low/Base.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class Thing : public QObject {
    Q_OBJECT
    QML_SINGLETON
    QML_NAMED_ELEMENT(Gadget)
};
