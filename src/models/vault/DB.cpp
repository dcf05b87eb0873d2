/*
 * Reads and changes the vault's tiles and its owner through fixed SQL texts with bound values.
 * Parameters are moved or copied into the job, so the worker never reaches into the waiting
 * coroutine for them. Tile writes share one job builder, and the card reads drop the passwords
 * before their result leaves the worker. Deleting the database and removing leftovers are posted
 * without opening the vault first, since they work on files rather than rows.
 */
#include "models/vault/DB.h"

#include "models/transfer/VaultFile.h"
#include "models/vault/DbError.h"
#include "models/vault/DbSql.h"
#include "models/vault/DbWorker.h"
#include "models/vault/SqliteHandle.h"
#include "models/vault/TileWrite.h"
#include "platform/services/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

// Every operation posts one job to the database worker, which hands it the open connection
// (initDb's step); the job runs its statement. Awaiting the job resumes here on the calling
// thread, from its event loop, with the job's exception re-thrown when it failed.

namespace {

// The size of the last full read: the next one is usually about as long, so its list is reserved
// at once instead of growing. Touched only on the database worker thread.
qsizetype g_lastTileCount = 0;

// For statements with nothing to bind and no rows to read.
void runFixed(DbConnection& connection, const char* sql) {
    connection.statement(sql).run();
}

// The job of one tile write: `write`'s statement with the tile's values bound. The writes are
// statics of TileWrite, so the job may hold a reference to one.
auto writing(const TileWrite& write, Tile tile) {
    // The tile is owned by the lambda, so it is still there when the worker gets to the job, after
    // createTile or its siblings have handed it over.
    return [&write, tile = std::move(tile)](DbConnection& c) {
        DbStatement statement = c.statement(write.sql());
        write.bind(statement, tile);
        statement.run();
    };
}

} // namespace

QString DB::databasePath() {
    return QDir(Services::dataLocation().databasesDirectory()).filePath(QStringLiteral("database.db"));
}

void DB::shutdown() {
    DbWorker::stop();
}

QCoro::Task<QString> DB::initDb() {
    // The job asks only for the path; the opening happens before it runs, so a vault that can't be
    // opened shows up as an exception at the await below.
    auto future = DbWorker::post<QString>([](DbConnection& c) { return c.path(); });
    co_return co_await future;
}

QCoro::Task<QList<User>> DB::loadUser() {
    auto future = DbWorker::post<QList<User>>([](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::loadUser);
        QList<User> users;
        // A table without rows gives an empty list, not an error.
        while (statement.step())
            users.append(User::fromRow(statement.row()));
        return users;
    });
    co_return co_await future;
}

QCoro::Task<void> DB::createUser(User user) {
    auto future = DbWorker::post<void>([user = std::move(user)](DbConnection& c) {
        // The bind positions must follow the parameter order in the SQL text: 1 is the name, 2 the
        // password.
        c.statement(DbSql::createUser).bind(1, user.username).bind(2, user.password).run();
    });
    co_await future;
}

QCoro::Task<void> DB::registerOwner(User user) {
    auto future = DbWorker::post<void>([user = std::move(user)](DbConnection& c) {
        c.statement(DbSql::registerOwner).bind(1, user.username).bind(2, user.password).run();
    });
    co_await future;
}

QCoro::Task<void> DB::changeName(QString name) {
    auto future = DbWorker::post<void>(
        [name = std::move(name)](DbConnection& c) { c.statement(DbSql::changeName).bind(1, name).run(); });
    co_await future;
}

QCoro::Task<QList<Tile>> DB::loadTiles() {
    auto future = DbWorker::post<QList<Tile>>([](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::loadTiles);
        // Reserves an eighth more than last time: after a read of 800 tiles it asks for 900, so
        // 100 new ones fit without growing the list. The first read asks for 0. loadCards shares
        // this figure, as it runs the same statement.
        QList<Tile> tiles = statement.tiles(g_lastTileCount + g_lastTileCount / 8);
        g_lastTileCount = tiles.size();
        return tiles;
    });
    co_return co_await future;
}

