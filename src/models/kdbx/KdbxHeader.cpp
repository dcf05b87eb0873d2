#include "models/kdbx/KdbxHeader.h"

#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxFormat.h"
#include "models/outcomes/Refusal.h"

#include <QHash>
#include <QString>

using namespace KdbxFormat;

namespace {

// Reads bounded pieces of a byte array; running past the end is a damaged file.
class Cursor {
public:
    Cursor(const QByteArray& data, qsizetype at) : m_data(data), m_at(at) {}
    qsizetype at() const { return m_at; }
    QByteArray take(qsizetype n) {
        if (n < 0 || n > m_data.size() - m_at)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        QByteArray out = m_data.mid(m_at, n);
        m_at += n;
        return out;
    }
    template <typename T> T number() {
        const QByteArray b = take(sizeof(T));
        return readLe<T>(b.constData());
    }

private:
    const QByteArray& m_data;
    qsizetype m_at;
};

quint64 integer(const QByteArray& value) {
    if (value.size() == 4)
        return readLe<quint32>(value.constData());
    if (value.size() == 8)
        return readLe<quint64>(value.constData());
    throw Refusal{Refusal::Reason::KdbxDamaged};
}

// KDBX 4's variant dictionary: name → (type, value).
QHash<QString, QPair<quint8, QByteArray>> variants(const QByteArray& data) {
    Cursor in(data, 0);
    const quint16 version = in.number<quint16>();
    if ((version & 0xFF00) != 0x0100)
        throw Refusal{Refusal::Reason::KdbxDamaged};
    QHash<QString, QPair<quint8, QByteArray>> out;
    for (;;) {
        const quint8 type = in.number<quint8>();
        if (type == VariantEnd)
            break;
        const QString name = QString::fromUtf8(in.take(in.number<qint32>()));
        const QByteArray value = in.take(in.number<qint32>());
        out.insert(name, {type, value});
    }
    return out;
}

void readKdfParameters(KdbxHeader& h, const QByteArray& data) {
    const auto v = variants(data);
    const QByteArray uuid = v.value(QStringLiteral("$UUID")).second;
    auto number = [&v](const char* name) {
        const auto it = v.find(QString::fromLatin1(name));
        if (it == v.end())
            throw Refusal{Refusal::Reason::KdbxDamaged};
        return integer(it->second);
    };
    if (uuid == aesKdf() || uuid == aesKdfKdbx4()) {
        h.kdf = KdbxHeader::Kdf::Aes;
        h.rounds = number("R");
        h.seed = v.value(QStringLiteral("S")).second;
        return;
    }
    if (uuid == argon2d())
        h.kdf = KdbxHeader::Kdf::Argon2d;
    else if (uuid == argon2id())
        h.kdf = KdbxHeader::Kdf::Argon2id;
    else
        throw Refusal{Refusal::Reason::KdbxUnknownKdf};
    h.seed = v.value(QStringLiteral("S")).second;
    h.parallelism = static_cast<quint32>(std::min<quint64>(number("P"), 0xFFFFFFFFull));
    h.memory = number("M");
    h.iterations = number("I");
    h.argonVersion = static_cast<quint32>(std::min<quint64>(number("V"), 0xFFFFFFFFull));
    h.argonSecret = v.value(QStringLiteral("K")).second;
    h.argonAssociated = v.value(QStringLiteral("A")).second;
}

void check(const KdbxHeader& h) {
    if (h.masterSeed.size() != 32 || h.seed.isEmpty())
        throw Refusal{Refusal::Reason::KdbxDamaged};
    if (h.iv.size() != (h.cipher == KdbxHeader::Cipher::Aes256 ? 16 : 12))
        throw Refusal{Refusal::Reason::KdbxDamaged};
    if (h.kdf == KdbxHeader::Kdf::Aes) {
        if (h.seed.size() != 32)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        if (h.rounds > KdbxHeader::maximumAesRounds)
            throw Refusal{Refusal::Reason::KdbxTooDemanding};
        return;
    }
    if (h.memory > KdbxHeader::maximumMemory || h.iterations > KdbxHeader::maximumIterations)
        throw Refusal{Refusal::Reason::KdbxTooDemanding};
    if (h.parallelism < 1 || h.parallelism > 0xFFFFFF || h.iterations < 1 ||
        h.memory < 8ull * 1024 * h.parallelism || h.seed.size() < 8 || h.seed.size() > 1024 ||
        (h.argonVersion != 0x10 && h.argonVersion != 0x13))
        throw Refusal{Refusal::Reason::KdbxDamaged};
    if (h.major < 4)
        throw Refusal{Refusal::Reason::KdbxDamaged};
}

} // namespace

