#pragma once

#include "models/outcomes/Refusal.h"

#include <QString>

#include <optional>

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

    // Why the file is refused; nothing when it passes.
    [[nodiscard]] static std::optional<Refusal> verify(const QString& path);
    // Only the first step of verify: refuses (NotVault) unless the file is readable and starts with
    // the SQLite header. Reads 100 bytes, so it can run on the chosen file before any copy.
    [[nodiscard]] static std::optional<Refusal> checkHeader(const QString& path);
};
