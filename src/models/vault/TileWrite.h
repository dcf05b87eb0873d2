#pragma once

#include "models/records/TileBatch.h"
#include "models/records/TileColumns.h"

#include <QByteArray>

#include <initializer_list>
#include <vector>

class DbStatement;
struct Tile;

// A statement that writes tiles, made from the columns it takes from a Tile and the ones it sets
// to 0: its SQL text names them in the table's order, and bind() binds the tile's values to its
// parameters in that same order. The texts live for the whole run (the connection keeps its
// prepared statements by text).
class TileWrite {
public:
    // A new row: category, indexNumber, iconCode, name, username, password and notes from the
    // tile; favorite, selected and editing 0 whatever the tile's marks are.
    static const TileWrite& create();
    // A new row from an import: as create, and favorite from the tile.
    static const TileWrite& append();
    // Every column but id, of the row whose id is the tile's (a tile without id matches no row).
    static const TileWrite& update();
    // As update, the password left as stored.
    static const TileWrite& marks();
    // The rows marked editing: category, iconCode, name, username, password and notes from the
    // tile, the mark cleared; indexNumber, favorite and selected keep their values.
    static const TileWrite& edit();

    const char* sql() const { return m_sql.constData(); }
    // Binds the taken columns of `tile` from parameter 1 on, then its id when rows are found by id.
    void bind(DbStatement& statement, const Tile& tile) const;
    // The same for a record of a batch (its texts bound as they are, without a copy).
    void bind(DbStatement& statement, const TileBatch::Record& record) const;

private:
    enum class Rows { New, ById, MarkedEditing };
    TileWrite(Rows rows, std::initializer_list<TileColumns::Column> taken,
              std::initializer_list<TileColumns::Column> cleared);

    Rows m_rows;
    std::vector<TileColumns::Column> m_taken;
    QByteArray m_sql;
};
