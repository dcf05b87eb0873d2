#pragma once

#include "platform/files/FileSteps.h"

// The file steps through the POSIX system calls, so that a failure carries the system's error
// number (a full disk, a read-only folder, an over-long name): open with O_EXCL and mode 0600,
// fsync of the file, rename(2) and fsync of the folder.
class PosixFileSteps : public FileSteps {
public:
    Result createExclusive(const QString& path) override;
    Result copyInto(const QString& source, const QString& destination) override;
    Result flush(const QString& path) override;
    Result replace(const QString& temporary, const QString& target) override;
    void flushDirectory(const QString& directory) override;
    Result makeDirectory(const QString& path) override;
    Result remove(const QString& path) override;
};
