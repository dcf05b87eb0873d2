/*
 * Maps entries to tiles with tileOf(), then lets plan() sort them into new tiles and three counts
 * of skipped ones. Two tiles are the same when name, user name and password agree; notes, category
 * and the favourite mark play no part.
 */
#include "models/kdbx/KdbxImport.h"

#include "domain/icons/IconKeywords.h"
#include "models/csv/CsvTileMapper.h"

#include <QSet>

namespace {

// The zero characters keep the parts apart: without them "ab" + "c" and "a" + "bc" would be equal.
QString identity(const Tile& tile) {
    return tile.name + QChar(0) + tile.username + QChar(0) + tile.password;
}

} // namespace

Tile KdbxImport::tileOf(const KdbxEntry& entry) {
    QStringList notes;
    if (!entry.notes.isEmpty())
        notes << entry.notes;
    // The two-argument arg() fills both places in one pass, so a "%2" inside a field's name stays
    // as it is.
    for (const auto& [name, value] : entry.fields)
        if (!value.isEmpty())
            notes << QStringLiteral("%1: %2").arg(name, value);
    if (!entry.url.isEmpty())
        notes << QStringLiteral("URL: ") + entry.url;
    if (!entry.otp.isEmpty())
        notes << QStringLiteral("TOTP: ") + entry.otp;
    Tile tile;
    tile.category = entry.group.trimmed().toUpper();
    tile.name = entry.title.isEmpty() ? CsvTileMapper::hostOf(entry.url) : entry.title;
    tile.username = entry.username;
    tile.password = entry.password;
    tile.notes = notes.join(QLatin1Char('\n'));
    for (const QString& tag : entry.tags)
        tile.favorite = tile.favorite || tag.compare(QLatin1String("favorite"), Qt::CaseInsensitive) == 0;
    tile.iconCode = IconKeywords::iconFor(tile.name, *tile.category);
    return tile;
}

CsvImportPlan KdbxImport::plan(const QList<KdbxEntry>& entries, const QList<Tile>& existing) {
    CsvImportPlan plan;
    plan.formatName = formatName();
    QSet<QString> inVault;
    inVault.reserve(existing.size());
    for (const Tile& tile : existing)
        inVault.insert(identity(tile));
    QSet<QString> seen;
    for (const KdbxEntry& entry : entries) {
        if (entry.title.isEmpty() && entry.username.isEmpty() && entry.password.isEmpty()) {
            ++plan.empty;
            continue;
        }
        Tile tile = tileOf(entry);
        const QString id = identity(tile);
        // Compared after tileOf(), so a name taken from the URL counts. The vault is asked first:
        // an entry it already holds that occurs twice adds 2 to inVault and nothing to repeated.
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
