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

// Import and export of KeePass files. Like the CSV transfers they run on the database worker: the
// key derivation (about a second) and the file work never hold up the window.

namespace {

// A key file is hashed whole when it is no key file format: any size is a key, up to this one.
constexpr qsizetype maximumKeyFile = 64 * 1024 * 1024;

// The whole file into `bytes`, or the refusal `tooLarge` for a file beyond `limit`.
std::optional<Refusal> readAtMost(const QString& path, qsizetype limit, Refusal::Reason tooLarge,
                                  QByteArray& bytes) {
    std::optional<QByteArray> read = TransferFile::readAtMost(path, limit);
    if (!read)
        return Refusal{tooLarge};
    bytes = std::move(*read);
    return std::nullopt;
}

// The entries of the KeePass file at `path` opened with the password and the key file at
// `keyFilePath` (none when empty), or why it was refused.
std::optional<Refusal> readKdbx(const QString& path, const QString& password, const QString& keyFilePath,
                                QList<KdbxEntry>& entries) {
    QByteArray file;
    if (std::optional<Refusal> refusal =
            readAtMost(path, KdbxReader::maximumBytes, Refusal::Reason::KdbxTooLarge, file))
        return refusal;
    std::optional<QByteArray> fileKey;
    if (!keyFilePath.isEmpty()) {
        QByteArray keyFile;
        if (std::optional<Refusal> refusal =
                readAtMost(keyFilePath, maximumKeyFile, Refusal::Reason::KdbxKeyFileUnreadable, keyFile))
            return refusal;
        fileKey.emplace();
        const std::optional<Refusal> unreadable = KdbxKey::keyFileKey(keyFile, *fileKey);
        KdbxCrypto::wipe(keyFile);
        if (unreadable)
            return unreadable;
    }
    const KdbxKey key(password, fileKey);
    if (fileKey)
        KdbxCrypto::wipe(*fileKey);
    return KdbxReader::read(file, key, entries);
}

} // namespace

QCoro::Task<DB::PlannedImport> DB::planKdbxImport(QString path, QString password, QString keyFilePath) {
    auto future =
        DbWorker::post<PlannedImport>([path = std::move(path), password = std::move(password),
                                       keyFilePath = std::move(keyFilePath)](DbConnection& c) mutable {
            auto wipePassword = qScopeGuard([&password] { KdbxCrypto::wipe(password); });
            QList<KdbxEntry> entries;
            if (std::optional<Refusal> refusal = readKdbx(path, password, keyFilePath, entries))
                return PlannedImport{std::move(*refusal), {}};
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
            const QByteArray bytes = KdbxWriter::write(statement.tiles(), password, options);
            TransferFile::replaceWith(destination, bytes);
            return TransferOutcome(TransferOutcome::Done);
        });
    co_return co_await future;
}
