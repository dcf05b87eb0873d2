#pragma once

#include <array>

// The columns of the `tiles` table, in the order the table declares them: the one list that the
// Tile record's map form, its reader and the statements that write tiles follow. (The creation
// statement in DbSql is a fixed text; a test holds it to this list.)
namespace TileColumns {

enum Column : int {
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
    Count
};

inline constexpr std::array<const char*, Count> names{"id",       "category", "indexNumber", "iconCode",
                                                      "name",     "username", "password",    "notes",
                                                      "favorite", "selected", "editing"};

} // namespace TileColumns
