#pragma once

#include "models/records/RecordError.h"
#include "models/records/Tile.h"
#include "models/records/TileColumns.h"

#include <QString>

#include <optional>
#include <string>

// The one reader of tiles: builds a Tile from one row, whatever holds the row. `Source` answers
// per column (TileColumns::Column) the kind of its value (`kind`), and the value as an integer
// (`integer`) or a text (`text`) once its kind is known. Marks are set only by the integer 1; a
// required value that is missing or of another kind throws RecordError naming the column (never
// the value, which may be a password).
class TileReader {
public:
    enum class Kind { Null, Integer, Text, Other };

    template <typename Source> static Tile read(const Source& source) {
        using namespace TileColumns;
        Tile tile;
        tile.id = optional<Kind::Integer>(source, Id, "an integer or null");
        tile.category = optional<Kind::Text>(source, Category, "a text or null");
        tile.indexNumber = required<Kind::Integer>(source, IndexNumber, "an integer");
        tile.iconCode = required<Kind::Integer>(source, IconCode, "an integer");
        tile.name = required<Kind::Text>(source, Name, "a text");
        tile.username = required<Kind::Text>(source, Username, "a text");
        tile.password = required<Kind::Text>(source, Password, "a text");
        tile.notes = required<Kind::Text>(source, Notes, "a text");
        tile.favorite = mark(source, Favorite);
        tile.selected = mark(source, Selected);
        tile.editing = mark(source, Editing);
        return tile;
    }

private:
    // The value of a column known to hold an integer or a text.
    template <Kind kind, typename Source>
    static auto value(const Source& source, TileColumns::Column column) {
        if constexpr (kind == Kind::Integer)
            return source.integer(column);
        else
            return source.text(column);
    }

    template <Kind kind, typename Source>
    static auto required(const Source& source, TileColumns::Column column, const char* expected) {
        if (source.kind(column) != kind)
            fail(column, expected);
        return value<kind>(source, column);
    }

    template <Kind kind, typename Source>
    static auto optional(const Source& source, TileColumns::Column column, const char* expected)
        -> std::optional<decltype(value<kind>(source, column))> {
        const Kind held = source.kind(column);
        if (held == Kind::Null)
            return std::nullopt;
        if (held != kind)
            fail(column, expected);
        return value<kind>(source, column);
    }

    template <typename Source> static bool mark(const Source& source, TileColumns::Column column) {
        return source.kind(column) == Kind::Integer && source.integer(column) == 1;
    }

    [[noreturn]] static void fail(TileColumns::Column column, const char* expected) {
        throw RecordError(std::string("column \"") + TileColumns::names[column] + "\" must hold " + expected);
    }
};
