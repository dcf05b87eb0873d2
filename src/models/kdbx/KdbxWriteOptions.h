#pragma once

#include <QtGlobal>

// How a KeePass file is written: the key derivation and its cost, and the cipher. The defaults are
// KeePassXC's for a new database; tests give small costs to stay fast.
struct KdbxWriteOptions {
    enum class Kdf { Argon2d, Argon2id, Aes };
    enum class Cipher { Aes256, ChaCha20 };

    Kdf kdf = Kdf::Argon2d;
    Cipher cipher = Cipher::Aes256;
    quint64 memory = 64ull * 1024 * 1024;
    quint32 parallelism = 2;
    // 0: tuned (Argon2 passes to about a second, see KdbxWriter::tunedIterations; AES-KDF rounds).
    quint64 iterations = 0;
};
