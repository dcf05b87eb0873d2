#include "platform/location/WorkingDirectoryLocation.h"

#include <QDir>

QString WorkingDirectoryLocation::databasesDirectory() const {
    // Relative to the working folder, as the system gives it: the folder's name is never decoded
    // into text and encoded back (a name that is not valid UTF-8 would come back as another one).
    return QStringLiteral("databases");
}
