#pragma once

#include "models/outcomes/Refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

// Every row of `sql` as texts into `rows`, one list per row, read from a file being checked before it
// may replace the vault. `parameter`, when given, is bound as ?1. Any engine error refuses the file
// (NotVault) with `failure` before the engine's message ("unreadable: …").
[[nodiscard]] std::optional<Refusal> schemaRows(sqlite3* db, const char* sql, const char* failure,
                                                QList<QStringList>& rows,
                                                const std::optional<QString>& parameter = std::nullopt);
