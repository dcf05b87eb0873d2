#include "models/transfer/TransferFile.h"

#include "models/transfer/FileError.h"
#include "models/transfer/VaultFile.h"

#include <QFile>

#include <cerrno>

namespace {

int lastError() {
    return errno != 0 ? errno : EIO;
}

} // namespace

namespace TransferFile {

std::optional<QByteArray> readAtMost(const QString& path, qsizetype limit) {
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open"), path, lastError());
    const qint64 size = file.size();
    if (size > limit)
        return std::nullopt;
    errno = 0;
    // A block of the file's size and one byte more, to see that it ends there: a block of the limit
    // would be zeroed in full when it is freed, most of it never used.
    QByteArray bytes = file.read(size + 1);
    // A file that grew since its size was read is read on, up to one byte past the limit.
    if (bytes.size() > size && file.error() == QFileDevice::NoError)
        bytes += file.read(limit + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read"), path, lastError());
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

void writeInto(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        throw FileError(QStringLiteral("Cannot write"), path, lastError());
    qsizetype written = 0;
    while (written < bytes.size()) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            throw FileError(QStringLiteral("Cannot write"), path, lastError());
        written += n;
    }
    file.close();
}

void replaceWith(const QString& destination, const QByteArray& bytes) {
    const QString temporary = VaultFile::createTemporaryBeside(destination);
    try {
        writeInto(temporary, bytes);
        VaultFile::sync(temporary);
        VaultFile::replace(temporary, destination);
    } catch (...) {
        VaultFile::discard(temporary);
        throw;
    }
}

} // namespace TransferFile
