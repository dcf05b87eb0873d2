/*
 * Deletes tiles while handing their rows back to the caller, and later inserts such rows again.
 * The three deletions share one helper that reads and removes within a single transaction, so what
 * is returned matches what was deleted. The rows live only in memory, in the returned object,
 * which restoring takes as its input. Each direction either commits as a whole or is rolled back
 * and throws.
 */
#include "models/vault/DB.h"
#include "models/vault/DbSql.h"
#include "models/vault/DbWorker.h"

// Deletions that keep what they removed, and the way back.

namespace {

// Reads the rows `read` answers and runs `remove`, in one transaction; `bindId` >= 0 binds that id
// to both statements' first parameter.
RemovedTiles::Ptr takeRows(DbConnection& c, const char* read, const char* remove, qint64 bindId) {
    auto removed = std::make_shared<RemovedTiles>();
    // The write lock is taken before the read, so no other program can add or change a row between
    // reading and deleting.
    c.exec(DbSql::beginImmediate);
    try {
        {
            DbStatement rows = c.statement(read);
            if (bindId >= 0)
                rows.bind(1, bindId);
            while (rows.step()) {
                RemovedTiles::Row row;
                // Values are kept by column position, so `read` must select the columns in
                // TileColumns order; restoring binds them by the same positions.
                for (int column = 0; column < TileColumns::Count; ++column)
                    row[std::size_t(column)] = rows.stored(column);
                removed->append(std::move(row));
            }
        }
        {
            DbStatement deleting = c.statement(remove);
            if (bindId >= 0)
                deleting.bind(1, bindId);
            deleting.run();
        }
        c.exec(DbSql::commit);
    } catch (...) {
        // The collected rows are dropped with the exception: the caller never holds rows that are
        // still in the table.
        c.rollback();
        throw;
    }
    return removed;
}

} // namespace

QCoro::Task<RemovedTiles::Ptr> DB::takeSelectedTiles() {
    auto future = DbWorker::post<RemovedTiles::Ptr>(
        [](DbConnection& c) { return takeRows(c, DbSql::readSelectedRows, DbSql::deleteSelectedTiles, -1); });
    co_return co_await future;
}

QCoro::Task<RemovedTiles::Ptr> DB::takeTileWithID(qint64 id) {
    auto future = DbWorker::post<RemovedTiles::Ptr>(
        [id](DbConnection& c) { return takeRows(c, DbSql::readRowWithID, DbSql::deleteTilesWithID, id); });
    co_return co_await future;
}

QCoro::Task<RemovedTiles::Ptr> DB::takeAllTiles() {
    auto future = DbWorker::post<RemovedTiles::Ptr>([](DbConnection& c) {
        RemovedTiles::Ptr removed = takeRows(c, DbSql::readAllRows, DbSql::deleteAccounts, -1);
        // Reached only once the deletion is committed, since a failure in takeRows throws past it.
        removed->setAll(true);
        return removed;
    });
    co_return co_await future;
}

QCoro::Task<RestoreResult> DB::restoreTiles(RemovedTiles::Ptr tiles) {
    auto future = DbWorker::post<RestoreResult>([tiles = std::move(tiles)](DbConnection& c) {
        RestoreResult result;
        if (!tiles)
            return result;
        const StoredValue cleared{StoredValue::Kind::Integer, 0, 0, {}};
        c.exec(DbSql::beginImmediate);
        try {
            for (const RemovedTiles::Row& row : tiles->rows()) {
                // Looked up per row inside the transaction, so an id inserted earlier in this loop
                // counts as taken too.
                bool taken = false;
                {
                    DbStatement probe = c.statement(DbSql::tileIdTaken);
                    probe.bind(1, row[TileColumns::Id]);
                    taken = probe.step();
                }
                DbStatement insert = c.statement(DbSql::restoreRow);
                for (int column = 0; column < TileColumns::Count; ++column) {
                    // A row taken while selected or being edited comes back with both marks at 0,
                    // whatever was stored.
                    const bool mark = column == TileColumns::Selected || column == TileColumns::Editing;
                    if (column == TileColumns::Id && taken)
                        insert.bindNull(column + 1); // a new id, after every one in use
                    else
                        insert.bind(column + 1, mark ? cleared : row[std::size_t(column)]);
                }
                insert.run();
                // Restoring three rows of which one id is taken adds 3 here and 1 to newIds.
                ++result.restored;
                if (taken)
                    ++result.newIds;
            }
            c.exec(DbSql::commit);
        } catch (...) {
            c.rollback();
            throw;
        }
        return result;
    });
    co_return co_await future;
}
