/*
 * Builds the SQL text of each kind of tile write from two column lists and binds values to match
 * it. The constructor sorts the taken columns and walks the table's columns in enum order, so
 * placeholders and m_taken share one order, which both bind overloads rely on when they count
 * parameters from 1. Each factory keeps its instance in a function-local static, so the text is
 * built on first use and its address stays the same afterwards.
 */
#include "models/vault/TileWrite.h"

#include "models/records/Tile.h"
#include "models/vault/DbStatement.h"

#include <QByteArrayList>

#include <algorithm>

namespace {

using namespace TileColumns;

// There is no default case, so a compiler that warns about unhandled enumerators points here when
// a column is added.
void bindColumn(DbStatement& statement, int at, const Tile& tile, Column column) {
    switch (column) {
    case Id:
        statement.bind(at, tile.id);
        break;
    case Category:
        statement.bind(at, tile.category);
        break;
    case IndexNumber:
        statement.bind(at, tile.indexNumber);
        break;
    case IconCode:
        statement.bind(at, tile.iconCode);
        break;
    case Name:
        statement.bind(at, tile.name);
        break;
    case Username:
        statement.bind(at, tile.username);
        break;
    case Password:
        statement.bind(at, tile.password);
        break;
    case Notes:
        statement.bind(at, tile.notes);
        break;
    case Favorite:
        // Marks are stored as exactly 1 or 0; the UPDATE for Rows::MarkedEditing finds its rows by
        // comparing editing with 1.
        statement.bind(at, qint64(tile.favorite ? 1 : 0));
        break;
    case Selected:
        statement.bind(at, qint64(tile.selected ? 1 : 0));
        break;
    case Editing:
        statement.bind(at, qint64(tile.editing ? 1 : 0));
        break;
    case Count:
        break;
    }
}

// Texts are bound without a copy, so the record has to stay alive and unchanged until the
// statement has run.
void bindColumn(DbStatement& statement, int at, const TileBatch::Record& record, Column column) {
    switch (column) {
    case Id:
        statement.bind(at, record.id);
        break;
    case Category:
        // A record without a category stores NULL, which SQL keeps distinct from an empty text.
        if (record.hasCategory)
            statement.bindUtf8(at, record.category);
        else
            statement.bindNull(at);
        break;
    case IndexNumber:
        statement.bind(at, record.indexNumber);
        break;
    case IconCode:
        statement.bind(at, record.iconCode);
        break;
    case Name:
        statement.bindUtf8(at, record.name);
        break;
    case Username:
        statement.bindUtf8(at, record.username);
        break;
    case Password:
        statement.bindUtf8(at, record.password);
        break;
    case Notes:
        statement.bindUtf8(at, record.notes);
        break;
    case Favorite:
        statement.bind(at, qint64(record.favorite ? 1 : 0));
        break;
    case Selected:
        statement.bind(at, qint64(record.selected ? 1 : 0));
        break;
    case Editing:
        statement.bind(at, qint64(record.editing ? 1 : 0));
        break;
    case Count:
        break;
    }
}

} // namespace

TileWrite::TileWrite(Rows rows, std::initializer_list<Column> taken, std::initializer_list<Column> cleared)
    : m_rows(rows), m_taken(taken) {
    // The order inside a factory's list is free because of this sort. Without it, a list such as
    // {Notes, Name} would bind in that order while the loop below writes the placeholders in the
    // table's order.
    std::sort(m_taken.begin(), m_taken.end());
    QByteArrayList columns, values, assignments;
    for (int c = 0; c < Count; ++c) {
        const auto column = static_cast<Column>(c);
        const bool isTaken = std::find(m_taken.begin(), m_taken.end(), column) != m_taken.end();
        // A column in neither list stays out of the SQL: an UPDATE keeps its stored value, an
        // INSERT leaves it to the table's default. A column in both lists counts as taken.
        if (!isTaken && std::find(cleared.begin(), cleared.end(), column) == cleared.end())
            continue;
        // Cleared columns are written as a literal 0 and use up no parameter number. edit()
        // therefore has six parameters, although it sets seven columns.
        const QByteArray value = isTaken ? "?" : "0";
        columns << QByteArray(TileColumns::names[c]);
        values << value;
        assignments << QByteArray(TileColumns::names[c]) + " = " + value;
    }
    switch (rows) {
    case Rows::New:
        m_sql = "INSERT INTO tiles (" + columns.join(", ") + ") VALUES (" + values.join(", ") + ")";
        break;
    case Rows::ById:
        // The id placeholder follows all the assignments, so it is the last parameter.
        m_sql = "UPDATE tiles SET " + assignments.join(", ") + " WHERE id = ?";
        break;
    case Rows::MarkedEditing:
        m_sql = "UPDATE tiles SET " + assignments.join(", ") + " WHERE editing == 1";
        break;
    }
}

const TileWrite& TileWrite::create() {
    static const TileWrite write(Rows::New,
                                 {Category, IndexNumber, IconCode, Name, Username, Password, Notes},
                                 {Favorite, Selected, Editing});
    return write;
}

const TileWrite& TileWrite::append() {
    static const TileWrite write(Rows::New,
                                 {Category, IndexNumber, IconCode, Name, Username, Password, Notes, Favorite},
                                 {Selected, Editing});
    return write;
}

const TileWrite& TileWrite::update() {
    static const TileWrite write(
        Rows::ById,
        {Category, IndexNumber, IconCode, Name, Username, Password, Notes, Favorite, Selected, Editing}, {});
    return write;
}

// Password is in neither list, so the statement does not mention it and needs no value for it.
const TileWrite& TileWrite::marks() {
    static const TileWrite write(
        Rows::ById, {Category, IndexNumber, IconCode, Name, Username, Notes, Favorite, Selected, Editing},
        {});
    return write;
}

const TileWrite& TileWrite::edit() {
    static const TileWrite write(Rows::MarkedEditing, {Category, IconCode, Name, Username, Password, Notes},
                                 {Editing});
    return write;
}

void TileWrite::bind(DbStatement& statement, const Tile& tile) const {
    int at = 1;
    for (Column column : m_taken)
        bindColumn(statement, at++, tile, column);
    // After the loop `at` is one past the last taken column: update() takes ten, so the id goes to
    // parameter 11. The other kinds of write have no parameter left to fill.
    if (m_rows == Rows::ById)
        bindColumn(statement, at, tile, Id);
}

void TileWrite::bind(DbStatement& statement, const TileBatch::Record& record) const {
    int at = 1;
    for (Column column : m_taken)
        bindColumn(statement, at++, record, column);
    if (m_rows == Rows::ById)
        bindColumn(statement, at, record, Id);
}
