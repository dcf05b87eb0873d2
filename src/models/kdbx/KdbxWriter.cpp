/*
 * Builds a KDBX 4 file from tiles and a password. write() puts the inner header before the XML and
 * compresses both; seal() derives the keys, encrypts the result and cuts it into authenticated
 * blocks. The layout has to mirror what KdbxReader expects: header, its SHA-256, its HMAC, then
 * blocks up to an empty one. Field sizes and numbers are written in little-endian order.
 */
#include "models/kdbx/KdbxWriter.h"

#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxFormat.h"
#include "models/kdbx/KdbxInnerStream.h"
#include "models/kdbx/KdbxKey.h"
#include "models/kdbx/KdbxXmlWriter.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <stdexcept>

using namespace KdbxFormat;

namespace {

constexpr qsizetype blockSize = 1024 * 1024;

// The writer chooses every parameter itself: a refusal of them by the crypto libraries is a bug,
// never an answer.
template <typename Run> QByteArray ownParameters(Run run) {
    QByteArray out;
    if (run(out))
        throw std::logic_error("the KeePass writer's own parameters were refused");
    return out;
}

// The outer and the inner header share this layout: id, 4-byte size, value. A 4-byte value thus
// takes 9 bytes.
void field(QByteArray& out, quint8 id, const QByteArray& value) {
    out += static_cast<char>(id);
    appendLe<qint32>(out, static_cast<qint32>(value.size()));
    out += value;
}

// Type, key size, key, value size, value. The type must agree with the width of the value, so
// UInt32 goes with le<quint32> and UInt64 with le<quint64>.
void variant(QByteArray& out, quint8 type, const char* name, const QByteArray& value) {
    out += static_cast<char>(type);
    const QByteArray key(name);
    appendLe<qint32>(out, static_cast<qint32>(key.size()));
    out += key;
    appendLe<qint32>(out, static_cast<qint32>(value.size()));
    out += value;
}

template <typename T> QByteArray le(T value) {
    QByteArray out;
    appendLe<T>(out, value);
    return out;
}

// Takes `iterations` separately because the options may hold 0 for "tuned"; the file must name the
// count really used.
QByteArray kdfParameters(const KdbxWriteOptions& o, quint64 iterations, const QByteArray& seed) {
    QByteArray out;
    appendLe<quint16>(out, 0x0100);
    if (o.kdf == KdbxWriteOptions::Kdf::Aes) {
        variant(out, Bytes, "$UUID", aesKdf());
        variant(out, UInt64, "R", le<quint64>(iterations));
        variant(out, Bytes, "S", seed);
    } else {
        variant(out, Bytes, "$UUID", o.kdf == KdbxWriteOptions::Kdf::Argon2d ? argon2d() : argon2id());
        variant(out, Bytes, "S", seed);
        variant(out, UInt32, "P", le<quint32>(o.parallelism));
        variant(out, UInt64, "M", le<quint64>(o.memory));
        variant(out, UInt64, "I", le<quint64>(iterations));
        // Has to equal the version seal() passes to argon2(): a reader derives the key with what
        // stands here, and another value would give another key.
        variant(out, UInt32, "V", le<quint32>(0x13));
    }
    out += static_cast<char>(VariantEnd);
    return out;
}

QByteArray hashOf(const QByteArray& a, const QByteArray& b, bool sha512 = false, const char* tail = nullptr) {
    QByteArray input = a + b;
    // `tail` is appended as a C string up to its terminator, so it cannot carry a zero byte.
    if (tail)
        input += tail;
    QByteArray out = sha512 ? KdbxCrypto::sha512(input) : KdbxCrypto::sha256(input);
    KdbxCrypto::wipe(input);
    return out;
}

QByteArray blockKey(const QByteArray& hmacBase, quint64 index) {
    // 8 bytes of index and 64 of base, hashed to a 64-byte key, as the reader's function of the
    // same name does.
    return hashOf(le<quint64>(index), hmacBase, true);
}

} // namespace

quint64 KdbxWriter::tunedIterations() {
    // Two timings, 2 and 4 passes: the first pass of a run also pays for the memory, so the cost of
    // one more pass is their difference.
    static const quint64 tuned = [] {
        const QByteArray key(32, '\x5A');
        const QByteArray salt = KdbxCrypto::randomBytes(32);
        auto timing = [&](quint64 passes) {
            QElapsedTimer timer;
            timer.start();
            QByteArray derived = ownParameters([&](QByteArray& out) {
                return KdbxCrypto::argon2(KdbxCrypto::Argon2Type::D, key, salt, 2, 64ull * 1024 * 1024,
                                          passes, 0x13, {}, {}, out);
            });
            KdbxCrypto::wipe(derived);
            return static_cast<double>(timer.nsecsElapsed()) / 1e6;
        };
        const double two = timing(2);
        const double four = timing(4);
        // Noise can make the longer run look no slower; the floor of 0.1 ms keeps the division
        // below from a zero or negative divisor.
        const double perPass = std::max(0.1, (four - two) / 2);
        const double rest = 1000.0 - two;
        // With 80 ms for two passes and 140 for four, a pass costs 30 ms, 920 ms remain, and 2 +
        // 30 = 32 passes result. If two passes already take over a second, the answer is 2.
        return std::max<quint64>(2, 2 + static_cast<quint64>(std::max(0.0, rest / perPass)));
    }();
    return tuned;
}

