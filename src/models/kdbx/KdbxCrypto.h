#pragma once

#include "models/outcomes/Refusal.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

// The primitives a KeePass file is made of, each a thin call into a library: OpenSSL's libcrypto
// (hashes, HMAC, AES-256, ChaCha20, random bytes), nettle (Salsa20, which libcrypto lacks),
// libargon2 and zlib. What a file's bytes can make fail answers a Refusal (a damaged file, a wrong
// key) and leaves `out` empty; the library failing on sound input throws.
class KdbxCrypto {
public:
    KdbxCrypto() = delete;

    static QByteArray sha256(QByteArrayView data);
    static QByteArray sha512(QByteArrayView data);
    static QByteArray hmacSha256(QByteArrayView key, QByteArrayView data);
    static QByteArray randomBytes(int count);

    // AES-256-CBC with PKCS#7 padding. A bad padding on decryption is the wrong-key refusal.
    [[nodiscard]] static std::optional<Refusal> aesCbc(bool encrypt, QByteArrayView key, QByteArrayView iv,
                                                       QByteArrayView data, QByteArray& out);
    // ChaCha20 as KeePass uses it: a 12-byte nonce, the block counter starting at 0.
    [[nodiscard]] static std::optional<Refusal> chacha20(QByteArrayView key, QByteArrayView nonce,
                                                         QByteArrayView data, QByteArray& out);

    // AES-KDF: `rounds` encryptions of the 32-byte key with AES-256-ECB under `seed`, then SHA-256.
    [[nodiscard]] static std::optional<Refusal> aesKdf(QByteArrayView key, QByteArrayView seed,
                                                       quint64 rounds, QByteArray& out);
    enum class Argon2Type { D, Id };
    // Argon2 (version 0x10 or 0x13) to 32 bytes; memory in bytes. Memory the machine cannot give
    // is the too-demanding refusal.
    [[nodiscard]] static std::optional<Refusal> argon2(Argon2Type type, QByteArrayView key,
                                                       QByteArrayView salt, quint32 parallelism,
                                                       quint64 memoryBytes, quint64 iterations,
                                                       quint32 version, QByteArrayView secret,
                                                       QByteArrayView associated, QByteArray& out);

    // gzip. Inflating refuses (KdbxTooLarge) output beyond `limit` bytes.
    [[nodiscard]] static std::optional<Refusal> gunzip(QByteArrayView data, qsizetype limit, QByteArray& out);
    static QByteArray gzip(QByteArrayView data);

    // Zeroes the bytes (OPENSSL_cleanse), so key material leaves no copy in freed memory.
    static void wipe(QByteArray& bytes);
    static void wipe(QString& text);
};
