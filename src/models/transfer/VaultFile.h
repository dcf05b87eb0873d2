#pragma once

#include <QString>

// File steps of the vault's export and import: every file is written under a short temporary name
// beside its destination with mode 0600, flushed to disk, then renamed over the destination in one
// step, so a destination is either its old self or the complete new file, never a partial one.
// Failures throw FileError carrying the system's error; no temporary file is left behind, and the
// temporary files of a killed run are removed at the next start (removeLeftovers).
class VaultFile {
public:
    VaultFile() = delete;

    // A new, empty file with mode 0600 in the directory of `target`, named ".tessely-<16 hex>.tmp"
    // whatever the target's name (so any name the folder takes can be the destination).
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
    // Removes a file when it exists; throws FileError when it can't.
    static void remove(const QString& path);
    // Creates an empty file with mode 0600 unless the name exists.
    static void createEmpty(const QString& path);
    // Flushes a directory's entries (a created, renamed or removed name) to disk.
    static void syncDirectory(const QString& directory);
    // Creates `dir` and its missing parents, each with mode 0700; existing ones keep their mode.
    static void makeDirectory(const QString& dir);
    // Whether two existing paths name the same file (through links, other spellings, hard links).
    static bool sameFile(const QString& a, const QString& b);
    // Takes group and other permissions away from an existing file or folder that the user owns
    // (0755 becomes 0700, 0644 becomes 0600); anything else is left as it is. Never fails.
    static void tighten(const QString& path);
    // Whether `name` is one of our temporary names (".tessely-<16 hex>.tmp", or the older
    // ".database.db.<16 hex>.tmp" of imports).
    static bool isTemporaryName(const QString& name);
    // Removes the temporary files a killed run left: those the ledger names and those of our
    // naming in `databasesDir`. Nothing else is touched. Answers how many were removed.
    static int removeLeftovers(const QString& databasesDir);
};
