/*
 * Turns the start of a KDBX file into a KdbxHeader and derives the transformed key from it.
 * parse() checks the signatures and version, then reads the fields one by one through a Cursor;
 * KDBX 4's key derivation settings pass through variants() and readKdfParameters(). Fields may
 * come in any order, so check() judges sizes and costs only once all of them are read. transform()
 * then hands the stored settings to KdbxCrypto and does not check the costs again, so it belongs
 * after a successful parse().
 */
#include "models/kdbx/KdbxHeader.h"

#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxFormat.h"
#include "models/outcomes/Refusal.h"

#include <QHash>
#include <QString>

using namespace KdbxFormat;

namespace {

const Refusal damaged{Refusal::Reason::KdbxDamaged};

// Reads bounded pieces of a byte array. Running past the end (a damaged file) leaves the cursor
// short: every later piece is empty, and isShort() says so.
class Cursor {
public:
    Cursor(const QByteArray& data, qsizetype at) : m_data(data), m_at(at) {}
    qsizetype at() const { return m_at; }
    bool isShort() const { return m_short; }
    QByteArray take(qsizetype n) {
        // Comparing with what is left avoids the overflow that adding n to the position could
        // cause. Negative lengths, which a signed 32-bit size can give, end up here too.
        if (m_short || n < 0 || n > m_data.size() - m_at) {
            m_short = true;
            return QByteArray();
        }
        QByteArray out = m_data.mid(m_at, n);
        m_at += n;
        return out;
    }
    // Gives 0 when the data runs out. Since 0 is also a valid value, callers must ask isShort()
    // before trusting it.
    template <typename T> T number() {
        const QByteArray b = take(sizeof(T));
        return m_short ? T(0) : readLe<T>(b.constData());
    }

private:
    // Held by reference: the array must outlive the cursor.
    const QByteArray& m_data;
    qsizetype m_at;
    bool m_short = false;
};

// A 4- or 8-byte number; nothing for any other length.
std::optional<quint64> integer(const QByteArray& value) {
    if (value.size() == 4)
        return readLe<quint32>(value.constData());
    if (value.size() == 8)
        return readLe<quint64>(value.constData());
    return std::nullopt;
}

using Variants = QHash<QString, QPair<quint8, QByteArray>>;

// KDBX 4's variant dictionary: name → (type, value).
std::optional<Refusal> variants(const QByteArray& data, Variants& out) {
    Cursor in(data, 0);
    const quint16 version = in.number<quint16>();
    // Only the high byte, the major version, has to match: 0x0100 and 0x01FF pass, 0x0200 is
    // refused.
    if (in.isShort() || (version & 0xFF00) != 0x0100)
        return damaged;
    for (;;) {
        const quint8 type = in.number<quint8>();
        // Must come before the end test, because a short read gives 0, which is also VariantEnd.
        if (in.isShort())
            return damaged;
        if (type == VariantEnd)
            break;
        const QString name = QString::fromUtf8(in.take(in.number<qint32>()));
        const QByteArray value = in.take(in.number<qint32>());
        // One test covers both lengths and both pieces, because a cursor that has run short stays
        // short.
        if (in.isShort())
            return damaged;
        // A repeated name replaces the earlier entry.
        out.insert(name, {type, value});
    }
    return std::nullopt;
}

std::optional<Refusal> readKdfParameters(KdbxHeader& h, const QByteArray& data) {
    Variants v;
    if (std::optional<Refusal> refusal = variants(data, v))
        return refusal;
    // A missing entry reads as empty bytes, which match none of the known ids, so the file is
    // refused as having an unknown key derivation.
    const QByteArray uuid = v.value(QStringLiteral("$UUID")).second;
    // Empty both for a missing name and for a value that is not 4 or 8 bytes long. The stored
    // variant type is not consulted.
    auto number = [&v](const char* name) -> std::optional<quint64> {
        const auto it = v.find(QString::fromLatin1(name));
        if (it == v.end())
            return std::nullopt;
        return integer(it->second);
    };
    if (uuid == aesKdf() || uuid == aesKdfKdbx4()) {
        const std::optional<quint64> rounds = number("R");
        if (!rounds)
            return damaged;
        h.kdf = KdbxHeader::Kdf::Aes;
        h.rounds = *rounds;
        // A missing seed is left empty here and refused later by check().
        h.seed = v.value(QStringLiteral("S")).second;
        return std::nullopt;
    }
    if (uuid == argon2d())
        h.kdf = KdbxHeader::Kdf::Argon2d;
    else if (uuid == argon2id())
        h.kdf = KdbxHeader::Kdf::Argon2id;
    else
        return Refusal{Refusal::Reason::KdbxUnknownKdf};
    const std::optional<quint64> parallelism = number("P");
    const std::optional<quint64> memory = number("M");
    const std::optional<quint64> iterations = number("I");
    const std::optional<quint64> version = number("V");
    if (!parallelism || !memory || !iterations || !version)
        return damaged;
    h.seed = v.value(QStringLiteral("S")).second;
    // Clamped and not just cast, so that an oversized value cannot wrap into a valid one:
    // 0x100000001 would become 1 lane, but as 0xFFFFFFFF it is refused by check(). The version
    // below is treated alike, where 0x100000013 would otherwise pass as 0x13.
    h.parallelism = static_cast<quint32>(std::min<quint64>(*parallelism, 0xFFFFFFFFull));
    h.memory = *memory;
    h.iterations = *iterations;
    h.argonVersion = static_cast<quint32>(std::min<quint64>(*version, 0xFFFFFFFFull));
    h.argonSecret = v.value(QStringLiteral("K")).second;
    h.argonAssociated = v.value(QStringLiteral("A")).second;
    return std::nullopt;
}

// Judges the finished header before any costly work starts. Costs above the maximums are refused
// as too demanding, while sizes and values the algorithms cannot use count as damage.
std::optional<Refusal> check(const KdbxHeader& h) {
    if (h.masterSeed.size() != 32 || h.seed.isEmpty())
        return damaged;
    if (h.iv.size() != (h.cipher == KdbxHeader::Cipher::Aes256 ? 16 : 12))
        return damaged;
    if (h.kdf == KdbxHeader::Kdf::Aes) {
        if (h.seed.size() != 32)
            return damaged;
        if (h.rounds > KdbxHeader::maximumAesRounds)
            return Refusal{Refusal::Reason::KdbxTooDemanding};
        return std::nullopt;
    }
    if (h.memory > KdbxHeader::maximumMemory || h.iterations > KdbxHeader::maximumIterations)
        return Refusal{Refusal::Reason::KdbxTooDemanding};
    // Argon2 needs at least 8 KiB per lane, so 4 lanes require 32768 bytes. It also needs a salt
    // of 8 bytes or more.
    if (h.parallelism < 1 || h.parallelism > 0xFFFFFF || h.iterations < 1 ||
        h.memory < 8ull * 1024 * h.parallelism || h.seed.size() < 8 || h.seed.size() > 1024 ||
        (h.argonVersion != 0x10 && h.argonVersion != 0x13))
        return damaged;
    if (h.major < 4)
        return damaged;
    return std::nullopt;
}

} // namespace

