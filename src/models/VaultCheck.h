#pragma once

#include <QString>

// Decides whether a chosen file may become the vault. The file is opened read-only with
// trusted_schema=OFF; it passes when it is an intact SQLite database (quick_check) without
// triggers, views or virtual tables, and either holds the tables `tiles` and `users` with every
// column the program reads under a user version other than 0 (1 is re-stamped by the next open),
// or is an empty database of user version 0 (the next open creates the tables). Other tables are
// allowed. Call it on a private copy: sidecar files that the check's open creates are removed.
class VaultCheck {
public:
    VaultCheck() = delete;

    // Throws ImportError when the file is refused.
    static void verify(const QString& path);
    // Only the first step of verify: throws ImportError unless the file is readable and starts
    // with the SQLite header. Reads 100 bytes, so it can run on the chosen file before any copy.
    static void checkHeader(const QString& path);
};
