// The vault import's check on any file: it answers a Refusal, or it accepts a file whose
// every tile and owner row the app reads (the readers the screens use) without an error.
#include "FuzzCheck.h"
#include "models/outcomes/Refusal.h"
#include "models/records/RecordError.h"
#include "models/records/RowMap.h"
#include "models/records/User.h"
#include "models/vault/DbSql.h"
#include "models/vault/TileRowReader.h"
#include "models/vaultcheck/VaultCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

namespace {

// Reads every row of `sql` with the app's reader; answers false on any error.
bool readsWhole(sqlite3* db, const char* sql, bool tiles) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);
    auto names = std::make_shared<QStringList>();
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
        names->append(QString::fromUtf8(sqlite3_column_name(statement, c)));
    const TileRowReader reader(statement);
    int rc = SQLITE_ROW;
    try {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (tiles)
                reader.read();
            else
                User::fromRow(RowMap(names, statement));
        }
    } catch (const RecordError&) {
        return false;
    }
    return rc == SQLITE_DONE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chosen.db"));
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    if (const std::optional<Refusal> refusal = VaultCheck::verify(path)) {
        using Reason = Refusal::Reason;
        FUZZ_CHECK(refusal->reason == Reason::NotVault || refusal->reason == Reason::NewerVault ||
                       refusal->reason == Reason::HalfWrittenVault,
                   "a refusal gives a vault file's reason");
        FUZZ_CHECK(!QFile::exists(path + QStringLiteral("-shm")), "the check leaves no file beside it");
        return 0;
    }
    // Accepted: the app reads it as the screens do.
    sqlite3* db = nullptr;
    FUZZ_CHECK(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
                   SQLITE_OK,
               "an accepted file opens");
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(db, sqlite3_close_v2);
    FUZZ_CHECK(readsWhole(db, DbSql::loadTiles, true), "every tile of an accepted vault reads");
    FUZZ_CHECK(readsWhole(db, DbSql::loadUser, false), "the owner of an accepted vault reads");
    return 0;
}
