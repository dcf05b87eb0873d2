/*
 * Turns the bytes of a CSV export into a plan of the tiles to add; the existing tiles are only
 * read. The text is decoded and split, the first record picks the format, and each later record
 * ends either as a tile or in one of the plan's counters. A refusal is thrown, so the caller gets
 * a whole plan or none.
 */
#include "models/CsvImport.h"

#include "models/CsvError.h"
#include "models/CsvFormat.h"
#include "models/CsvParser.h"
#include "models/CsvText.h"
#include "models/CsvTileMapper.h"

#include <QSet>

namespace {

// What makes two accounts the same: name, user name and password.
QString identity(const Tile& tile) {
    // The NUL keeps the parts apart: without it, name "ab" with user "c" would equal name "a" with
    // user "bc".
    return tile.name + QChar(0) + tile.username + QChar(0) + tile.password;
}

QString unknownHeader() {
    return QStringLiteral("Tessely does not know the columns of this CSV file: its first row must name at "
                          "least a password column and a name, user name or web address column. Nothing was "
                          "added.");
}

} // namespace

CsvImportPlan CsvImport::plan(const QByteArray& bytes, const QList<Tile>& existing) {
    const QString text = CsvText::decode(bytes);
    const QList<QStringList> records = CsvParser::parse(text);
    if (records.isEmpty())
        throw CsvError(CsvError::notCsv());
    const std::optional<CsvFormat> format = CsvFormat::recognise(records.first());
    if (!format)
        throw CsvError(unknownHeader());

    CsvImportPlan plan;
    plan.formatName = format->name();
    QSet<QString> inVault;
    inVault.reserve(existing.size());
    for (const Tile& tile : existing)
        inVault.insert(identity(tile));
    QSet<QString> seen;
    seen.reserve(records.size());
    plan.tiles.reserve(records.size() - 1);
    for (qsizetype i = 1; i < records.size(); ++i) {
        Tile tile;
        switch (CsvTileMapper::map(*format, records[i], tile)) {
        case CsvTileMapper::Empty:
            ++plan.empty;
            continue;
        case CsvTileMapper::NotLogin:
            ++plan.notLogins;
            continue;
        case CsvTileMapper::Mapped:
            break;
        }
        const QString id = identity(tile);
        // The vault is asked first, so a row that is already there and occurs twice in the file
        // counts twice as inVault and not as repeated.
        if (inVault.contains(id)) {
            ++plan.inVault;
            continue;
        }
        if (seen.contains(id)) {
            ++plan.repeated;
            continue;
        }
        seen.insert(id);
        plan.tiles << tile;
    }
    return plan;
}
