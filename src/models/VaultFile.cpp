/*
 * Replaces a file by way of a temporary one in the same folder: copyBeside() creates and fills it,
 * replace() renames it over the target, and discard() drops it if the caller gives up. A temporary
 * is listed in TemporaryLedger from before its creation until it is renamed or discarded, so
 * removeLeftovers() can delete what a killed run left behind. A temporary changed after
 * copyBeside() needs sync() before replace(), which flushes the folder at most. The low-level
 * steps exist twice under the same names, for POSIX and for other systems, and the public
 * functions are shared.
 */
#include "VaultFile.h"

#include "FileError.h"
#include "TemporaryLedger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <system_error>
#endif

// On POSIX systems the steps use the system calls directly, so that a failure carries the system's
// error number (a full disk, a read-only folder, an over-long name). Elsewhere Qt's file classes do
// the work and a failure carries Qt's text only.

namespace {

#ifdef Q_OS_UNIX

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// A file descriptor closed on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

void syncDescriptor(int fd, const QString& path) {
    if (::fsync(fd) != 0)
        throw FileError(QStringLiteral("Cannot flush"), path, errno);
}

// write() may take fewer bytes than asked, so the loop moves on by what was taken; a call
// interrupted by a signal is repeated.
void writeAll(int fd, const char* data, qint64 size, const QString& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(QStringLiteral("Cannot write"), path, errno);
        }
        data += n;
        size -= n;
    }
}

// 0, or the system's error (EEXIST when the name is taken).
int createExclusive(const QString& path) {
    // O_EXCL makes the test for the name and the creation one step, so an existing file is never
    // opened or emptied. 0600 keeps the file to its owner from the start.
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

void copyInto(const QString& source, const QString& temporary) {
    Descriptor in;
    in.fd = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        throw FileError(QStringLiteral("Cannot read"), source, errno);
    Descriptor out;
    // There is no O_CREAT: the temporary must already exist, and it keeps the permissions
    // createExclusive() gave it.
    out.fd = ::open(native(temporary).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out.fd < 0)
        throw FileError(QStringLiteral("Cannot write"), temporary, errno);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in.fd, chunk.data(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(QStringLiteral("Cannot read"), source, errno);
        if (n == 0)
            break;
        writeAll(out.fd, chunk.constData(), n, temporary);
    }
    // The data has to be on disk before a later rename; otherwise a power cut could leave the
    // target's name on incomplete contents.
    syncDescriptor(out.fd, temporary);
}

void flushFile(const QString& path) {
    Descriptor file;
    file.fd = ::open(native(path).constData(), O_RDWR | O_CLOEXEC);
    if (file.fd < 0)
        throw FileError(QStringLiteral("Cannot open"), path, errno);
    syncDescriptor(file.fd, path);
}

// rename() swaps the name in one step, so the target is either the old or the new file. It works
// only within one file system, which is why temporaries are made beside the target.
void renameOver(const QString& temporary, const QString& target) {
    if (::rename(native(temporary).constData(), native(target).constData()) != 0)
        throw FileError(QStringLiteral("Cannot replace"), target, errno);
}

// Flushing the folder makes a rename or deletion in it last through a power cut.
void flushDirectory(const QString& directory) {
    Descriptor dir;
    dir.fd = ::open(native(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) // The change itself has happened; a folder that can't be opened is no failure.
        ::fsync(dir.fd);
}

void makeOneDirectory(const QString& path) {
    // A folder that is already there is accepted, and the chmod below narrows it to its owner as
    // well.
    if (::mkdir(native(path).constData(), 0700) != 0 && errno != EEXIST)
        throw FileError(QStringLiteral("Cannot create the folder"), path, errno);
    ::chmod(native(path).constData(), 0700);
}

// A file that is already gone counts as deleted.
void removeFile(const QString& path) {
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT)
        throw FileError(QStringLiteral("Cannot delete"), path, errno);
}

#else

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// Error number 0 tells FileError that there is only Qt's text to report.
[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
    throw FileError(what, path, 0, reason);
}

int createExclusive(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return 0;
    // Qt gives no error number here, so the existence of the path decides. EEXIST matters to the
    // callers: one tries another name, the other accepts the file.
    return QFileInfo::exists(path) ? EEXIST : EIO;
}

void copyInto(const QString& source, const QString& temporary) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read"), source, in.errorString());
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("Cannot write"), temporary, out.errorString());
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    // 0 ends the copy, a negative count is an error, and a short write is treated as a failure
    // instead of being continued.
    for (qint64 n; (n = in.read(chunk.data(), chunk.size())) != 0;) {
        if (n < 0)
            fail(QStringLiteral("Cannot read"), source, in.errorString());
        if (out.write(chunk.constData(), n) != n)
            fail(QStringLiteral("Cannot write"), temporary, out.errorString());
    }
    if (!out.flush())
        fail(QStringLiteral("Cannot write"), temporary, out.errorString());
}

void flushFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.flush())
        fail(QStringLiteral("Cannot flush"), path, file.errorString());
}

