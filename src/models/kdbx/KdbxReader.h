#pragma once

#include "models/kdbx/KdbxEntry.h"
#include "models/kdbx/KdbxKey.h"
#include "models/outcomes/Refusal.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Opens a KeePass file (KDBX 3.1: AES-KDF, AES-256 or ChaCha20, hashed blocks, Salsa20 inner
// stream; KDBX 4.0/4.1: Argon2d, Argon2id or AES-KDF, AES-256 or ChaCha20, HMAC blocks, inner
// header, ChaCha20 inner stream; gzip or not) with a composite key and answers its entries, or
// the Refusal, with its reason, of a file it refuses (`entries` then empty); the decrypted
// payload and the derived keys are wiped before it returns.
class KdbxReader {
public:
    KdbxReader() = delete;

    // What a decrypted payload may unpack to, and so what a file may be.
    static constexpr qsizetype maximumBytes = 256 * 1024 * 1024;

    [[nodiscard]] static std::optional<Refusal> read(const QByteArray& file, const KdbxKey& key,
                                                     QList<KdbxEntry>& entries);
};
