#pragma once

#include "models/kdbx/KdbxWriteOptions.h"
#include "models/records/Tile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Writes tiles as a KDBX 4.0 file the way KeePassXC writes a new database: Argon2d (64 MiB,
// parallelism 2, passes tuned once so that the key takes about a second here, at least 2),
// AES-256-CBC, gzip, HMAC blocks, ChaCha20 inner stream, passwords protected. Categories become
// groups under the root (tiles without one stay in the root); the notes' "URL: …" line becomes the
// entry's URL and its "TOTP: …" line the `otp` attribute (both left out of the notes); a favourite
// carries the tag "favorite".
class KdbxWriter {
public:
    KdbxWriter() = delete;

    static QByteArray write(const QList<Tile>& tiles, const QString& password,
                            const KdbxWriteOptions& options = {});

    // The KDBX 4 container around a payload (inner header and XML) that is already packed:
    // `gzipped` says so in the header. write() seals the gzip of its payload.
    static QByteArray seal(const QByteArray& packed, bool gzipped, const QString& password,
                           const KdbxWriteOptions& options = {});
    // The inner header for a ChaCha20 inner stream with `streamKey`.
    static QByteArray innerHeader(const QByteArray& streamKey);

    // The Argon2d passes at 64 MiB and parallelism 2 that take about one second on this machine,
    // measured once per run (at least 2).
    static quint64 tunedIterations();
};
