#include "models/csv/CsvImport.h"

#include "models/csv/CsvFormat.h"
#include "models/csv/CsvParser.h"
#include "models/csv/CsvText.h"
#include "models/csv/CsvTileMapper.h"
#include "models/outcomes/Refusal.h"
#include "models/records/TileIdentitySet.h"

#include <QSet>

CsvImportPlan CsvImport::plan(const QByteArray& bytes, const QList<Tile>& existing) {
    const auto refused = [](Refusal refusal) {
        CsvImportPlan plan;
        plan.refused = std::move(refusal);
        return plan;
    };
    // UTF-8 is read straight from the file's bytes; only UTF-16 is decoded first.
    std::optional<QByteArrayView> utf8;
    if (std::optional<Refusal> refusal = CsvText::utf8(bytes, utf8))
        return refused(std::move(*refusal));
    QString text;
    if (!utf8) {
        if (std::optional<Refusal> refusal = CsvText::decode(bytes, text))
            return refused(std::move(*refusal));
    }

    CsvImportPlan plan;
    // What the file's size tells of the records: each takes about its line and a few bytes more.
    const qsizetype lines = utf8 ? utf8->count('\n') + 1 : text.count(QLatin1Char('\n')) + 1;
    plan.tiles.reserve(lines, (utf8 ? utf8->size() : text.size()) + lines * 16 + 4096);

    QSet<QByteArray> inVault;
    inVault.reserve(existing.size());
    for (const Tile& tile : existing)
        inVault.insert(TileBatch::identityOf(tile));
    TileIdentitySet seen(plan.tiles, lines);

    qsizetype records = 0;
    std::optional<CsvFormat> format;
    auto take = [&](QStringList& record) {
        if (records++ == 0) {
            format = CsvFormat::recognise(record);
            return;
        }
        // An unknown header refuses the file, once the whole text is known to be readable.
        if (!format)
            return;
        Tile tile;
        const CsvTileMapper::Outcome outcome = CsvTileMapper::map(*format, record, tile);
        // The fields the tile does not share go now, before it is encoded.
        record.clear();
        switch (outcome) {
        case CsvTileMapper::Empty:
            ++plan.empty;
            return;
        case CsvTileMapper::NotLogin:
            ++plan.notLogins;
            return;
        case CsvTileMapper::Mapped:
            break;
        }
        const qsizetype added = plan.tiles.size();
        plan.tiles.append(tile);
        // The batch's own bytes are looked up, never copied.
        const QByteArrayView identity = plan.tiles.identity(added);
        if (!inVault.isEmpty() &&
            inVault.contains(QByteArray::fromRawData(identity.data(), identity.size()))) {
            ++plan.inVault;
            plan.tiles.resize(added);
        } else if (!seen.addIfNew(added)) {
            ++plan.repeated;
            plan.tiles.resize(added);
        }
    };
    std::optional<Refusal> refusal = utf8 ? CsvParser::parse(*utf8, CsvParser::detectSeparator(*utf8), take)
                                          : CsvParser::parse(text, CsvParser::detectSeparator(text), take);
    if (refusal)
        return refused(std::move(*refusal));
    if (records == 0)
        return refused(Refusal(Refusal::Reason::NotCsv));
    if (!format)
        return refused(Refusal(Refusal::Reason::CsvUnknownHeader));
    plan.formatName = format->name();
    return plan;
}
