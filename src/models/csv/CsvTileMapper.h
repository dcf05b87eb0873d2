#pragma once

#include "models/csv/CsvFormat.h"
#include "models/records/Tile.h"

#include <QStringList>

// One record of a recognised CSV export as a tile: category from the group or folder (upper case,
// as the editor stores a typed one; a KeePassXC group path gives its last part, the root group
// none), name from the title (the web address's host when empty), user name, password, notes
// followed by any other values the record holds (nothing it held is dropped silently) and last the
// "URL: …" and "TOTP: …" lines (where an export takes them from and a re-import puts them), favorite, and an
// icon fitting the name or category. Values are taken whole: no field limit applies. A missing field (a short
// record) is empty.
class CsvTileMapper {
public:
    CsvTileMapper() = delete;

    enum Outcome { Mapped, Empty, NotLogin };

    // Fills `tile` (id unset, indexNumber 0) when the record maps; Empty for a record with neither
    // name, user name nor password; NotLogin for a Bitwarden item of another type.
    static Outcome map(const CsvFormat& format, const QStringList& record, Tile& tile);
    // The host of a web address, also one written without a scheme ("example.org/login").
    static QString hostOf(const QString& url);
};
