#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The whole-file reads and writes of the transfers (CSV and KeePass files in and out), on the
// database worker. Failures throw FileError, with the system's reason.
namespace TransferFile {

// The file's bytes, or std::nullopt when it holds more than `limit` bytes: told before anything is
// read into memory (and again when the file grew while it was read).
std::optional<QByteArray> readAtMost(const QString& path, qsizetype limit);

// Writes `bytes` into the existing file at `path` (a temporary file made beside the target),
// unbuffered, to the last byte.
void writeInto(const QString& path, const QByteArray& bytes);

// Puts `bytes` at `destination` whole or not at all: written into a temporary file beside it,
// synced, then renamed over it; the temporary file goes again when any step fails.
void replaceWith(const QString& destination, const QByteArray& bytes);

} // namespace TransferFile