QCoro::Task<QList<Tile>> DB::loadFilteredTiles(QString category) {
    auto future = DbWorker::post<QList<Tile>>([category = std::move(category)](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::loadFilteredTiles);
        // Bound rather than pasted into the SQL, so quotes in a category name stay plain text.
        statement.bind(1, category);
        return statement.tiles();
    });
    co_return co_await future;
}

namespace {
// The list is moved in and changed in place, so no second list with passwords is made. It must be
// called inside the job, before the result crosses to the calling thread.
QList<Tile> withoutPasswords(QList<Tile> tiles) {
    for (Tile& tile : tiles)
        tile.password = QString();
    return tiles;
}
} // namespace

QCoro::Task<QList<Tile>> DB::loadCards() {
    auto future = DbWorker::post<QList<Tile>>([](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::loadTiles);
        QList<Tile> tiles = statement.tiles(g_lastTileCount + g_lastTileCount / 8);
        // Noted before the move in the next line, after which the size of `tiles` can't be relied
        // on.
        g_lastTileCount = tiles.size();
        return withoutPasswords(std::move(tiles));
    });
    co_return co_await future;
}

QCoro::Task<QList<Tile>> DB::loadFirstCards(int count) {
    auto future = DbWorker::post<QList<Tile>>([count](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::loadFirstTiles);
        statement.bind(1, qint64(count));
        // The count serves as the statement's bound value and as the size to reserve.
        // g_lastTileCount is left alone, since a partial read would make the next full one reserve
        // too little.
        return withoutPasswords(statement.tiles(count));
    });
    co_return co_await future;
}

QCoro::Task<QList<Tile>> DB::loadFilteredCards(QString category) {
    auto future = DbWorker::post<QList<Tile>>([category = std::move(category)](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::loadFilteredTiles);
        statement.bind(1, category);
        return withoutPasswords(statement.tiles());
    });
    co_return co_await future;
}

QCoro::Task<QList<Tile>> DB::loadUncategorizedCards() {
    auto future = DbWorker::post<QList<Tile>>([](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::loadUncategorizedTiles);
        return withoutPasswords(statement.tiles());
    });
    co_return co_await future;
}

QCoro::Task<QString> DB::loadPassword(qint64 id) {
    auto future = DbWorker::post<QString>([id](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::loadTileById);
        statement.bind(1, id);
        const QList<Tile> tiles = statement.tiles();
        // The tile may have been deleted since its card was loaded, and first() must not be called
        // on an empty list.
        return tiles.isEmpty() ? QString() : tiles.first().password;
    });
    co_return co_await future;
}

QCoro::Task<qint64> DB::getTilesLength() {
    auto future = DbWorker::post<qint64>([](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::getTilesLength);
        // Without a row the answer is 0.
        return statement.step() ? statement.integer(0) : qint64(0);
    });
    co_return co_await future;
}

QCoro::Task<void> DB::releaseMemory() {
    auto future = DbWorker::postBesideLock<void>([](DbConnection& c) { c.releaseMemory(); });
    co_await future;
}

QCoro::Task<Tile> DB::returnEditingTile() {
    auto future = DbWorker::post<Tile>([](DbConnection& c) {
        DbStatement statement = c.statement(DbSql::returnEditingTile);
        const QList<Tile> tiles = statement.tiles();
        // Checked before first(), which needs a non-empty list. The exception thrown here on the
        // worker reaches the caller at its await. Should several rows come back, the first one is
        // answered.
        if (tiles.isEmpty())
            throw std::out_of_range("no tile carries the editing mark");
        return tiles.first();
    });
    co_return co_await future;
}

QCoro::Task<void> DB::createTile(Tile tile) {
    auto future = DbWorker::post<void>(writing(TileWrite::create(), std::move(tile)));
    co_await future;
}

QCoro::Task<void> DB::editTile(Tile tile) {
    auto future = DbWorker::post<void>(writing(TileWrite::edit(), std::move(tile)));
    co_await future;
}

