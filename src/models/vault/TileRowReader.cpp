/*
 * Reads single columns of a statement's current row through SQLite's typed accessors. The
 * constructor matches column names to positions once, and the accessors then follow whichever row
 * the caller last stepped to. The statement is neither stepped nor finalized here, so it must
 * outlive the reader.
 */
#include "models/vault/TileRowReader.h"

#include <sqlite3.h>

#include <cstring>

TileRowReader::TileRowReader(sqlite3_stmt* statement) : m_statement(statement) {
    m_columns.fill(-1);
    const int count = sqlite3_column_count(statement);
    for (int c = 0; c < count; ++c) {
        const char* name = sqlite3_column_name(statement, c);
        for (int f = 0; f < TileColumns::Count; ++f) {
            // A row map keeps the last of two equal keys.
            if (name && std::strcmp(name, TileColumns::names[f]) == 0)
                m_columns[f] = c;
        }
    }
}

// A column the statement lacks reports Null, like a stored NULL. integer() and text() index
// without that check, so ask here first, also because reading a value as text may convert it and
// leave its type undefined.
TileReader::Kind TileRowReader::kind(TileColumns::Column column) const {
    const int at = m_columns[column];
    switch (at < 0 ? SQLITE_NULL : sqlite3_column_type(m_statement, at)) {
    case SQLITE_NULL:
        return TileReader::Kind::Null;
    case SQLITE_INTEGER:
        return TileReader::Kind::Integer;
    case SQLITE_TEXT:
        return TileReader::Kind::Text;
    default:
        return TileReader::Kind::Other;
    }
}

qint64 TileRowReader::integer(TileColumns::Column column) const {
    return sqlite3_column_int64(m_statement, m_columns[column]);
}

QString TileRowReader::text(TileColumns::Column column) const {
    // Text first, then its length in bytes, as SQLite asks; length-aware so embedded NULs survive.
    const int at = m_columns[column];
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, at));
    return QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, at));
}
