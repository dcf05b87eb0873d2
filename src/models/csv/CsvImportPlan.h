#pragma once

#include "models/outcomes/Refusal.h"
#include "models/records/TileBatch.h"

#include <QList>
#include <QString>

#include <optional>

// What an import of a CSV file would do, worked out before anything changes: the tiles to add in
// file order (no id, indexNumber not yet set; kept encoded until they are written) and the records
// that are skipped, by reason; or why the file is refused (then nothing else is set).
struct CsvImportPlan {
    // The format's name as the dialog says it ("KeePassXC" …).
    QString formatName;
    TileBatch tiles;
    // Records with neither name, user name nor password.
    int empty = 0;
    // Records equal (name, user name and password) to a tile of the vault …
    int inVault = 0;
    // … or to an earlier record of the file.
    int repeated = 0;
    // Bitwarden items that are not logins (cards, identities, secure notes).
    int notLogins = 0;

    // Tiles holding a value longer than the editor's field for it (kept whole all the same).
    int longValues = 0;

    // Why the file is refused; nothing when it is read.
    std::optional<Refusal> refused = std::nullopt;

    int skipped() const { return empty + inVault + repeated + notLogins; }
};
