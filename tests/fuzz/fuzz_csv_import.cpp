// The CSV import on any bytes, then the round trip: whatever an import would add, exported as CSV
// and imported again, gives the same tiles. A file the import refuses says so with a Refusal.
#include "FuzzCheck.h"
#include "models/csv/CsvImport.h"
#include "models/csv/CsvWriter.h"
#include "models/outcomes/Refusal.h"

namespace {

// Compares what a tile carries through CSV; id, indexNumber, selected and editing are left out. A
// missing category equals an empty one, so a tile that goes out with no category and returns with
// "" still counts as unchanged.
bool sameValues(const Tile& a, const Tile& b) {
    return a.category.value_or(QString()) == b.category.value_or(QString()) && a.name == b.name &&
           a.username == b.username && a.password == b.password && a.notes == b.notes &&
           a.favorite == b.favorite && a.iconCode == b.iconCode;
}

// Both tiles' values, escaped, for the report of a failed round trip (the fuzzer's own data).
void printBoth(const Tile& before, const Tile& after) {
    // Percent-encoding keeps line breaks and control characters in fuzzed text from splitting the
    // report line. A missing category shows as %3Cnull%3E, so it can be told from an empty one,
    // although sameValues treats them alike.
    const auto show = [](const char* what, const Tile& t) {
        std::fprintf(stderr,
                     "%s: category=%s name=%s username=%s password=%s notes=%s favorite=%d icon=%lld\n", what,
                     qPrintable(t.category.value_or(QStringLiteral("<null>")).toUtf8().toPercentEncoding()),
                     t.name.toUtf8().toPercentEncoding().constData(),
                     t.username.toUtf8().toPercentEncoding().constData(),
                     t.password.toUtf8().toPercentEncoding().constData(),
                     t.notes.toUtf8().toPercentEncoding().constData(), int(t.favorite),
                     static_cast<long long>(t.iconCode));
    };
    show("imported", before);
    show("exported and imported again", after);
}

// A valid pair is stepped over as one, so its low half is never judged alone: D83D DE00 passes,
// while DE00 by itself, or D83D as the last unit, returns false. Empty text passes.
bool wellFormed(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate() || text[i].isNull())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CsvImportPlan plan = CsvImport::plan(bytes, {});
    if (const std::optional<Refusal>& refusal = plan.refused) {
        using Reason = Refusal::Reason;
        // Broken quoting must also name a line above 0; the other reasons are accepted without
        // looking at the line.
        FUZZ_CHECK(refusal->reason == Reason::NotCsv || refusal->reason == Reason::CsvTooLarge ||
                       refusal->reason == Reason::CsvNotUtf8 || refusal->reason == Reason::CsvUnknownHeader ||
                       (refusal->reason == Reason::CsvBrokenQuoting && refusal->line > 0),
                   "a refusal gives a CSV file's reason");
        FUZZ_CHECK(plan.tiles.isEmpty(), "a refused file plans nothing");
        // A proper refusal is a valid outcome, and there are no tiles to take through the round
        // trip.
        return 0;
    }
    for (const Tile& tile : plan.tiles) {
        FUZZ_CHECK(!tile.id && tile.indexNumber == 0, "planned tiles are not stored yet");
        FUZZ_CHECK(!tile.selected && !tile.editing, "planned tiles carry no marks");
        for (const QString* text : {&tile.name, &tile.username, &tile.password, &tile.notes})
            FUZZ_CHECK(wellFormed(*text), "every text is whole UTF-16 without NUL");
        FUZZ_CHECK(!tile.category || wellFormed(*tile.category), "the category is whole UTF-16");
    }
    // What was planned is what the duplicates check left: the same file against the planned tiles
    // as the vault adds nothing.
    const CsvImportPlan again = CsvImport::plan(bytes, plan.tiles);
    FUZZ_CHECK(again.tiles.isEmpty(), "planned tiles are found in a vault holding them");

    if (plan.tiles.isEmpty())
        return 0;
    const QByteArray exported = CsvWriter::write(plan.tiles);
    // Planned against an empty vault: passing plan.tiles here would make the import drop the tiles
    // as duplicates, as the check above demands.
    const CsvImportPlan back = CsvImport::plan(exported, {});
    // FUZZ_CHECK aborts with just its fixed text, so the reason and line are printed first.
    if (back.refused) {
        std::fprintf(stderr, "refused: reason %d, line %lld\n", int(back.refused->reason),
                     static_cast<long long>(back.refused->line));
        FUZZ_CHECK(false, "an export is read back");
    }
    FUZZ_CHECK(back.formatName == QLatin1String("Bitwarden"), "an export reads as Bitwarden's");
    // Must come before the loop, which uses plan.tiles' indexes on back.tiles; comparing by index
    // also requires the order to survive.
    FUZZ_CHECK(back.tiles.size() == plan.tiles.size(), "every exported tile comes back");
    for (qsizetype i = 0; i < plan.tiles.size(); ++i) {
        if (!sameValues(back.tiles[i], plan.tiles[i]))
            printBoth(plan.tiles[i], back.tiles[i]);
        FUZZ_CHECK(sameValues(back.tiles[i], plan.tiles[i]), "an exported tile comes back unchanged");
    }
    return 0;
}