QByteArray KdbxWriter::innerHeader(const QByteArray& streamKey) {
    QByteArray out;
    field(out, InnerStreamId, le<quint32>(KdbxInnerStream::ChaCha20));
    field(out, InnerStreamKey, streamKey);
    // The end field must come last, as the XML starts right behind it.
    field(out, InnerEnd, QByteArray());
    return out;
}

QByteArray KdbxWriter::write(const QList<Tile>& tiles, const QString& password,
                             const KdbxWriteOptions& options) {
    // The inner header and the XML, compressed, then sealed.
    QByteArray streamKey = KdbxCrypto::randomBytes(64);
    QByteArray plain = innerHeader(streamKey);
    {
        KdbxInnerStream stream(KdbxInnerStream::ChaCha20, streamKey);
        // The stream has hashed the key into its own state and `plain` holds it for the reader, so
        // this copy is no longer needed.
        KdbxCrypto::wipe(streamKey);
        QByteArray xml = KdbxXmlWriter::write(tiles, stream);
        plain += xml;
        KdbxCrypto::wipe(xml);
    }
    QByteArray packed = KdbxCrypto::gzip(plain);
    KdbxCrypto::wipe(plain);
    QByteArray out = seal(packed, true, password, options);
    KdbxCrypto::wipe(packed);
    return out;
}

QByteArray KdbxWriter::seal(const QByteArray& packed, bool gzipped, const QString& password,
                            const KdbxWriteOptions& options) {
    quint64 iterations = options.iterations;
    if (iterations == 0)
        iterations = options.kdf == KdbxWriteOptions::Kdf::Aes ? 6'000'000 : tunedIterations();
    const QByteArray masterSeed = KdbxCrypto::randomBytes(32);
    const QByteArray seed = KdbxCrypto::randomBytes(32);
    // AES-CBC needs an IV of one 16-byte block, ChaCha20 a 12-byte nonce. Like both seeds it is
    // drawn anew for each file.
    const QByteArray iv =
        KdbxCrypto::randomBytes(options.cipher == KdbxWriteOptions::Cipher::Aes256 ? 16 : 12);

    QByteArray header;
    appendLe<quint32>(header, signature1);
    appendLe<quint32>(header, signature2);
    appendLe<quint32>(header, version4);
    field(header, CipherId, options.cipher == KdbxWriteOptions::Cipher::Aes256 ? aes256() : chacha20());
    field(header, CompressionFlags, le<quint32>(gzipped ? 1 : 0));
    field(header, MasterSeed, masterSeed);
    field(header, EncryptionIv, iv);
    field(header, KdfParameters, kdfParameters(options, iterations, seed));
    // Nothing may be added to `header` after this: its hash and HMAC below cover every byte from
    // the signature on.
    field(header, EndOfHeader, QByteArray("\r\n\r\n"));

    // No key file is given, so even an empty password is hashed into the key.
    const KdbxKey key(password, std::nullopt);
    QByteArray transformed;
    if (options.kdf == KdbxWriteOptions::Kdf::Aes)
        transformed = ownParameters(
            [&](QByteArray& out) { return KdbxCrypto::aesKdf(key.composite(), seed, iterations, out); });
    else
        transformed = ownParameters([&](QByteArray& out) {
            return KdbxCrypto::argon2(
                options.kdf == KdbxWriteOptions::Kdf::Argon2d ? KdbxCrypto::Argon2Type::D
                                                              : KdbxCrypto::Argon2Type::Id,
                key.composite(), seed, options.parallelism, options.memory, iterations, 0x13, {}, {}, out);
        });
    QByteArray masterKey = hashOf(masterSeed, transformed);
    QByteArray hmacBase = hashOf(masterSeed, transformed, true, "\x01");
    KdbxCrypto::wipe(transformed);
    // Set before the encryption, so both keys are wiped as well when ownParameters() throws.
    auto wipeKeys = qScopeGuard([&] {
        KdbxCrypto::wipe(masterKey);
        KdbxCrypto::wipe(hmacBase);
    });

    const QByteArray encrypted = ownParameters([&](QByteArray& out) {
        return options.cipher == KdbxWriteOptions::Cipher::Aes256
                   ? KdbxCrypto::aesCbc(true, masterKey, iv, packed, out)
                   : KdbxCrypto::chacha20(masterKey, iv, packed, out);
    });

    QByteArray out = header;
    // The plain hash comes before the HMAC; the reader uses the first to detect damage and the
    // second to detect a wrong key.
    out += KdbxCrypto::sha256(header);
    {
        QByteArray headerKey = blockKey(hmacBase, ~quint64(0));
        out += KdbxCrypto::hmacSha256(headerKey, header);
        KdbxCrypto::wipe(headerKey);
    }
    quint64 index = 0;
    for (qsizetype at = 0;; ++index) {
        // For 2.5 MiB this gives blocks 0 and 1 of 1 MiB, block 2 of 0.5 MiB and an empty block 3.
        const qsizetype size = std::min(blockSize, encrypted.size() - at);
        // The index is signed but not stored; the reader counts along and supplies it itself.
        QByteArray signedPart = le<quint64>(index);
        appendLe<qint32>(signedPart, static_cast<qint32>(size));
        signedPart.append(encrypted.constData() + at, size);
        QByteArray k = blockKey(hmacBase, index);
        out += KdbxCrypto::hmacSha256(k, signedPart);
        KdbxCrypto::wipe(k);
        appendLe<qint32>(out, static_cast<qint32>(size));
        out.append(encrypted.constData() + at, size);
        at += size;
        // Leaves only after the empty block has been written with its HMAC, since the reader needs
        // that block to find the end.
        if (size == 0)
            break;
    }
    return out;
}