KdbxHeader KdbxHeader::parse(const QByteArray& file) {
    if (file.size() < 12 || readLe<quint32>(file.constData()) != signature1)
        throw Refusal{Refusal::Reason::KdbxNotKeePass};
    if (readLe<quint32>(file.constData() + 4) != signature2)
        throw Refusal{
            Refusal::Reason::KdbxNotKeePass}; // KeePass 1 files (.kdb) carry another second signature
    KdbxHeader h;
    const quint32 version = readLe<quint32>(file.constData() + 8);
    h.major = static_cast<quint16>(version >> 16);
    h.minor = static_cast<quint16>(version & 0xFFFF);
    if (h.major != 3 && h.major != 4)
        throw Refusal{Refusal::Reason::KdbxUnsupportedVersion};
    if (h.major == 3 && h.minor < 1)
        throw Refusal{Refusal::Reason::KdbxUnsupportedVersion};

    bool haveCipher = false;
    bool haveKdf = false;
    Cursor in(file, 12);
    for (;;) {
        const quint8 id = in.number<quint8>();
        const qsizetype size =
            h.major == 3 ? qsizetype(in.number<quint16>()) : qsizetype(in.number<qint32>());
        const QByteArray value = in.take(size);
        if (id == EndOfHeader)
            break;
        switch (id) {
        case CipherId:
            if (value == aes256())
                h.cipher = Cipher::Aes256;
            else if (value == chacha20())
                h.cipher = Cipher::ChaCha20;
            else
                throw Refusal{Refusal::Reason::KdbxUnknownCipher};
            haveCipher = true;
            break;
        case CompressionFlags: {
            const quint64 flags = integer(value);
            if (flags > 1)
                throw Refusal{Refusal::Reason::KdbxDamaged};
            h.gzip = flags == 1;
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
                throw Refusal{Refusal::Reason::KdbxDamaged};
            h.rounds = readLe<quint64>(value.constData());
            break;
        case ProtectedStreamKey:
            h.protectedStreamKey = value;
            break;
        case StreamStartBytes:
            h.streamStartBytes = value;
            break;
        case InnerRandomStreamId:
            h.innerStreamId = static_cast<quint32>(integer(value));
            break;
        case KdfParameters:
            if (h.major < 4)
                throw Refusal{Refusal::Reason::KdbxDamaged};
            readKdfParameters(h, value);
            haveKdf = true;
            break;
        default:
            break; // comments, public custom data
        }
    }
    if (!haveCipher || !haveKdf)
        throw Refusal{Refusal::Reason::KdbxDamaged};
    if (h.major == 3 && (h.streamStartBytes.size() != 32 || h.protectedStreamKey.isEmpty()))
        throw Refusal{Refusal::Reason::KdbxDamaged};
    check(h);
    h.end = in.at();
    h.bytes = file.left(h.end);
    return h;
}

QByteArray KdbxHeader::transform(const QByteArray& composite) const {
    if (kdf == Kdf::Aes)
        return KdbxCrypto::aesKdf(composite, seed, rounds);
    return KdbxCrypto::argon2(kdf == Kdf::Argon2d ? KdbxCrypto::Argon2Type::D : KdbxCrypto::Argon2Type::Id,
                              composite, seed, parallelism, memory, iterations, argonVersion, argonSecret,
                              argonAssociated);
}