void renameOver(const QString& temporary, const QString& target) {
    std::error_code error;
    // The error_code form reports a failure through FileError instead of throwing a filesystem
    // exception.
    std::filesystem::rename(temporary.toStdWString(), target.toStdWString(), error);
    if (error)
        fail(QStringLiteral("Cannot replace"), target, QString::fromStdString(error.message()));
}

// Does nothing here, so callers need no platform test of their own.
void flushDirectory(const QString&) {}

void makeOneDirectory(const QString& path) {
    // mkdir() also returns false for an existing folder, so only a path that is still no folder is
    // a failure.
    if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
        fail(QStringLiteral("Cannot create the folder"), path, QStringLiteral("mkdir failed"));
}

void removeFile(const QString& path) {
    QFile file(path);
    if (file.exists() && !file.remove())
        fail(QStringLiteral("Cannot delete"), path, file.errorString());
}

#endif

} // namespace

// Accepts two prefixes followed by exactly 16 lowercase hex digits, for example
// ".tessely-00000000000000ff.tmp". removeLeftovers() deletes by this test, so widening it widens
// what may be deleted.
bool VaultFile::isTemporaryName(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(tessely-|database\\.db\\.)[0-9a-f]{16}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

// Returns the path of a new, empty file that the caller must hand to replace() or discard().
QString VaultFile::createTemporaryBeside(const QString& target) {
    const QString directory = QFileInfo(target).absolutePath();
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Zero padding keeps the number at 16 digits, as isTemporaryName() demands: 255 becomes
        // 00000000000000ff.
        const QString name = QStringLiteral(".tessely-%1.tmp")
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString path = QDir(directory).filePath(name);
        // Listed before it exists: a kill right after the creation still leaves a listed file.
        TemporaryLedger::add(path);
        const int error = createExclusive(path);
        if (error == 0)
            return path;
        // On EEXIST the name belongs to someone else's file, which must not stay listed as a
        // leftover. Only that error leads to another attempt.
        TemporaryLedger::remove(path);
        if (error != EEXIST)
            throw FileError(QStringLiteral("Cannot create a file in"), directory, error);
    }
    throw FileError(QStringLiteral("Cannot create a file in"), directory, EEXIST);
}

QString VaultFile::copyBeside(const QString& source, const QString& target) {
    const QString temporary = createTemporaryBeside(target);
    try {
        copyInto(source, temporary);
    } catch (...) {
        // A failed copy leaves neither the file nor its ledger entry; the original error goes on
        // to the caller.
        discard(temporary);
        throw;
    }
    return temporary;
}

void VaultFile::sync(const QString& path) {
    flushFile(path);
}

void VaultFile::replace(const QString& temporary, const QString& target) {
    renameOver(temporary, target);
    // Comes after the rename: if that throws, or the program is killed before it, the temporary is
    // still listed.
    TemporaryLedger::remove(temporary);
    syncDirectory(QFileInfo(target).absolutePath());
}

// Meant for cleaning up: an empty path is ignored and the result of the deletion is not looked at,
// unlike in remove(), which throws.
void VaultFile::discard(const QString& path) {
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path))
        QFile::remove(path);
    TemporaryLedger::remove(path);
}

void VaultFile::remove(const QString& path) {
    removeFile(path);
}

void VaultFile::createEmpty(const QString& path) {
    const int error = createExclusive(path);
    // An existing file is fine and keeps its contents.
    if (error != 0 && error != EEXIST)
        throw FileError(QStringLiteral("Cannot create"), path, error);
}

void VaultFile::syncDirectory(const QString& directory) {
    flushDirectory(directory);
}

void VaultFile::makeDirectory(const QString& dir) {
    QStringList missing;
    QFileInfo info(dir);
    // Walks up to the first folder that exists, putting parents in front: for /a/b/c with only /a
    // present, the list is /a/b, /a/b/c, and the loop below creates them in that order.
    while (!info.exists()) {
        missing.prepend(info.absoluteFilePath());
        const QString parent = info.absolutePath();
        // The root is its own parent; without this test a missing root would loop forever.
        if (parent == info.absoluteFilePath())
            break;
        info = QFileInfo(parent);
    }
    for (const QString& path : missing)
        makeOneDirectory(path);
}

// Run it while no transfer is under way: a temporary still in use has the same kind of name and
// would be deleted too.
int VaultFile::removeLeftovers(const QString& databasesDir) {
    int removed = 0;
    auto removeOne = [&removed](const QString& path) {
        // Only the temporary itself is counted; its journal is removed without being counted.
        if (QFileInfo(path).isFile() && QFile::remove(path))
            ++removed;
        QFile::remove(path + QStringLiteral("-journal"));
    };
    // The ledger reaches temporaries in other folders. Its entries still have to pass the name
    // test, so a wrong entry cannot delete an ordinary file.
    for (const QString& listed : TemporaryLedger::entries())
        if (isTemporaryName(QFileInfo(listed).fileName()))
            removeOne(listed);
    TemporaryLedger::clear();
    const QDir dir(databasesDir);
    // Catches temporaries in this folder that the ledger does not list. Hidden is needed because
    // their names start with a dot.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isTemporaryName(name))
            removeOne(dir.filePath(name));
    if (removed > 0)
        syncDirectory(databasesDir);
    return removed;
}
