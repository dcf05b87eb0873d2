#pragma once

#include <QString>

// Decides whether a file may become the vault. The file is opened read-only with
// trusted_schema=OFF; it passes when it is an intact SQLite database (quick_check) that holds
// exactly the tables `tiles` and `users` (and the engine's sqlite_sequence), each as this program
// creates it (columns, declared types, primary key, constraints; compared through the engine's
// parsed schema, so whitespace and letter case do not matter), with no trigger, view, index or
// other table, under user version 1 or 2, and every row of both tables reads as a record of this
// program (TileRowReader, User). A newer version is refused with its own text. Call it on
// a private copy: sidecar files that the check's open creates are removed.
class VaultCheck {
public:
    VaultCheck() = delete;

    // Throws a Refusal when the file is refused.
    static void verify(const QString& path);
    // Only the first step of verify: throws a Refusal (NotVault) unless the file is readable and starts
    // with the SQLite header. Reads 100 bytes, so it can run on the chosen file before any copy.
    static void checkHeader(const QString& path);
};
