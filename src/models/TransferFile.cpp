/*
 * Reads a whole file up to a size limit and writes bytes into a file that already exists,
 * reporting system failures as FileError.
 */
#include "models/TransferFile.h"

#include "models/FileError.h"

#include <QFile>

#include <cerrno>

namespace {

// EIO stands in when Qt failed without setting errno; callers clear errno first so that no older
// error is reported.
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
    if (file.size() > limit)
        return std::nullopt;
    errno = 0;
    // Asks for one byte too many, since size() may be 0 for a stream or outdated: with a limit of
    // 10, getting 11 bytes means too large.
    QByteArray bytes = file.read(limit + 1);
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

} // namespace TransferFile
