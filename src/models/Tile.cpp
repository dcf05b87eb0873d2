/*
 * Converts a Tile to and from a map keyed by column name. Both directions and the column list use
 * the same key constants, so a name is spelled in one place. RecordReader does the conversion of
 * single values, including the empty and the yes-or-no ones.
 */
#include "models/Tile.h"

#include "models/RecordReader.h"

namespace {

const QString kId = QStringLiteral("id");
const QString kCategory = QStringLiteral("category");
const QString kIndexNumber = QStringLiteral("indexNumber");
const QString kIconCode = QStringLiteral("iconCode");
const QString kName = QStringLiteral("name");
const QString kUsername = QStringLiteral("username");
const QString kPassword = QStringLiteral("password");
const QString kNotes = QStringLiteral("notes");
const QString kFavorite = QStringLiteral("favorite");
const QString kSelected = QStringLiteral("selected");
const QString kEditing = QStringLiteral("editing");

// Only id and category may be absent or null; the other values are read as required ones, apart
// from the three marks.
Tile readTile(const QVariantMap& map) {
    Tile tile;
    tile.id = RecordReader::optionalInteger(map, kId);
    tile.category = RecordReader::optionalText(map, kCategory);
    tile.indexNumber = RecordReader::integer(map, kIndexNumber);
    tile.iconCode = RecordReader::integer(map, kIconCode);
    tile.name = RecordReader::text(map, kName);
    tile.username = RecordReader::text(map, kUsername);
    tile.password = RecordReader::text(map, kPassword);
    tile.notes = RecordReader::text(map, kNotes);
    tile.favorite = RecordReader::mark(map, kFavorite);
    tile.selected = RecordReader::mark(map, kSelected);
    tile.editing = RecordReader::mark(map, kEditing);
    return tile;
}

} // namespace

Tile Tile::fromJson(const QVariantMap& map) {
    return readTile(map);
}

QVariantMap Tile::toJson() const {
    QVariantMap map;
    map.insert(kId, RecordReader::nullable(id));
    map.insert(kCategory, RecordReader::nullable(category));
    // The cast fixes the stored variant type to LongLong, whatever integer type the field has.
    map.insert(kIndexNumber, qlonglong(indexNumber));
    map.insert(kIconCode, qlonglong(iconCode));
    map.insert(kName, name);
    map.insert(kUsername, username);
    map.insert(kPassword, password);
    map.insert(kNotes, notes);
    map.insert(kFavorite, RecordReader::markValue(favorite));
    map.insert(kSelected, RecordReader::markValue(selected));
    map.insert(kEditing, RecordReader::markValue(editing));
    return map;
}

// Lists the names in the order readTile() and toJson() use. The list is built on the first call
// from the constants above, so no static initializer of another file may call this: the constants
// might not exist yet.
const QStringList& Tile::columns() {
    static const QStringList names{kId,       kCategory, kIndexNumber, kIconCode, kName,   kUsername,
                                   kPassword, kNotes,    kFavorite,    kSelected, kEditing};
    return names;
}