QCoro::Task<void> DB::updateTiles(Tile tile) {
    // A tile without id binds NULL, which matches no row.
    auto future = DbWorker::post<void>(writing(TileWrite::update(), std::move(tile)));
    co_await future;
}

QCoro::Task<void> DB::updateTileMarks(Tile tile) {
    auto future = DbWorker::post<void>(writing(TileWrite::marks(), std::move(tile)));
    co_await future;
}

QCoro::Task<void> DB::storeOrder(QList<qint64> ids) {
    auto future = DbWorker::post<void>([ids = std::move(ids)](DbConnection& c) {
        // Begun outside the try: if the transaction can't start, there is nothing to roll back.
        c.exec(DbSql::beginImmediate);
        try {
            DbStatement statement = c.statement(DbSql::storeOrder);
            // The position in the list becomes the stored index: for ids 7, 3, 9, tile 7 gets 0,
            // tile 3 gets 1 and tile 9 gets 2. An empty list commits without changing a row.
            for (qsizetype i = 0; i < ids.size(); ++i) {
                statement.bind(1, qint64(i)).bind(2, ids.at(i)).run();
                // The one prepared statement serves all ids, and SQLite refuses new values on a
                // statement that has run and not been reset.
                statement.reset();
            }
            // Inside the try, so that a failed commit is rolled back as well.
            c.exec(DbSql::commit);
        } catch (...) {
            // Later jobs use the same connection; without the rollback they would run inside this
            // unfinished transaction. The error is then passed on to the caller.
            c.rollback();
            throw;
        }
    });
    co_await future;
}

QCoro::Task<void> DB::doneEditingTile() {
    auto future = DbWorker::post<void>([](DbConnection& c) { runFixed(c, DbSql::doneEditingTile); });
    co_await future;
}

QCoro::Task<void> DB::unselectTiles() {
    auto future = DbWorker::post<void>([](DbConnection& c) { runFixed(c, DbSql::unselectTiles); });
    co_await future;
}

QCoro::Task<void> DB::deleteSelectedTiles() {
    auto future = DbWorker::post<void>([](DbConnection& c) { runFixed(c, DbSql::deleteSelectedTiles); });
    co_await future;
}

QCoro::Task<void> DB::deleteTilesWithID(qint64 id) {
    auto future = DbWorker::post<void>(
        [id](DbConnection& c) { c.statement(DbSql::deleteTilesWithID).bind(1, id).run(); });
    co_await future;
}

QCoro::Task<void> DB::deleteAccounts() {
    auto future = DbWorker::post<void>([](DbConnection& c) { runFixed(c, DbSql::deleteAccounts); });
    co_await future;
}

QCoro::Task<void> DB::deleteDatabase() {
    auto future = DbWorker::postWithoutOpening<void>([](DbConnection& c) {
        // A reset must also work on a vault that no longer opens (damaged, or not SQLite at all): a
        // failed open only means there is no connection to close before the file goes.
        QString path = databasePath();
        // The open serves only to learn the path the connection settles on; when it fails, the
        // path from databasePath stands. An exception other than DbError ends the job here, before
        // anything is deleted.
        try {
            path = c.open(path);
        } catch (const DbError&) {
        }
        // Closed before the files go: the engine must not hold or write them any more, and some
        // systems refuse to delete an open file.
        c.close();
        // What the engine left beside the file would otherwise be played into the next, new one.
        for (const QString& side : SqliteHandle::sideFilesOf(path))
            QFile::remove(side);
        // A failure here throws, while a side file that couldn't be removed is passed over. The
        // side files are already gone by then.
        VaultFile::remove(path);
        // Asks for the removed names to reach the disk, so that the deleted vault doesn't reappear
        // after a power loss.
        VaultFile::syncDirectory(QFileInfo(path).path());
    });
    co_await future;
}

QCoro::Task<int> DB::removeLeftovers() {
    // The vault's folder is also the ledger's folder, so this reads the same list that
    // createTemporaryBeside writes.
    auto future = DbWorker::postWithoutOpening<int>(
        [](DbConnection&) { return VaultFile::removeLeftovers(QFileInfo(databasePath()).path()); });
    co_return co_await future;
}
