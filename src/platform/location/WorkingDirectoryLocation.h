#pragma once

#include "platform/location/DataLocation.h"

// Desktop: the fixed folder "databases" below the process's current directory, read at every call.
class WorkingDirectoryLocation : public DataLocation {
public:
    QString databasesDirectory() const override;
};
