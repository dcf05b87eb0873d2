#include "models/vault/DB.h"

#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxImport.h"
#include "models/kdbx/KdbxReader.h"
#include "models/kdbx/KdbxWriter.h"
#include "models/transfer/FileError.h"
#include "models/transfer/TransferFile.h"
#include "models/transfer/VaultFile.h"
#include "models/vault/DbSql.h"
#include "models/vault/DbWorker.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <optional>
#include <stdexcept>

// Import and export of KeePass files. Like the CSV transfers they run on the database worker: the
// key derivation (about a second) and the file work never hold up the window.

namespace {

// A key file is hashed whole when it is no key file format: any size is a key, up to this one.
constexpr qsizetype maximumKeyFile = 64 * 1024 * 1024;

QByteArray readOrRefuse(const QString& path, qsizetype limit, Refusal::Reason tooLarge) {
    std::optional<QByteArray> bytes = TransferFile::readAtMost(path, limit);
    if (!bytes)
        throw Refusal{tooLarge};
    return std::move(*bytes);
}

} // namespace

QCoro::Task<DB::PlannedImport> DB::planKdbxImport(QString path, QString password, QString keyFilePath) {
    auto future =
        DbWorker::post<PlannedImport>([path = std::move(path), password = std::move(password),
                                       keyFilePath = std::move(keyFilePath)](DbConnection& c) mutable {
            auto wipePassword = qScopeGuard([&password] { KdbxCrypto::wipe(password); });
            QList<KdbxEntry> entries;
            // The reader's refusal ends here, as the answer.
            try {
                const QByteArray file =
                    readOrRefuse(path, KdbxReader::maximumBytes, Refusal::Reason::KdbxTooLarge);
                std::optional<QByteArray> keyFile;
                if (!keyFilePath.isEmpty())
                    keyFile =
                        readOrRefuse(keyFilePath, maximumKeyFile, Refusal::Reason::KdbxKeyFileUnreadable);
                const KdbxKey key(password, keyFile);
                if (keyFile)
                    KdbxCrypto::wipe(*keyFile);
                entries = KdbxReader::read(file, key);
            } catch (Refusal& refusal) {
                return PlannedImport{std::move(refusal), {}};
            }
            DbStatement statement = c.statement(DbSql::loadTiles);
            return PlannedImport{TransferOutcome::Done, KdbxImport::plan(entries, statement.tiles())};
        });
    co_return co_await future;
}

QCoro::Task<TransferOutcome> DB::exportKdbx(QString destination, QString password, KdbxWriteOptions options) {
    auto future =
        DbWorker::post<TransferOutcome>([destination = std::move(destination), password = std::move(password),
                                         options](DbConnection& c) mutable {
            auto wipePassword = qScopeGuard([&password] { KdbxCrypto::wipe(password); });
            if (QFileInfo::exists(destination) && VaultFile::sameFile(destination, databasePath()))
                return TransferOutcome(Refusal{Refusal::Reason::ExportOntoVault});
            DbStatement statement = c.statement(DbSql::loadTiles);
            QByteArray bytes;
            try {
                bytes = KdbxWriter::write(statement.tiles(), password, options);
            } catch (const Refusal&) {
                // The crypto libraries refused what the writer itself asked for: a bug, not an answer.
                throw std::logic_error("the KeePass writer's own parameters were refused");
            }
            const QString temporary = VaultFile::createTemporaryBeside(destination);
            try {
                TransferFile::writeInto(temporary, bytes);
                VaultFile::sync(temporary);
                VaultFile::replace(temporary, destination);
            } catch (...) {
                VaultFile::discard(temporary);
                throw;
            }
            return TransferOutcome(TransferOutcome::Done);
        });
    co_return co_await future;
}
