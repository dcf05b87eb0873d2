#pragma once

#include "platform/files/FileFailure.h"

#include <QString>

#include <optional>

// The file-system steps a durable replacement of a file is made of: a new private file, its
// content flushed to the disk, a rename over the destination in one step that survives a power cut,
// and the folder's entries flushed. Each step answers nothing when it is done, or what failed.
class FileSteps {
public:
    using Result = std::optional<FileFailure>;

    virtual ~FileSteps() = default;

    // Creates a new, empty file that only the owner can read and write. Fails with EEXIST, and
    // touches nothing, when the name is taken.
    [[nodiscard]] virtual Result createExclusive(const QString& path) = 0;
    // Copies `source` into the existing file `destination` and flushes it to the disk.
    [[nodiscard]] virtual Result copyInto(const QString& source, const QString& destination) = 0;
    // Flushes a file's content to the disk.
    [[nodiscard]] virtual Result flush(const QString& path) = 0;
    // Puts `temporary` in place of `target` (replacing it when present) in one step.
    [[nodiscard]] virtual Result replace(const QString& temporary, const QString& target) = 0;
    // Flushes a folder's entries (a created, renamed or removed name) to the disk where the system
    // needs that; the change itself has happened already, so this never fails.
    virtual void flushDirectory(const QString& directory) = 0;
    // Creates one folder that only the owner can enter; an existing one is no failure.
    [[nodiscard]] virtual Result makeDirectory(const QString& path) = 0;
    // Removes a file; a missing one is no failure.
    [[nodiscard]] virtual Result remove(const QString& path) = 0;
};
