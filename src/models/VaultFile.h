#pragma once

#include <QString>

// File steps of the vault's export and import: every file is written under a temporary name beside
// its destination with mode 0600, flushed to disk, then renamed over the destination in one step,
// so a destination is either its old self or the complete new file, never a partial one.
// Failures throw DbError carrying the file system's message; no temporary file is left behind.
class VaultFile {
public:
    VaultFile() = delete;

    // A new, empty file with mode 0600 in the directory of `target`, with a unique hidden name.
    static QString createTemporaryBeside(const QString& target);
    // Copies `source` into a new temporary file beside `target` and flushes it to disk; answers the
    // temporary file's path.
    static QString copyBeside(const QString& source, const QString& target);
    // Flushes a file's content to disk.
    static void sync(const QString& path);
    // Puts `temporary` in place of `target` (replacing it when present) and flushes the directory.
    static void replace(const QString& temporary, const QString& target);
    // Removes a file when it exists; never fails.
    static void discard(const QString& path);
};
