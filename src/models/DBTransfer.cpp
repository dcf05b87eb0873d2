#include "DB.h"

#include "DbError.h"
#include "DbWorker.h"
#include "ExportCancelled.h"
#include "ExportName.h"
#include "ImportError.h"
#include "Platform.h"
#include "Services.h"
#include "VaultCheck.h"
#include "VaultFile.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

// Export and import of the whole vault file. The file work runs on the database worker, between
// two operations, so no statement can interleave with a snapshot or a replacement.

namespace {

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

[[noreturn]] void engineFailure(sqlite3* db, int rc) {
    throw DbError(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), db ? sqlite3_extended_errcode(db) : rc);
}

// Copies every page of the vault as committed into the (empty) file `target` with the engine's
// backup, which keeps the schema, the rows and the user version.
void backupInto(const QString& vault, const QString& target) {
    Handle source;
    int rc = sqlite3_open_v2(QFile::encodeName(vault).constData(), &source.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        engineFailure(source.db, rc);
    sqlite3_busy_timeout(source.db, DbConnection::busyTimeout());
    Handle copy;
    rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &copy.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        engineFailure(copy.db, rc);
    sqlite3_busy_timeout(copy.db, DbConnection::busyTimeout());
    // The copy is a new private file that is discarded on failure: no journal beside it.
    if (sqlite3_exec(copy.db, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
        engineFailure(copy.db, SQLITE_ERROR);
    sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", source.db, "main");
    if (!backup)
        engineFailure(copy.db, SQLITE_ERROR);
    // A step that ends early (the source locked beyond the timeout, a full disk) is a failure even
    // when finishing reports nothing more.
    const int stepped = sqlite3_backup_step(backup, -1);
    rc = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        engineFailure(nullptr, stepped);
    if (rc != SQLITE_OK)
        engineFailure(copy.db, rc);
}

// Writes the snapshot under a temporary name beside `destination`, flushes it and renames it into
// place: the destination never holds a partial file.
void snapshot(const QString& vault, const QString& destination) {
    const QString temporary = VaultFile::createTemporaryBeside(destination);
    try {
        backupInto(vault, temporary);
        VaultFile::sync(temporary);
        VaultFile::replace(temporary, destination);
    } catch (...) {
        VaultFile::discard(temporary);
        VaultFile::discard(temporary + QStringLiteral("-journal"));
        throw;
    }
}

// Copies the chosen file beside the vault, checks that copy and renames it over the vault. The old
// vault is never deleted first: any failure leaves it as it was. The connection is closed by then.
void installVault(const QString& source, const QString& vault) {
    // Only a file that starts like a database is copied at all: a large file of anything else is
    // refused after reading 100 bytes.
    VaultCheck::checkHeader(source);
    VaultFile::makeDirectory(QFileInfo(vault).absolutePath());
    const QString temporary = VaultFile::copyBeside(source, vault);
    try {
        VaultCheck::verify(temporary);
        VaultFile::replace(temporary, vault);
    } catch (...) {
        VaultFile::discard(temporary);
        throw;
    }
    // Leftovers of the old file beside the vault would be played into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        VaultFile::discard(vault + QLatin1String(suffix));
}

// The phone's storage-permission flow: up to three requests; the settings page is opened on a
// denial at the second request or a permanent denial at the third. Answers whether granted.
QCoro::Task<bool> storagePermitted() {
    using Status = StoragePermission::Status;
    StoragePermission& permission = Services::storagePermission();
    auto first = permission.request();
    if (co_await first == Status::Granted)
        co_return true;
    auto second = permission.request();
    if (co_await second == Status::Denied) {
        permission.openAppSettings();
        co_return false;
    }
    auto third = permission.request();
    if (co_await third == Status::PermanentlyDenied)
        permission.openAppSettings();
    co_return false;
}

} // namespace

QCoro::Task<bool> DB::exportDatabase() {
    auto init = initDB();
    co_await init;

    QString destination;
    if (Platform::isPhone()) {
        destination = Services::downloadsFolder() + ExportName::now() + QStringLiteral(".db");
        auto permitted = storagePermitted();
        if (!co_await permitted)
            co_return false;
    } else if (Platform::isDesktop()) {
        auto dialog = Services::fileChooser().saveFile(QStringLiteral("Export Database"), ExportName::now());
        const std::optional<QString> chosen = co_await dialog;
        if (!chosen)
            throw ExportCancelled();
        // ".db" is always appended, also to a name that already ends with it.
        destination = *chosen + QStringLiteral(".db");
    } else {
        co_return false;
    }

    auto copy = DbWorker::post<void>([destination](DbConnection& c) {
        const QString vault = c.open(databasePath());
        snapshot(vault, destination);
    });
    co_await copy;
    co_return true;
}

QCoro::Task<bool> DB::importDatabase() {
    // No connection to the current file is needed: a vault that no longer opens (damaged, not a
    // database, locked) can still be replaced by a backup.
    auto closing = DbWorker::post<QString>([](DbConnection& c) {
        c.close();
        return databasePath();
    });
    const QString vault = co_await closing;

    std::optional<QString> chosen;
    if (Platform::isPhone()) {
        auto permitted = storagePermitted();
        if (!co_await permitted)
            co_return false;
        auto dialog = Services::fileChooser().pickFile(QStringLiteral("Import Database"), QStringList());
        chosen = co_await dialog;
    } else if (Platform::isDesktop()) {
        auto dialog =
            Services::fileChooser().pickFile(QStringLiteral("Import Database"), {QStringLiteral("db")});
        chosen = co_await dialog;
    } else {
        co_return false;
    }
    if (!chosen)
        co_return false;

    // Something may have reopened the vault while the chooser was open: close it again first.
    auto replace = DbWorker::post<void>([vault, source = *chosen](DbConnection& c) {
        c.close();
        installVault(source, vault);
    });
    co_await replace;
    co_return true;
}
