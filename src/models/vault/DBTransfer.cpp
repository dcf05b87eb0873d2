#include "models/vault/DB.h"

#include "async/Queued.h"
#include "models/outcomes/Refusal.h"
#include "models/transfer/ExportName.h"
#include "models/transfer/FileError.h"
#include "models/transfer/VaultFile.h"
#include "models/vault/DbError.h"
#include "models/vault/DbWorker.h"
#include "models/vault/SqliteHandle.h"
#include "models/vaultcheck/VaultCheck.h"
#include "platform/services/Platform.h"
#include "platform/services/Services.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

#include <sqlite3.h>

// Export and import of the whole vault file. The file work runs on the database worker, between
// two operations, so no statement can interleave with a snapshot or a replacement.

namespace {

using Origin = SqliteHandle::Origin;
using SideFiles = SqliteHandle::SideFiles;

[[noreturn]] void engineFailure(sqlite3* db, int rc) {
    throw DbError(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), db ? sqlite3_extended_errcode(db) : rc);
}

// A handle that is open, or the engine's failure thrown.
SqliteHandle opened(const QString& path, int flags, Origin origin = Origin::Own,
                    SideFiles sideFiles = SideFiles::Keep) {
    SqliteHandle handle(path, flags, origin, sideFiles);
    if (!handle.isOpen())
        handle.fail();
    return handle;
}

// What the engine said while reading a chosen file, as the refusal the owner sees where the file
// is at fault (half-written, damaged, not a database); other failures (locked, a disk error) stay
// the engine's, thrown.
Refusal sourceRefusal(int rc) {
    switch (rc & 0xff) {
    case SQLITE_READONLY:
        // Reading needs a write first: a hot journal to roll back, or a WAL to recover.
        return Refusal{Refusal::Reason::HalfWrittenVault, 0,
                       "a hot journal or WAL that needs a writer (" + std::string(sqlite3_errstr(rc)) + ")"};
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_RANGE:
        return Refusal{Refusal::Reason::NotVault, 0, sqlite3_errstr(rc)};
    default:
        break;
    }
    engineFailure(nullptr, rc);
}

enum class From { Vault, Elsewhere };

