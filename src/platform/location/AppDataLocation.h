#pragma once

#include "platform/location/DataLocation.h"

// Phones and other systems: the folder "databases" in the application's own data folder
// (QStandardPaths::AppDataLocation: the app's private files folder on Android).
class AppDataLocation : public DataLocation {
public:
    QString databasesDirectory() const override;
};
