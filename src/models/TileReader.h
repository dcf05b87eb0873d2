#pragma once

#include "RecordError.h"
#include "Tile.h"
#include "TileColumns.h"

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
        tile.id = optionalInteger(source, Id);
        tile.category = optionalText(source, Category);
        tile.indexNumber = integer(source, IndexNumber);
        tile.iconCode = integer(source, IconCode);
        tile.name = text(source, Name);
        tile.username = text(source, Username);
        tile.password = text(source, Password);
        tile.notes = text(source, Notes);
        tile.favorite = mark(source, Favorite);
        tile.selected = mark(source, Selected);
        tile.editing = mark(source, Editing);
        return tile;
    }

private:
    template <typename Source> static qint64 integer(const Source& source, TileColumns::Column column) {
        if (source.kind(column) != Kind::Integer)
            fail(column, "an integer");
        return source.integer(column);
    }

    template <typename Source>
    static std::optional<qint64> optionalInteger(const Source& source, TileColumns::Column column) {
        const Kind kind = source.kind(column);
        if (kind == Kind::Null)
            return std::nullopt;
        if (kind != Kind::Integer)
            fail(column, "an integer or null");
        return source.integer(column);
    }

    template <typename Source> static QString text(const Source& source, TileColumns::Column column) {
        if (source.kind(column) != Kind::Text)
            fail(column, "a text");
        return source.text(column);
    }

    template <typename Source>
    static std::optional<QString> optionalText(const Source& source, TileColumns::Column column) {
        const Kind kind = source.kind(column);
        if (kind == Kind::Null)
            return std::nullopt;
        if (kind != Kind::Text)
            fail(column, "a text or null");
        return source.text(column);
    }

    template <typename Source> static bool mark(const Source& source, TileColumns::Column column) {
        return source.kind(column) == Kind::Integer && source.integer(column) == 1;
    }

    [[noreturn]] static void fail(TileColumns::Column column, const char* expected) {
        throw RecordError(std::string("column \"") + TileColumns::names[column] + "\" must hold " + expected);
    }
};
