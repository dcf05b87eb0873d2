/*
 * Runs two vault jobs on the database worker: one feeds the stored master password and every tile
 * to a health check and returns its report, the other moves the editing mark to one tile. The
 * check wipes its own copy of each password as soon as that has been handed over.
 */
#include "models/vault/DB.h"

#include "domain/health/PasswordHealth.h"
#include "models/records/User.h"
#include "models/vault/DbSql.h"
#include "models/vault/DbWorker.h"

#include <cstring>

namespace {

// Touches only rows that are marked or about to be: with tile 3 marked and id 7 given, row 3 gets
// 0 and row 7 gets 1. An id no row has just clears the mark.
constexpr const char* markEditing = "UPDATE tiles SET editing = (id = ?) WHERE editing == 1 OR id = ?";

// Clears a password's characters before its memory is given back.
void wipe(QString& text) {
    if (text.isEmpty())
        return;
    // Only an unshared text is wiped in place; a shared one is still someone else's.
    if (text.isDetached())
        std::memset(static_cast<void*>(text.data()), 0, size_t(text.size()) * sizeof(QChar));
    text.clear();
}

} // namespace

QCoro::Task<HealthReport> DB::checkPasswordHealth() {
    auto future = DbWorker::post<HealthReport>([](DbConnection& c) {
        PasswordHealth health;
        {
            DbStatement owner = c.statement(DbSql::loadUser);
            if (owner.step()) {
                User user = User::fromRow(owner.row());
                health.setMasterPassword(user.password);
                wipe(user.password);
            }
        }
        DbStatement statement = c.statement(DbSql::loadTiles);
        QList<Tile> tiles = statement.tiles();
        for (Tile& tile : tiles) {
            health.addTile(tile.id.value_or(0), tile.name, tile.username, tile.iconCode, tile.password);
            wipe(tile.password);
        }
        return health.report();
    });
    co_return co_await future;
}

QCoro::Task<void> DB::markEditingTile(qint64 id) {
    auto future = DbWorker::post<void>(
        [id](DbConnection& c) { c.statement(markEditing).bind(1, id).bind(2, id).run(); });
    co_await future;
}
