#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

    // Throws a Refusal when the engine cannot answer.
    static TableShape read(sqlite3* db, const QString& table);
    // Empty when equal, otherwise which part differs first ("column 7 (password)"), naming schema
    // parts only.
    QString differenceFrom(const TableShape& expected) const;
};
