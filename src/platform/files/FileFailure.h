#pragma once

#include <QString>

// A file step that failed: what was attempted ("Cannot write"), on which path, the system's error
// number where it gives one (errno values; 0 otherwise) and the system's words for it.
struct FileFailure {
    QString what;
    QString path;
    int systemError = 0;
    QString reason;
};