std::optional<Refusal> KdbxHeader::parse(const QByteArray& file, KdbxHeader& h) {
    h = KdbxHeader();
    // The first 12 bytes hold two signatures and the version, and the reads below rely on this
    // length test.
    if (file.size() < 12 || readLe<quint32>(file.constData()) != signature1)
        return Refusal{Refusal::Reason::KdbxNotKeePass};
    if (readLe<quint32>(file.constData() + 4) != signature2)
        return Refusal{
            Refusal::Reason::KdbxNotKeePass}; // KeePass 1 files (.kdb) carry another second signature
    const quint32 version = readLe<quint32>(file.constData() + 8);
    // The high half is the major version and the low half the minor: 0x00040001 is 4.1.
    h.major = static_cast<quint16>(version >> 16);
    h.minor = static_cast<quint16>(version & 0xFFFF);
    if (h.major != 3 && h.major != 4)
        return Refusal{Refusal::Reason::KdbxUnsupportedVersion};
    if (h.major == 3 && h.minor < 1)
        return Refusal{Refusal::Reason::KdbxUnsupportedVersion};

    bool haveCipher = false;
    bool haveKdf = false;
    Cursor in(file, 12);
    for (;;) {
        const quint8 id = in.number<quint8>();
        // Field lengths take 2 bytes in version 3 and 4 bytes in version 4. The 4-byte one is read
        // as signed, so 0xFFFFFFFF becomes -1 and take() refuses it.
        const qsizetype size =
            h.major == 3 ? qsizetype(in.number<quint16>()) : qsizetype(in.number<qint32>());
        const QByteArray value = in.take(size);
        // Has to precede the EndOfHeader test: at the end of a truncated file the id reads as 0,
        // which would look like a proper end.
        if (in.isShort())
            return damaged;
        // The end field's own value has been taken by now, so the cursor stands on the first byte
        // after the header.
        if (id == EndOfHeader)
            break;
        switch (id) {
        case CipherId:
            if (value == aes256())
                h.cipher = Cipher::Aes256;
            else if (value == chacha20())
                h.cipher = Cipher::ChaCha20;
            else
                return Refusal{Refusal::Reason::KdbxUnknownCipher};
            haveCipher = true;
            break;
        case CompressionFlags: {
            const std::optional<quint64> flags = integer(value);
            if (!flags || *flags > 1)
                return damaged;
            h.gzip = *flags == 1;
            break;
        }
        case MasterSeed:
            h.masterSeed = value;
            break;
        case EncryptionIv:
            h.iv = value;
            break;
        case TransformSeed:
            h.seed = value;
            haveKdf = true;
            break;
        case TransformRounds:
            if (value.size() != 8)
                return damaged;
            h.rounds = readLe<quint64>(value.constData());
            break;
        case ProtectedStreamKey:
            h.protectedStreamKey = value;
            break;
        case StreamStartBytes:
            h.streamStartBytes = value;
            break;
        case InnerRandomStreamId: {
            const std::optional<quint64> streamId = integer(value);
            if (!streamId)
                return damaged;
            h.innerStreamId = static_cast<quint32>(*streamId);
            break;
        }
        case KdfParameters:
            if (h.major < 4)
                return damaged;
            if (std::optional<Refusal> refusal = readKdfParameters(h, value))
                return refusal;
            haveKdf = true;
            break;
        default:
            break; // comments, public custom data
        }
    }
    if (!haveCipher || !haveKdf)
        return damaged;
    // Version 3 keeps these two values in the outer header, so they are required here only for
    // that version.
    if (h.major == 3 && (h.streamStartBytes.size() != 32 || h.protectedStreamKey.isEmpty()))
        return damaged;
    if (std::optional<Refusal> refusal = check(h))
        return refusal;
    // `end` is the offset where the rest of the file begins, and `bytes` is the header exactly as
    // stored, signatures included. Both are set only on success; after a refusal `h` may hold some
    // of the fields already read.
    h.end = in.at();
    h.bytes = file.left(h.end);
    return std::nullopt;
}

// For AES the composite key must be 32 bytes long, or aesKdf() refuses it. The time and memory
// this takes are set by the file, within the limits check() applied.
std::optional<Refusal> KdbxHeader::transform(const QByteArray& composite, QByteArray& transformed) const {
    if (kdf == Kdf::Aes)
        return KdbxCrypto::aesKdf(composite, seed, rounds, transformed);
    return KdbxCrypto::argon2(kdf == Kdf::Argon2d ? KdbxCrypto::Argon2Type::D : KdbxCrypto::Argon2Type::Id,
                              composite, seed, parallelism, memory, iterations, argonVersion, argonSecret,
                              argonAssociated, transformed);
}
