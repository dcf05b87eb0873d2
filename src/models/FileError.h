#pragma once

#include "DbError.h"

#include <QString>

#include <cstring>

// A file-system step on a vault file failed (create, read, write, flush, rename). Carries the
// system's error number so the screens can say why in plain words; the message names the step and
// the path, never file content.
class FileError : public DbError {
public:
    FileError(const QString& what, const QString& path, int systemError)
        : DbError(QStringLiteral("%1 %2: %3")
                      .arg(what, path, QString::fromLocal8Bit(std::strerror(systemError)))
                      .toStdString()),
          m_systemError(systemError) {}

    int systemError() const { return m_systemError; }

private:
    int m_systemError;
};
