#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

// Every row of `sql` as texts, one list per row, read from a file being checked before it may
// replace the vault. `parameter`, when given, is bound as ?1. Any engine error throws a Refusal (NotVault)
// with `failure` before the engine's message ("unreadable: …").
QList<QStringList> schemaRows(sqlite3* db, const char* sql, const char* failure,
                              const std::optional<QString>& parameter = std::nullopt);
