#pragma once

#include "models/csv/CsvImportPlan.h"
#include "models/records/Tile.h"

#include <QByteArray>
#include <QList>

// Reads a whole CSV export into an import plan: the text (CsvText), its records (CsvParser), the
// format named by the header row (CsvFormat), each record as a tile (CsvTileMapper), and the skipped
// records counted. A file it cannot read answers a plan that says why (`refused`) and holds nothing
// else.
class CsvImport {
public:
    CsvImport() = delete;

    // `existing` are the vault's tiles, for the duplicates check.
    static CsvImportPlan plan(const QByteArray& bytes, const QList<Tile>& existing);
};
