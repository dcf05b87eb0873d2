/*
 * Does the steps of a durable file write through Qt and the C++ library, with Win32 calls for
 * flushing and replacing on Windows. A step that can fail answers an empty Result on success, or a
 * failure with a message, the path, an error number and the system's reason. No state is kept
 * between calls, so the order of steps is the caller's to keep. copyInto() ends by calling flush()
 * on what it wrote.
 */
#include "platform/files/PortableFileSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

FileSteps::Result failure(const char* what, const QString& path, int error, const QString& reason) {
    return FileFailure{QString::fromLatin1(what), path, error, reason};
}

// The errno value of a system error where there is one (the C++ library maps Windows' own error
// codes onto them), 0 otherwise.
int portableErrno(const std::error_code& error) {
    // On Windows this turns ERROR_ACCESS_DENIED (5) into the generic EACCES. A code without a
    // counterpart keeps its own category, whose numbers are not errno values, hence the 0 below.
    const std::error_condition condition = error.default_error_condition();
    return condition.category() == std::generic_category() ? condition.value() : 0;
}

FileSteps::Result systemFailure(const char* what, const QString& path, const std::error_code& error) {
    return failure(what, path, portableErrno(error), QString::fromStdString(error.message()));
}

// UTF-8 is Qt's file name encoding on Unix; on Windows the library converts it to UTF-16.
std::filesystem::path fsPath(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    // The char8_t type tells the library that the bytes are UTF-8; plain char would be read in the
    // system's narrow encoding on Windows.
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()),
                                               static_cast<std::size_t>(utf8.size())));
}

#ifdef _WIN32
// Call it straight after the failed call: a further Win32 call may overwrite the thread's last
// error.
std::error_code lastError() {
    return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

// The pointer leads into nativePath's own buffer, so the string must outlive its use.
const wchar_t* wide(const QString& nativePath) {
    return reinterpret_cast<const wchar_t*>(nativePath.utf16());
}
#endif

} // namespace

FileSteps::Result PortableFileSteps::createExclusive(const QString& path) {
    QFile file(path);
    // NewOnly makes the open fail when the file exists, so an existing file is neither emptied nor
    // given new permissions.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return {};
    // QFile gives no errno, so the number is worked out afterwards: EEXIST if something stands at
    // the path now, EIO for every other cause.
    const int error = QFileInfo::exists(path) ? EEXIST : EIO;
    return failure("Cannot create", path, error, file.errorString());
}

FileSteps::Result PortableFileSteps::copyInto(const QString& source, const QString& destination) {
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return failure("Cannot read", source, 0, in.errorString());
        QFile out(destination);
        // Creates a missing destination and empties an existing one before the first read.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return failure("Cannot write", destination, 0, out.errorString());
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        // read() answers 0 at the end and -1 on an error. A file of 150000 bytes comes as 65536,
        // 65536 and 18928 bytes, then 0 ends the loop.
        for (qint64 n; (n = in.read(chunk.data(), chunk.size())) != 0;) {
            if (n < 0)
                return failure("Cannot read", source, 0, in.errorString());
            if (out.write(chunk.constData(), n) != n)
                return failure("Cannot write", destination, 0, out.errorString());
        }
        // QFile buffers writes, so an error may show only here; the destructor's close could not
        // report it.
        if (!out.flush())
            return failure("Cannot write", destination, 0, out.errorString());
    }
    // The block above has closed both files, so flush() opens the destination afresh by its name.
    return flush(destination);
}

FileSteps::Result PortableFileSteps::flush(const QString& path) {
#ifdef _WIN32
    const QString nativePath = QDir::toNativeSeparators(path);
    // FlushFileBuffers needs a handle with write access. OPEN_EXISTING makes a missing file a
    // failure instead of creating it.
    const HANDLE file = ::CreateFileW(wide(nativePath), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return systemFailure("Cannot open", path, lastError());
    const bool flushed = ::FlushFileBuffers(file) != 0;
    // Taken before CloseHandle, which may change the last error.
    const std::error_code error = flushed ? std::error_code() : lastError();
    ::CloseHandle(file);
    if (!flushed)
        return systemFailure("Cannot flush", path, error);
    return {};
#else
    // ExistingOnly: a plain ReadWrite open would create a missing file and call that flushed.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || !file.flush())
        return failure("Cannot flush", path, 0, file.errorString());
    return {};
#endif
}

FileSteps::Result PortableFileSteps::replace(const QString& temporary, const QString& target) {
#ifdef _WIN32
    const QString from = QDir::toNativeSeparators(temporary);
    const QString to = QDir::toNativeSeparators(target);
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy.
    if (!::MoveFileExW(wide(from), wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return systemFailure("Cannot replace", target, lastError());
    return {};
#else
    std::error_code error;
    // The overload with an error code reports a failed rename through it instead of throwing.
    std::filesystem::rename(fsPath(temporary), fsPath(target), error);
    if (error)
        return systemFailure("Cannot replace", target, error);
    return {};
#endif
}

void PortableFileSteps::flushDirectory(const QString&) {}

FileSteps::Result PortableFileSteps::makeDirectory(const QString& path) {
    std::error_code error;
    // Creates the last level only, so the parent must exist. A folder already there counts as
    // success and gets the permissions below too.
    std::filesystem::create_directory(fsPath(path), error);
    if (error && !QFileInfo(path).isDir())
        return systemFailure("Cannot create the folder", path, error);
    // Owner only where the system has such modes; elsewhere the folder inherits its parent's access.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return {};
}

FileSteps::Result PortableFileSteps::remove(const QString& path) {
    // QFile removes files only: a folder of that name is a failure, as with unlink(2).
    QFile file(path);
    // A missing file is success, so a repeated removal does no harm.
    if (file.exists() && !file.remove())
        return failure("Cannot delete", path, 0, file.errorString());
    return {};
}
