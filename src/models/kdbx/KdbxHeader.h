#pragma once

#include "models/outcomes/Refusal.h"

#include <QByteArray>

#include <optional>

// The outer header of a KeePass file (KDBX 3.1 and 4.x), checked as it is read: signatures and
// version, cipher, compression, seeds, the key derivation and its parameters. Refuses anything it
// cannot use, before any key is derived or any large buffer allocated.
struct KdbxHeader {
    enum class Cipher { Aes256, ChaCha20 };
    enum class Kdf { Aes, Argon2d, Argon2id };

    // The limits of what a file may ask for: Argon2's memory, its passes, and AES-KDF's rounds.
    static constexpr quint64 maximumMemory = 1024ull * 1024 * 1024;
    static constexpr quint64 maximumIterations = 1000;
    static constexpr quint64 maximumAesRounds = 1ull << 31;

    quint16 major = 0;
    quint16 minor = 0;
    Cipher cipher = Cipher::Aes256;
    bool gzip = false;
    QByteArray masterSeed;
    QByteArray iv;
    // KDBX 3.1 only: the inner stream and the first bytes of the decrypted payload.
    QByteArray protectedStreamKey;
    QByteArray streamStartBytes;
    quint32 innerStreamId = 0;

    Kdf kdf = Kdf::Aes;
    QByteArray seed; // AES-KDF's seed or Argon2's salt
    quint64 rounds = 0;
    quint32 parallelism = 0;
    quint64 memory = 0;
    quint64 iterations = 0;
    quint32 argonVersion = 0;
    QByteArray argonSecret;
    QByteArray argonAssociated;

    // The header's bytes (from the signature to its end marker) and where the rest begins.
    QByteArray bytes;
    qsizetype end = 0;

    [[nodiscard]] static std::optional<Refusal> parse(const QByteArray& file, KdbxHeader& header);
    // The key derivation of this header applied to a composite key.
    [[nodiscard]] std::optional<Refusal> transform(const QByteArray& composite,
                                                   QByteArray& transformed) const;
};
