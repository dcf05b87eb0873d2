#include "models/vault/DB.h"

#include "models/csv/CsvImport.h"
#include "models/csv/CsvText.h"
#include "models/csv/CsvWriter.h"
#include "models/outcomes/Refusal.h"
#include "models/transfer/FileError.h"
#include "models/transfer/TransferFile.h"
#include "models/vault/DbSql.h"
#include "models/vault/DbWorker.h"
#include "models/vault/TileWrite.h"

#include <QFileInfo>

#include <optional>

// Import and export of CSV files. The file work and the parsing run on the database worker, so the
// window keeps drawing while a large file is read, and no statement interleaves with an append.

namespace {

// Where appended tiles start: after the highest indexNumber in use and after the count (the
// editor numbers a new tile count + 1).
constexpr const char* appendStart = "SELECT MAX(COALESCE(MAX(indexNumber), 0), COUNT(*)) + 1 FROM tiles";

} // namespace

QCoro::Task<DB::PlannedImport> DB::planCsvImport(QString path) {
    auto future = DbWorker::post<PlannedImport>([path = std::move(path)](DbConnection& c) {
        // Refused before reading: a large file of anything is not read into memory.
        const std::optional<QByteArray> bytes = TransferFile::readAtMost(path, CsvText::maximumBytes);
        if (!bytes)
            return PlannedImport{Refusal(Refusal::Reason::CsvTooLarge), {}};
        DbStatement statement = c.statement(DbSql::loadTiles);
        const QList<Tile> existing = statement.tiles();
        CsvImportPlan plan = CsvImport::plan(*bytes, existing);
        if (plan.refused)
            return PlannedImport{*plan.refused, {}};
        return PlannedImport{TransferOutcome::Done, std::move(plan)};
    });
    co_return co_await future;
}

QCoro::Task<void> DB::appendTiles(QList<Tile> tiles) {
    TileBatch batch;
    for (const Tile& tile : std::as_const(tiles))
        batch.append(tile);
    auto append = appendTiles(std::move(batch));
    co_await append;
}

QCoro::Task<void> DB::appendTiles(TileBatch tiles) {
    auto future = DbWorker::post<void>([tiles = std::move(tiles)](DbConnection& c) {
        c.exec(DbSql::beginImmediate);
        try {
            qint64 next = 1;
            {
                DbStatement start = c.statement(appendStart);
                if (start.step())
                    next = start.integer(0);
            }
            const TileWrite& append = TileWrite::append();
            DbStatement insert = c.statement(append.sql());
            for (qsizetype i = 0; i < tiles.size(); ++i) {
                TileBatch::Record record = tiles.record(i);
                record.indexNumber = next++;
                append.bind(insert, record);
                insert.run();
                insert.reset();
            }
            c.exec(DbSql::commit);
        } catch (...) {
            c.rollback();
            throw;
        }
    });
    co_await future;
}

QCoro::Task<void> DB::exportCsv(QString destination) {
    auto future = DbWorker::post<void>([destination = std::move(destination)](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::loadTiles);
        const QByteArray bytes = CsvWriter::write(statement.tiles());
        TransferFile::replaceWith(destination, bytes);
    });
    co_await future;
}
