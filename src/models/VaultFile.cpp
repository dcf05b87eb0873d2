#include "VaultFile.h"

#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif

namespace {
[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
    throw DbError(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString());
}

void syncHandle(QFile& file) {
    if (!file.flush())
        fail(QStringLiteral("Cannot write"), file.fileName(), file.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        fail(QStringLiteral("Cannot flush"), file.fileName(), QString::fromLocal8Bit(strerror(errno)));
#endif
}

void syncDirectory(const QString& directory) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // The rename itself has happened; a directory that can't be opened is not a failure.
    ::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(directory);
#endif
}
} // namespace

QString VaultFile::createTemporaryBeside(const QString& target) {
    const QFileInfo info(target);
    const QString directory = info.absolutePath();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QStringLiteral(".%1.%2.tmp")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString path = QDir(directory).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            return path;
        if (!QFile::exists(path)) // Anything but a name clash: the directory can't take the file.
            fail(QStringLiteral("Cannot create a file in"), directory, file.errorString());
    }
    fail(QStringLiteral("Cannot create a file in"), directory, QStringLiteral("no free temporary name"));
}

QString VaultFile::copyBeside(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read"), source, in.errorString());
    const QString temporary = createTemporaryBeside(target);
    try {
        QFile out(temporary);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(QStringLiteral("Cannot write"), temporary, out.errorString());
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 n = in.read(chunk.data(), chunk.size());
            if (n < 0)
                fail(QStringLiteral("Cannot read"), source, in.errorString());
            if (n == 0)
                break;
            if (out.write(chunk.constData(), n) != n)
                fail(QStringLiteral("Cannot write"), temporary, out.errorString());
        }
        syncHandle(out);
    } catch (...) {
        discard(temporary);
        throw;
    }
    return temporary;
}

void VaultFile::sync(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        fail(QStringLiteral("Cannot open"), path, file.errorString());
    syncHandle(file);
}

void VaultFile::replace(const QString& temporary, const QString& target) {
#ifdef Q_OS_UNIX
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        fail(QStringLiteral("Cannot replace"), target, QString::fromLocal8Bit(strerror(errno)));
#else
    std::error_code error;
    std::filesystem::rename(temporary.toStdWString(), target.toStdWString(), error);
    if (error)
        fail(QStringLiteral("Cannot replace"), target, QString::fromStdString(error.message()));
#endif
    syncDirectory(QFileInfo(target).absolutePath());
}

void VaultFile::discard(const QString& path) {
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}
