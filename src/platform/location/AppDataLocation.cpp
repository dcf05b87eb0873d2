/*
 * Joins a fixed folder name to Qt's writable application data path, without creating the folder.
 */
#include "platform/location/AppDataLocation.h"

#include <QDir>
#include <QStandardPaths>

QString AppDataLocation::databasesDirectory() const {
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(appData).absoluteFilePath(QStringLiteral("databases"));
}
