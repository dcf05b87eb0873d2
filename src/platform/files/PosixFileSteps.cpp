/*
 * Does the same steps with direct system calls, turning errno into a failure where a step reports
 * one. Descriptors live only as long as the call that opened them. copyInto() sends each chunk
 * through writeAll() and shares syncDescriptor() with flush(). flushDirectory() alone reports
 * nothing.
 */
#include "platform/files/PosixFileSteps.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The callers use the result's constData() within the same expression, which keeps the temporary
// bytes alive for the system call.
QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The error comes in as a value, so errno is read before the work here can change it.
FileSteps::Result failure(const char* what, const QString& path, int error) {
    return FileFailure{QString::fromLatin1(what), path, error, QString::fromLocal8Bit(std::strerror(error))};
}

// A file descriptor closed on every way out.
struct Descriptor {
    // -1 means nothing to close, as after a failed open. Don't copy a Descriptor: both copies
    // would close the same number.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

FileSteps::Result syncDescriptor(int fd, const QString& path) {
    if (::fsync(fd) != 0)
        return failure("Cannot flush", path, errno);
    return {};
}

FileSteps::Result writeAll(int fd, const char* data, qint64 size, const QString& path) {
    while (size > 0) {
        // write() may take less than asked: if 40000 of 65536 bytes go out, the next round starts
        // 40000 bytes further on with 25536 left.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            // Interrupted before a byte was written, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return failure("Cannot write", path, errno);
        }
        data += n;
        size -= n;
    }
    return {};
}

} // namespace

FileSteps::Result PosixFileSteps::createExclusive(const QString& path) {
    // O_EXCL makes an existing name fail with EEXIST, even if it is a link.
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return failure("Cannot create", path, errno);
    ::close(fd);
    return {};
}

FileSteps::Result PosixFileSteps::copyInto(const QString& source, const QString& destination) {
    Descriptor in;
    in.fd = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        return failure("Cannot read", source, errno);
    Descriptor out;
    // There is no O_CREAT: the destination must exist already, and it keeps its mode.
    out.fd = ::open(native(destination).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out.fd < 0)
        return failure("Cannot write", destination, errno);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in.fd, chunk.data(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure("Cannot read", source, errno);
        if (n == 0)
            break;
        // A Result that tests true holds a failure.
        if (Result written = writeAll(out.fd, chunk.constData(), n, destination))
            return written;
    }
    // Syncs through the descriptor just written, before it is closed.
    return syncDescriptor(out.fd, destination);
}

FileSteps::Result PosixFileSteps::flush(const QString& path) {
    Descriptor file;
    file.fd = ::open(native(path).constData(), O_RDWR | O_CLOEXEC);
    if (file.fd < 0)
        return failure("Cannot open", path, errno);
    return syncDescriptor(file.fd, path);
}

FileSteps::Result PosixFileSteps::replace(const QString& temporary, const QString& target) {
    // Both names must be on one file system; otherwise rename fails with EXDEV and the target
    // stays as it was.
    if (::rename(native(temporary).constData(), native(target).constData()) != 0)
        return failure("Cannot replace", target, errno);
    return {};
}

void PosixFileSteps::flushDirectory(const QString& directory) {
    Descriptor dir;
    dir.fd = ::open(native(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) // A folder that can't be opened is no failure: see the interface.
        ::fsync(dir.fd);
}

FileSteps::Result PosixFileSteps::makeDirectory(const QString& path) {
    // The umask can narrow mkdir's mode, so chmod sets 0700 outright, on a folder that already
    // existed too.
    if (::mkdir(native(path).constData(), 0700) != 0 && errno != EEXIST)
        return failure("Cannot create the folder", path, errno);
    ::chmod(native(path).constData(), 0700);
    return {};
}

FileSteps::Result PosixFileSteps::remove(const QString& path) {
    // A file that is already gone counts as deleted.
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT)
        return failure("Cannot delete", path, errno);
    return {};
}
