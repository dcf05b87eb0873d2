/*
 * Gives the absolute path of "databases" under the current directory, without creating it.
 */
#include "WorkingDirectoryLocation.h"

#include <QDir>

QString WorkingDirectoryLocation::databasesDirectory() const {
    return QDir::current().absoluteFilePath(QStringLiteral("databases"));
}
