#pragma once

// The statements of the vault database. The creation statements are stored by the engine as
// written and other editions compare them, so they must not change by a single character.
namespace DbSql {

inline constexpr int schemaVersion = 2;

inline constexpr const char* createTiles = "CREATE TABLE tiles(\n"
                                           "      id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                           "      category TEXT,\n"
                                           "      indexNumber INTEGER,\n"
                                           "      iconCode INTEGER,\n"
                                           "      name TEXT,\n"
                                           "      username TEXT,\n"
                                           "      password TEXT,\n"
                                           "      notes TEXT,\n"
                                           "      favorite INTEGER NOT NULL,\n"
                                           "      selected INTEGER NOT NULL,\n"
                                           "      editing INTEGER NOT NULL\n"
                                           "    )";

inline constexpr const char* createUsers = "CREATE TABLE users(\n"
                                           "      id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                           "      username TEXT NOT NULL,\n"
                                           "      password TEXT NOT NULL\n"
                                           "    )";

inline constexpr const char* readVersion = "PRAGMA user_version";
inline constexpr const char* stampVersion = "PRAGMA user_version = 2";

inline constexpr const char* loadUser = "SELECT * FROM users WHERE id == 1";
inline constexpr const char* createUser = "INSERT INTO users (username, password) VALUES (?, ?)";
// Registration claims the owner row: creates row 1 when it is missing, fills it when its password
// is empty, and leaves an owner with a password untouched.
inline constexpr const char* registerOwner =
    "INSERT INTO users (id, username, password) VALUES (1, ?, ?) ON CONFLICT(id) DO UPDATE SET "
    "username = excluded.username, password = excluded.password WHERE users.password = ''";
inline constexpr const char* changeName = "UPDATE users SET username = ?";

inline constexpr const char* loadTiles = "SELECT * FROM tiles ORDER BY indexNumber";
// The first tiles of the full list, ties in the order the full list shows them (by rowid).
inline constexpr const char* loadFirstTiles = "SELECT * FROM tiles ORDER BY indexNumber, id LIMIT ?";
inline constexpr const char* loadFilteredTiles = "SELECT * FROM tiles WHERE category = ?";
inline constexpr const char* loadUncategorizedTiles =
    "SELECT * FROM tiles WHERE category IS NULL OR category = ''";
inline constexpr const char* loadTileById = "SELECT * FROM tiles WHERE id = ?";
inline constexpr const char* getTilesLength = "SELECT COUNT(*) FROM tiles";
inline constexpr const char* returnEditingTile = "SELECT * FROM tiles WHERE editing == 1";

// The statements that write tiles from a Tile are made from the column list: TileWrite.
inline constexpr const char* storeOrder = "UPDATE tiles SET indexNumber = ?, editing = 0 WHERE id = ?";
inline constexpr const char* doneEditingTile = "UPDATE tiles SET editing = 0 WHERE editing == 1";
inline constexpr const char* unselectTiles = "UPDATE tiles SET selected = 0 WHERE selected == 1";
inline constexpr const char* deleteSelectedTiles = "DELETE FROM tiles WHERE selected == 1";
inline constexpr const char* deleteTilesWithID = "DELETE FROM tiles WHERE id = ?";
inline constexpr const char* deleteAccounts = "DELETE FROM tiles";

// Deleting that can be taken back reads the rows it removes, every column as stored, in the table's
// order; writing them back names every column, so a row returns under its own id.
#define TESSELY_TILE_COLUMNS                                                                                 \
    "id, category, indexNumber, iconCode, name, username, password, notes, favorite, selected, editing"
inline constexpr const char* readSelectedRows =
    "SELECT " TESSELY_TILE_COLUMNS " FROM tiles WHERE selected == 1";
inline constexpr const char* readRowWithID = "SELECT " TESSELY_TILE_COLUMNS " FROM tiles WHERE id = ?";
inline constexpr const char* readAllRows = "SELECT " TESSELY_TILE_COLUMNS " FROM tiles";
inline constexpr const char* tileIdTaken = "SELECT 1 FROM tiles WHERE id = ?";
inline constexpr const char* restoreRow =
    "INSERT INTO tiles (" TESSELY_TILE_COLUMNS ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
#undef TESSELY_TILE_COLUMNS

inline constexpr const char* synchronousExtra = "PRAGMA synchronous = EXTRA";

// Writing transactions take the write lock at their start: a transaction that first read and then
// asks for the lock could otherwise fail at once against another writer instead of waiting.
inline constexpr const char* beginImmediate = "BEGIN IMMEDIATE";
inline constexpr const char* commit = "COMMIT";
inline constexpr const char* rollback = "ROLLBACK";

} // namespace DbSql
