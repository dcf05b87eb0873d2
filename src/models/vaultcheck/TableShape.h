#pragma once

#include "models/outcomes/Refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

// What the engine says a table is, in comparable form: its columns (PRAGMA table_xinfo: name,
// declared type, NOT NULL, default, primary key, hidden), its indexes (index_list: unique
// constraints and their conflict-free origin), its foreign keys, its kind (rowid or not, strict or
// not) and the tokens of its creation statement (constraints the pragmas do not show: CHECK,
// COLLATE, AUTOINCREMENT, ON CONFLICT clauses). Read with bound names; values are the engine's
// quoted texts, so NULL and '' differ.
struct TableShape {
    QList<QStringList> columns;
    QList<QStringList> indexes;
    QList<QStringList> foreignKeys;
    QList<QStringList> kind;
    QStringList tokens;

    // Refuses the file (NotVault) when the engine cannot answer.
    [[nodiscard]] static std::optional<Refusal> read(sqlite3* db, const QString& table, TableShape& shape);
    // Empty when equal, otherwise which part differs first ("column 7 (password)"), naming schema
    // parts only.
    QString differenceFrom(const TableShape& expected) const;
};
