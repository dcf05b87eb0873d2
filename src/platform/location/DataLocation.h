#pragma once

#include <QString>

// Where the program keeps its databases: the folder the vault file lives in.
class DataLocation {
public:
    virtual ~DataLocation() = default;
    // An absolute path, or one relative to the working folder; the folder need not exist yet.
    virtual QString databasesDirectory() const = 0;
};
