/*
 * Carries files to their destination by way of temporary ones. A temporary file is listed in the
 * ledger and created beside the target, then filled, flushed and either renamed over the target or
 * discarded, and both endings take it off the ledger. A killed run leaves its entry behind, and
 * removeLeftovers works from that. Callers sync the content before replace, which itself asks only
 * for a flush of the directory.
 */
#include "models/transfer/VaultFile.h"

#include "models/transfer/FileError.h"
#include "models/transfer/TemporaryLedger.h"
#include "models/vault/SqliteHandle.h"
#include "platform/services/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// The steps themselves are the platform's (FileSteps): here they are put together, and a failed
// step becomes a FileError.

namespace {

FileSteps& steps() {
    return Services::fileSteps();
}

// The ledger of temporary files lives in the vault's folder, wherever the temporary file is.
QString ledgerFolder() {
    return Services::dataLocation().databasesDirectory();
}

// A Result holds a value only on failure, so an empty one passes through without effect.
void check(const FileSteps::Result& failure) {
    if (failure)
        throw FileError(failure->what, failure->path, failure->systemError, failure->reason);
}

} // namespace

bool VaultFile::isTemporaryName(const QString& name) {
    // This pattern decides what removeLeftovers may delete, so loosening it puts other files at
    // risk. The sixteen digits must be lowercase hex: ".tessely-00000000000000ff.tmp" matches, the
    // same name with "FF" doesn't.
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(tessely-|database\\.db\\.)[0-9a-f]{16}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

QString VaultFile::createTemporaryBeside(const QString& target) {
    const QString directory = QFileInfo(target).path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Zero padding keeps the length fixed: 255 gives "00000000000000ff". Unpadded, a small
        // number would make a name that isTemporaryName rejects.
        const QString name = QStringLiteral(".tessely-%1.tmp")
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString path = QDir(directory).filePath(name);
        // Listed before it exists: a kill right after the creation still leaves a listed file.
        TemporaryLedger::add(ledgerFolder(), path);
        const FileSteps::Result failure = steps().createExclusive(path);
        if (!failure)
            return path;
        // Nothing was created here, so a file of this name belongs to someone else; left listed,
        // it could be deleted by removeLeftovers.
        TemporaryLedger::remove(ledgerFolder(), path);
        // Only a taken name is worth another random one; other errors end the loop at once.
        // Sixteen taken names in a row end in the throw below.
        if (failure->systemError != EEXIST)
            throw FileError(QStringLiteral("Cannot create a file in"), directory, failure->systemError,
                            failure->reason);
    }
    throw FileError(QStringLiteral("Cannot create a file in"), directory, EEXIST);
}

QString VaultFile::copyBeside(const QString& source, const QString& target) {
    const QString temporary = createTemporaryBeside(target);
    if (const FileSteps::Result failure = steps().copyInto(source, temporary)) {
        // Discarded first, because check throws and would leave the half-filled copy behind.
        discard(temporary);
        check(failure);
    }
    return temporary;
}

void VaultFile::sync(const QString& path) {
    check(steps().flush(path));
}

void VaultFile::replace(const QString& temporary, const QString& target) {
    check(steps().replace(temporary, target));
    // Unlisted only after the rename: a kill between the two leaves an entry for a name that is
    // gone, which does no harm, while the other order could leave an unlisted file. When the
    // rename fails, the file stays listed and the caller discards it.
    TemporaryLedger::remove(ledgerFolder(), temporary);
    syncDirectory(QFileInfo(target).path());
}

void VaultFile::discard(const QString& path) {
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path))
        QFile::remove(path);
    TemporaryLedger::remove(ledgerFolder(), path);
}

void VaultFile::remove(const QString& path) {
    check(steps().remove(path));
}

void VaultFile::createEmpty(const QString& path) {
    const FileSteps::Result failure = steps().createExclusive(path);
    // A file that is already there counts as success and keeps its content.
    if (failure && failure->systemError != EEXIST)
        check(failure);
}

void VaultFile::syncDirectory(const QString& directory) {
    steps().flushDirectory(directory);
}

bool VaultFile::sameFile(const QString& a, const QString& b) {
#ifdef Q_OS_UNIX
    struct stat first {};
    struct stat second {};
    // Device and inode number together identify a file, and stat follows links. When either path
    // can't be read the answer is false.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
#else
    const QString canonical = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path, so without this test two missing files would
    // count as the same one.
    return !canonical.isEmpty() &&
           canonical.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#endif
}

void VaultFile::tighten(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // The mask 077 picks the group and other bits: 0644 leaves 044 and goes on, 0600 leaves 0 and
    // returns. The mask 07700 below keeps the owner's bits and the special ones.
    if (::stat(native.constData(), &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 077) == 0)
        return;
    ::chmod(native.constData(), info.st_mode & 07700);
#else
    Q_UNUSED(path)
#endif
}

void VaultFile::makeDirectory(const QString& dir) {
    QStringList missing;
    QFileInfo info(dir);
    // Relative paths stay relative: the working folder's own name is never decoded and encoded
    // again (a name that is not valid in the file-name encoding would come back as another name).
    while (!info.exists()) {
        // Prepending puts parents first: for "a/b/c" with only "a" present, the list becomes
        // "a/b", "a/b/c", the order in which they can be made.
        missing.prepend(info.filePath());
        const QString parent = info.path();
        // A root is its own parent, so the walk would never end without this.
        if (parent == info.filePath())
            break;
        info = QFileInfo(parent);
    }
    for (const QString& path : missing)
        check(steps().makeDirectory(path));
}

int VaultFile::removeLeftovers(const QString& databasesDir) {
    int removed = 0;
    // Side files are tried even when the main file is already gone, but only main files are
    // counted.
    auto removeOne = [&removed](const QString& path) {
        if (QFileInfo(path).isFile() && QFile::remove(path))
            ++removed;
        for (const QString& side : SqliteHandle::sideFilesOf(path))
            QFile::remove(side);
    };
    for (const QString& listed : TemporaryLedger::entries(databasesDir))
        if (isTemporaryName(QFileInfo(listed).fileName()))
            removeOne(listed);
    // Cleared only after the listed files were tried, so a kill during that loop keeps the list
    // for the next start. The scan below then finds temporary files in this folder that the ledger
    // didn't name.
    TemporaryLedger::clear(databasesDir);
    const QDir dir(databasesDir);
    // The temporary names start with a dot, and on Unix the listing leaves those out without the
    // Hidden flag.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isTemporaryName(name))
            removeOne(dir.filePath(name));
    if (removed > 0)
        syncDirectory(databasesDir);
    return removed;
}
