/*
 * Matches the columns of a prepared statement to tile fields once, in the constructor, and then
 * builds a Tile from whichever row the statement stands on. The caller steps the statement and
 * calls read() after each row it gets. Only the pointer is kept, so the statement must outlive the
 * reader. Each getter checks the stored type before it fetches the value, so SQLite never converts
 * a number to a text or the reverse.
 */
#include "models/TileRowReader.h"

#include "models/RecordError.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace {
// In the order of TileRowReader::Field; the table's column names.
constexpr std::array<const char*, 11> kColumns{"id",       "category", "indexNumber", "iconCode",
                                               "name",     "username", "password",    "notes",
                                               "favorite", "selected", "editing"};
} // namespace

TileRowReader::TileRowReader(sqlite3_stmt* statement) : m_statement(statement) {
    // -1 means that the statement does not return the field. type() then answers NULL, so id and
    // category stay empty, marks are false and the other fields throw.
    m_columns.fill(-1);
    const int count = sqlite3_column_count(statement);
    // Columns may come in any order and unknown ones are ignored: for "SELECT name, id", Name gets
    // 0, Id gets 1 and the rest keep -1.
    for (int c = 0; c < count; ++c) {
        const char* name = sqlite3_column_name(statement, c);
        for (int f = 0; f < FieldCount; ++f) {
            // A row map keeps the last of two equal keys.
            if (name && std::strcmp(name, kColumns[f]) == 0)
                m_columns[f] = c;
        }
    }
}

Tile TileRowReader::read() const {
    Tile tile;
    tile.id = optionalInteger(Id);
    tile.category = optionalText(Category);
    tile.indexNumber = integer(IndexNumber);
    tile.iconCode = integer(IconCode);
    tile.name = text(Name);
    tile.username = text(Username);
    tile.password = text(Password);
    tile.notes = text(Notes);
    tile.favorite = mark(Favorite);
    tile.selected = mark(Selected);
    tile.editing = mark(Editing);
    return tile;
}

int TileRowReader::type(Field field) const {
    const int column = m_columns[field];
    // Keeps the index -1 away from SQLite.
    return column < 0 ? SQLITE_NULL : sqlite3_column_type(m_statement, column);
}

qint64 TileRowReader::integer(Field field) const {
    if (type(field) != SQLITE_INTEGER)
        fail(field, "an integer");
    // An absent column has already failed the type test, so the index is valid here.
    return sqlite3_column_int64(m_statement, m_columns[field]);
}

std::optional<qint64> TileRowReader::optionalInteger(Field field) const {
    const int t = type(field);
    if (t == SQLITE_NULL)
        return std::nullopt;
    if (t != SQLITE_INTEGER)
        fail(field, "an integer or null");
    return sqlite3_column_int64(m_statement, m_columns[field]);
}

QString TileRowReader::text(Field field) const {
    if (type(field) != SQLITE_TEXT)
        fail(field, "a text");
    return decode(m_columns[field]);
}

std::optional<QString> TileRowReader::optionalText(Field field) const {
    const int t = type(field);
    if (t == SQLITE_NULL)
        return std::nullopt;
    if (t != SQLITE_TEXT)
        fail(field, "a text or null");
    return decode(m_columns[field]);
}

// Never throws: NULL, a text or an integer such as 2 all count as not set.
bool TileRowReader::mark(Field field) const {
    return type(field) == SQLITE_INTEGER && sqlite3_column_int64(m_statement, m_columns[field]) == 1;
}

// Call it only for a column whose type was found to be SQLITE_TEXT.
QString TileRowReader::decode(int column) const {
    // Text first, then its length in bytes, as SQLite asks; length-aware so embedded NULs survive.
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column));
}

void TileRowReader::fail(Field field, const char* expected) const {
    // Names the column only; the value itself may be a password.
    throw RecordError(std::string("column \"") + kColumns[field] + "\" must hold " + expected);
}