// Copies every page of `source` as committed (a WAL's committed frames included; a half-written
// file with a hot journal refused) into the empty file `target` with the engine's backup, which
// keeps the schema, the rows and the user version, and leaves the copy in rollback-journal mode.
// Only a source from elsewhere is refused; the vault's own failures are thrown.
[[nodiscard]] std::optional<Refusal> backupInto(const QString& source, const QString& target, From from) {
    // What is copied runs no function of its schema; where the engine, reading the file read-only,
    // makes files beside it that were not there (the -shm index of a WAL file, an empty -wal),
    // those are removed again when done.
    const SqliteHandle in = opened(source, SQLITE_OPEN_READONLY, Origin::Elsewhere, SideFiles::RemoveCreated);
    {
        const SqliteHandle copy = opened(target, SQLITE_OPEN_READWRITE);
        // The copy is a new private file that is discarded on failure: no journal beside it.
        if (sqlite3_exec(copy.get(), "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
            engineFailure(copy.get(), SQLITE_ERROR);
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", in.get(), "main");
        if (!backup)
            engineFailure(copy.get(), SQLITE_ERROR);
        // A step that ends early (the source locked beyond the timeout, a full disk) is a failure
        // even when finishing reports nothing more.
        const int stepped = sqlite3_backup_step(backup, -1);
        const int rc = sqlite3_backup_finish(backup);
        // Writing the copy failed in the file system (full, too large, read-only, a disk error):
        // the system's own reason says more than the engine's "disk I/O error".
        const int written = sqlite3_extended_errcode(copy.get());
        const int systemError = sqlite3_system_errno(copy.get());
        if (stepped != SQLITE_DONE && systemError != 0 &&
            ((written & 0xff) == SQLITE_IOERR || (written & 0xff) == SQLITE_FULL))
            throw FileError(QStringLiteral("Could not write"), target, systemError);
        if (stepped != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(in.get()) != SQLITE_OK
                                 ? sqlite3_extended_errcode(in.get())
                                 : stepped;
            if (from == From::Elsewhere)
                return sourceRefusal(code);
            engineFailure(nullptr, code);
        }
        if (rc != SQLITE_OK)
            engineFailure(copy.get(), rc);
    }
    // The pages carry the source's journal mode: a WAL file's copy would open in WAL mode. Opened
    // again, the copy is switched to the rollback journal, the format every edition reads.
    const SqliteHandle copy = opened(target, SQLITE_OPEN_READWRITE);
    if (sqlite3_exec(copy.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (from == From::Elsewhere)
            return sourceRefusal(sqlite3_extended_errcode(copy.get()));
        engineFailure(copy.get(), SQLITE_ERROR);
    }
    return std::nullopt;
}

// Removes a file of ours and whatever the engine left beside it.
void discardWithSideFiles(const QString& file) {
    VaultFile::discard(file);
    for (const QString& side : SqliteHandle::sideFilesOf(file))
        VaultFile::discard(side);
}

// Whether `destination` names the vault itself or one of its journal files: through another
// spelling, a link to it or a linked folder.
bool isTheVault(const QString& destination, const QString& vault) {
    for (const QString& file : QStringList{vault} + SqliteHandle::sideFilesOf(vault)) {
        const QFileInfo target(destination);
        if (!target.exists() && !target.isSymLink()) {
            // A new name: the vault only when the folder is the vault's and the name the same.
            if (target.fileName() == QFileInfo(file).fileName() &&
                VaultFile::sameFile(target.path(), QFileInfo(file).path()))
                return true;
            continue;
        }
        if (VaultFile::sameFile(destination, file))
            return true;
    }
    return false;
}

// Writes the snapshot under a temporary name beside `destination`, flushes it and renames it into
// place: the destination never holds a partial file. The caller has made sure the destination is
// not the vault itself.
void snapshot(const QString& vault, const QString& destination) {
    const QString temporary = VaultFile::createTemporaryBeside(destination);
    try {
        if (backupInto(vault, temporary, From::Vault))
            throw std::logic_error("the vault's own copy was refused");
        VaultFile::sync(temporary);
        VaultFile::replace(temporary, destination);
    } catch (...) {
        discardWithSideFiles(temporary);
        throw;
    }
}

// The chosen file read through the engine into a new file beside the vault and checked: what an
// import puts in place of the vault once the owner agrees.
struct PreparedImport {
    QString temporary;
    qint64 incomingTiles = 0;
    // -1: the current vault cannot be read (absent files count 0).
    qint64 currentTiles = 0;
    // Why the chosen file was refused; nothing was prepared then.
    std::optional<Refusal> refused;
};

// The number of tiles in the vault file at `path`, read-only; 0 for no file, -1 for one that
// cannot be read.
qint64 countTiles(const QString& path) {
    if (!QFileInfo::exists(path))
        return 0;
    const SqliteHandle db(path, SQLITE_OPEN_READONLY);
    qint64 count = -1;
    sqlite3_stmt* stmt = nullptr;
    if (db.isOpen() &&
        sqlite3_prepare_v2(db.get(), "SELECT COUNT(*) FROM tiles", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return count;
}

PreparedImport prepareImport(const QString& source, const QString& vault) {
    PreparedImport prepared;
    // Only a file that starts like a database is read at all: a large file of anything else is
    // refused after reading 100 bytes.
    if ((prepared.refused = VaultCheck::checkHeader(source)))
        return prepared;
    VaultFile::makeDirectory(QFileInfo(vault).path());
    prepared.temporary = VaultFile::createTemporaryBeside(vault);
    try {
        prepared.refused = backupInto(source, prepared.temporary, From::Elsewhere);
        if (!prepared.refused)
            prepared.refused = VaultCheck::verify(prepared.temporary);
        if (!prepared.refused)
            prepared.incomingTiles = countTiles(prepared.temporary);
    } catch (...) {
        discardWithSideFiles(prepared.temporary);
        throw;
    }
    if (prepared.refused) {
        discardWithSideFiles(prepared.temporary);
        prepared.temporary.clear();
        return prepared;
    }
    prepared.currentTiles = countTiles(vault);
    return prepared;
}

// The copies of replaced vaults in `dir`, oldest first ("replaced-2027-01-04-1012.db", a second
// one of the same minute "replaced-2027-01-04-1012-2.db").
QStringList replacedCopies(const QString& dir) {
    static const QRegularExpression name(
        QStringLiteral("^replaced-\\d{4}-\\d\\d-\\d\\d-\\d{4}(-\\d+)?\\.db$"));
    QStringList copies;
    for (const QString& entry : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        if (name.match(entry).hasMatch())
            copies << entry;
    }
    // By the name without ".db": the minute, then the number within it.
    std::sort(copies.begin(), copies.end(), [](const QString& a, const QString& b) {
        const QString x = a.chopped(3);
        const QString y = b.chopped(3);
        const QString minuteX = x.left(24);
        const QString minuteY = y.left(24);
        if (minuteX != minuteY)
            return minuteX < minuteY;
        return x.mid(25).toInt() < y.mid(25).toInt();
    });
    return copies;
}

// Puts the prepared file in place of the vault; a vault with tiles is first copied to `keptPath`.
// The old vault is never deleted first: any failure leaves it as it was. The connection is closed
// by then.
void installVault(const PreparedImport& prepared, const QString& vault, const QString& keptPath) {
    try {
        if (!keptPath.isEmpty()) {
            snapshot(vault, keptPath);
            const QString dir = QFileInfo(vault).path();
            const QStringList copies = replacedCopies(dir);
            for (qsizetype i = 0; i + DB::keptReplacedVaults < copies.size(); ++i)
                VaultFile::discard(QDir(dir).filePath(copies.at(i)));
        }
        VaultFile::sync(prepared.temporary);
        VaultFile::replace(prepared.temporary, vault);
    } catch (...) {
        discardWithSideFiles(prepared.temporary);
        throw;
    }
    // Leftovers of the old file beside the vault would be played into the new one.
    for (const QString& side : SqliteHandle::sideFilesOf(vault))
        VaultFile::discard(side);
}

// A name for the copy of the vault about to be replaced that no file has yet.
QString keptName(const QString& dir) {
    const QString minute = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    QString name = QStringLiteral("replaced-%1.db").arg(minute);
    for (int n = 2; QFileInfo::exists(QDir(dir).filePath(name)); ++n)
        name = QStringLiteral("replaced-%1-%2.db").arg(minute).arg(n);
    return name;
}

// The phone's storage-permission flow: up to three requests; the settings page is opened on a
// denial at the second request or a permanent denial at the third. Answers whether granted.
QCoro::Task<bool> storagePermitted() {
    using Status = StoragePermission::Status;
    StoragePermission& permission = Services::storagePermission();
    auto first = Queue::answer(permission.request());
    if (co_await first == Status::Granted)
        co_return true;
    auto second = Queue::answer(permission.request());
    if (co_await second == Status::Denied) {
        permission.openAppSettings();
        co_return false;
    }
    auto third = Queue::answer(permission.request());
    if (co_await third == Status::PermanentlyDenied)
        permission.openAppSettings();
    co_return false;
}

} // namespace

QCoro::Task<TransferOutcome> DB::exportDatabase() {
    auto init = initDb();
    co_await init;

    QString destination;
    if (Platform::isPhone()) {
        destination = Services::downloadsFolder() + ExportName::now() + QStringLiteral(".db");
        auto permitted = storagePermitted();
        if (!co_await permitted)
            co_return TransferOutcome::NotPermitted;
    } else if (Platform::isDesktop()) {
        // The chooser is offered the whole name, ".db" included, and adds ".db" itself to a name
        // typed without it (asking before it replaces a file of that name); only an answer that
        // still lacks it has it added here.
        auto dialog = Queue::answer(Services::fileChooser().saveFile(
            QStringLiteral("Export Database"), ExportName::proposed(QStringLiteral("db")), QStringList()));
        const std::optional<QString> chosen = co_await dialog;
        if (!chosen)
            co_return TransferOutcome::Cancelled;
        destination = chosen->endsWith(QLatin1String(".db")) ? *chosen : *chosen + QStringLiteral(".db");
    } else {
        co_return TransferOutcome::NotOffered;
    }

    auto copy = DbWorker::post<TransferOutcome>([destination](DbConnection& c) {
        if (isTheVault(destination, c.path()))
            return TransferOutcome(Refusal{Refusal::Reason::ExportOntoVault});
        snapshot(c.path(), destination);
        return TransferOutcome(TransferOutcome::Done);
    });
    co_return co_await copy;
}

QCoro::Task<TransferOutcome> DB::importDatabase() {
    auto import = importDatabase(AskReplace());
    const VaultImport done = co_await import;
    co_return done.outcome;
}

QCoro::Task<DB::VaultImport> DB::importDatabase(AskReplace ask) {
    // No connection to the current file is needed: a vault that no longer opens (damaged, not a
    // database, locked) can still be replaced by a backup.
    auto closing = DbWorker::postWithoutOpening<QString>([](DbConnection& c) {
        c.close();
        return databasePath();
    });
    const QString vault = co_await closing;

    std::optional<QString> chosen;
    if (Platform::isPhone()) {
        auto permitted = storagePermitted();
        if (!co_await permitted)
            co_return VaultImport{TransferOutcome::NotPermitted, {}};
        auto dialog =
            Queue::answer(Services::fileChooser().pickFile(QStringLiteral("Import Database"), QStringList()));
        chosen = co_await dialog;
    } else if (Platform::isDesktop()) {
        auto dialog = Queue::answer(
            Services::fileChooser().pickFile(QStringLiteral("Import Database"), {QStringLiteral("db")}));
        chosen = co_await dialog;
    } else {
        co_return VaultImport{TransferOutcome::NotOffered, {}};
    }
    if (!chosen)
        co_return VaultImport{TransferOutcome::Cancelled, {}};

    // Something may have reopened the vault while the chooser was open: close it again first.
    auto preparing = DbWorker::postWithoutOpening<PreparedImport>([vault, source = *chosen](DbConnection& c) {
        c.close();
        return prepareImport(source, vault);
    });
    const PreparedImport prepared = co_await preparing;
    if (prepared.refused)
        co_return VaultImport{*prepared.refused, {}};

    const QString dir = QFileInfo(vault).path();
    QString keptPath;
    VaultImport result{TransferOutcome::Done, {}};
    // An empty vault is replaced without a question and without a copy.
    if (prepared.currentTiles > 0) {
        const QString name = keptName(dir);
        keptPath = QDir(dir).filePath(name);
        result.keptAs = QFileInfo(dir).fileName() + QLatin1Char('/') + name;
        if (ask) {
            bool agreed = false;
            try {
                auto asking =
                    ask(ReplaceQuestion{prepared.currentTiles, prepared.incomingTiles, result.keptAs});
                agreed = co_await asking;
            } catch (...) {
                discardWithSideFiles(prepared.temporary);
                throw;
            }
            if (!agreed) {
                discardWithSideFiles(prepared.temporary);
                co_return VaultImport{TransferOutcome::Cancelled, {}};
            }
        }
    }

    auto replace = DbWorker::postWithoutOpening<void>([prepared, vault, keptPath](DbConnection& c) {
        c.close();
        installVault(prepared, vault, keptPath);
    });
    co_await replace;
    co_return result;
}
