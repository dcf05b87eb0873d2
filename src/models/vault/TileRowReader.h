#pragma once

#include "models/records/Tile.h"
#include "models/records/TileColumns.h"
#include "models/records/TileReader.h"

#include <QString>

#include <array>

struct sqlite3_stmt;

// The rows of a statement over `tiles` as a source for TileReader, without a map per row: the
// columns are found by name once, then each row is read by position, every text decoded once.
class TileRowReader {
public:
    explicit TileRowReader(sqlite3_stmt* statement);

    // The statement's current row.
    Tile read() const { return TileReader::read(*this); }

    // What TileReader asks of a source.
    TileReader::Kind kind(TileColumns::Column column) const;
    qint64 integer(TileColumns::Column column) const;
    QString text(TileColumns::Column column) const;

private:
    sqlite3_stmt* m_statement;
    // The statement's column of each of the table's columns, -1 when it has none.
    std::array<int, TileColumns::Count> m_columns;
};
