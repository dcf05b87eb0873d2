#pragma once

#include "models/Tile.h"

#include <QList>

#include <array>

struct sqlite3_stmt;

// Turns the rows of a statement over `tiles` into Tile records without a map per row: the columns
// are found by name once, then each row is read by position, every text decoded once. The rules
// are those of Tile::fromJson applied to the row's map form (marks set only by the integer 1, a
// missing or wrongly typed required value throws RecordError naming the column).
class TileRowReader {
public:
    explicit TileRowReader(sqlite3_stmt* statement);

    // The statement's current row.
    Tile read() const;

private:
    enum Field {
        Id,
        Category,
        IndexNumber,
        IconCode,
        Name,
        Username,
        Password,
        Notes,
        Favorite,
        Selected,
        Editing,
        FieldCount
    };

    int type(Field field) const;
    qint64 integer(Field field) const;
    std::optional<qint64> optionalInteger(Field field) const;
    QString text(Field field) const;
    std::optional<QString> optionalText(Field field) const;
    bool mark(Field field) const;
    QString decode(int column) const;
    [[noreturn]] void fail(Field field, const char* expected) const;

    sqlite3_stmt* m_statement;
    // The statement's column of each field, -1 when it has none.
    std::array<int, FieldCount> m_columns;
};
