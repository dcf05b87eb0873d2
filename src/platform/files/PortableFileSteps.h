#pragma once

#include "platform/files/FileSteps.h"

// The file steps through Qt's file classes and std::filesystem, for systems without the POSIX
// calls. On Windows the flushes are FlushFileBuffers and the replacement is MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, which returns only once the rename is on the
// disk (Windows has no flush of a folder's entries). Elsewhere a flush reaches the system's cache
// only. A failure carries an errno value where the system's error has one.
class PortableFileSteps : public FileSteps {
public:
    Result createExclusive(const QString& path) override;
    Result copyInto(const QString& source, const QString& destination) override;
    Result flush(const QString& path) override;
    Result replace(const QString& temporary, const QString& target) override;
    void flushDirectory(const QString& directory) override;
    Result makeDirectory(const QString& path) override;
    Result remove(const QString& path) override;
};
