#pragma once

#include "models/vault/DbError.h"

#include <QString>

#include <cstring>

// A file-system step on a vault file failed (create, read, write, flush, rename, delete). Carries
// the system's error number where the system gives one (0 otherwise), so the screens can say why in
// plain words; the message names the step and the path, never file content.
class FileError : public DbError {
public:
    FileError(const QString& what, const QString& path, int systemError)
        : FileError(what, path, systemError, QString::fromLocal8Bit(std::strerror(systemError))) {}
    FileError(const QString& what, const QString& path, int systemError, const QString& reason)
        : DbError(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString()),
          m_systemError(systemError) {}

    int systemError() const { return m_systemError; }

private:
    int m_systemError;
};
