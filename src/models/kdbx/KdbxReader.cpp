#include "models/kdbx/KdbxReader.h"

#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxFormat.h"
#include "models/kdbx/KdbxHeader.h"
#include "models/kdbx/KdbxInnerStream.h"
#include "models/kdbx/KdbxXmlReader.h"
#include "models/outcomes/Refusal.h"

#include <QScopeGuard>

using namespace KdbxFormat;

namespace {

// A hash over two pieces of key material; the joined copy is wiped.
QByteArray hashOf(const QByteArray& a, const QByteArray& b, bool sha512 = false) {
    QByteArray input = a + b;
    if (sha512)
        input += '\x01';
    QByteArray out = sha512 ? KdbxCrypto::sha512(input) : KdbxCrypto::sha256(input);
    KdbxCrypto::wipe(input);
    return out;
}

QByteArray decrypt(const KdbxHeader& h, const QByteArray& key, const QByteArray& data) {
    if (h.cipher == KdbxHeader::Cipher::Aes256)
        return KdbxCrypto::aesCbc(false, key, h.iv, data);
    return KdbxCrypto::chacha20(key, h.iv, data);
}

// KDBX 3.1's hashed blocks: index, SHA-256 of the data, size, data; an empty block ends them.
QByteArray hashedBlocks(const QByteArray& data, qsizetype from) {
    QByteArray out;
    qsizetype at = from;
    for (quint32 index = 0;; ++index) {
        if (data.size() - at < 40)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        if (readLe<quint32>(data.constData() + at) != index)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        const QByteArray hash = data.mid(at + 4, 32);
        const qint64 size = readLe<qint32>(data.constData() + at + 36);
        at += 40;
        if (size < 0 || size > data.size() - at)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        if (size == 0) {
            if (hash != QByteArray(32, '\0'))
                throw Refusal{Refusal::Reason::KdbxDamaged};
            return out;
        }
        const QByteArrayView block(data.constData() + at, size);
        if (KdbxCrypto::sha256(block) != hash)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        out.append(block);
        at += size;
    }
}

QByteArray blockKey(const QByteArray& hmacBase, quint64 index) {
    QByteArray input;
    appendLe<quint64>(input, index);
    input += hmacBase;
    QByteArray out = KdbxCrypto::sha512(input);
    KdbxCrypto::wipe(input);
    return out;
}

// KDBX 4's HMAC blocks: HMAC-SHA-256 over (index, size, data), size, data; an empty block ends them.
QByteArray hmacBlocks(const QByteArray& file, qsizetype from, const QByteArray& hmacBase) {
    QByteArray out;
    qsizetype at = from;
    for (quint64 index = 0;; ++index) {
        if (file.size() - at < 36)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        const QByteArray mac = file.mid(at, 32);
        const qint64 size = readLe<qint32>(file.constData() + at + 32);
        if (size < 0 || size > file.size() - at - 36)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        QByteArray signedPart;
        appendLe<quint64>(signedPart, index);
        signedPart.append(file.constData() + at + 32, 4 + size);
        QByteArray key = blockKey(hmacBase, index);
        const bool good = KdbxCrypto::hmacSha256(key, signedPart) == mac;
        KdbxCrypto::wipe(key);
        if (!good)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        if (size == 0)
            return out;
        out.append(file.constData() + at + 36, size);
        at += 36 + size;
    }
}

QList<KdbxEntry> readVersion3(const QByteArray& file, const KdbxHeader& h, const QByteArray& transformed) {
    QByteArray masterKey = hashOf(h.masterSeed, transformed);
    QByteArray plain = decrypt(h, masterKey, file.mid(h.end));
    KdbxCrypto::wipe(masterKey);
    auto wipePlain = qScopeGuard([&plain] { KdbxCrypto::wipe(plain); });
    if (plain.size() < 32 || plain.left(32) != h.streamStartBytes)
        throw Refusal{Refusal::Reason::KdbxWrongKey};
    QByteArray payload = hashedBlocks(plain, 32);
    auto wipePayload = qScopeGuard([&payload] { KdbxCrypto::wipe(payload); });
    if (h.gzip) {
        QByteArray inflated = KdbxCrypto::gunzip(payload, KdbxReader::maximumBytes);
        KdbxCrypto::wipe(payload);
        payload = std::move(inflated);
    }
    KdbxInnerStream stream(h.innerStreamId, h.protectedStreamKey);
    return KdbxXmlReader::read(payload, stream, KdbxCrypto::sha256(h.bytes));
}

QList<KdbxEntry> readVersion4(const QByteArray& file, const KdbxHeader& h, const QByteArray& transformed) {
    if (file.size() - h.end < 64)
        throw Refusal{Refusal::Reason::KdbxDamaged};
    if (KdbxCrypto::sha256(h.bytes) != file.mid(h.end, 32))
        throw Refusal{Refusal::Reason::KdbxDamaged};
    QByteArray hmacBase = hashOf(h.masterSeed, transformed, true);
    auto wipeBase = qScopeGuard([&hmacBase] { KdbxCrypto::wipe(hmacBase); });
    {
        QByteArray headerKey = blockKey(hmacBase, ~quint64(0));
        const bool good = KdbxCrypto::hmacSha256(headerKey, h.bytes) == file.mid(h.end + 32, 32);
        KdbxCrypto::wipe(headerKey);
        if (!good)
            throw Refusal{Refusal::Reason::KdbxWrongKey};
    }
    QByteArray encrypted = hmacBlocks(file, h.end + 64, hmacBase);
    QByteArray masterKey = hashOf(h.masterSeed, transformed);
    QByteArray payload = decrypt(h, masterKey, encrypted);
    KdbxCrypto::wipe(masterKey);
    auto wipePayload = qScopeGuard([&payload] { KdbxCrypto::wipe(payload); });
    if (h.gzip) {
        QByteArray inflated = KdbxCrypto::gunzip(payload, KdbxReader::maximumBytes);
        KdbxCrypto::wipe(payload);
        payload = std::move(inflated);
    }
    // The inner header: the inner stream's id and key, attachments (not kept).
    quint32 streamId = 0;
    QByteArray streamKey;
    auto wipeKey = qScopeGuard([&streamKey] { KdbxCrypto::wipe(streamKey); });
    qsizetype at = 0;
    for (;;) {
        if (payload.size() - at < 5)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        const quint8 id = static_cast<quint8>(payload[at]);
        const qint64 size = readLe<qint32>(payload.constData() + at + 1);
        at += 5;
        if (size < 0 || size > payload.size() - at)
            throw Refusal{Refusal::Reason::KdbxDamaged};
        if (id == InnerEnd) {
            at += size;
            break;
        }
        if (id == InnerStreamId) {
            if (size != 4)
                throw Refusal{Refusal::Reason::KdbxDamaged};
            streamId = readLe<quint32>(payload.constData() + at);
        } else if (id == InnerStreamKey) {
            streamKey = payload.mid(at, size);
        }
        at += size;
    }
    KdbxInnerStream stream(streamId, streamKey);
    // The XML is read in place, so the one decrypted copy is the one wiped.
    const QByteArray xml = QByteArray::fromRawData(payload.constData() + at, payload.size() - at);
    return KdbxXmlReader::read(xml, stream);
}

} // namespace

QList<KdbxEntry> KdbxReader::read(const QByteArray& file, const KdbxKey& key) {
    const KdbxHeader h = KdbxHeader::parse(file);
    QByteArray transformed = h.transform(key.composite());
    auto wipeTransformed = qScopeGuard([&transformed] { KdbxCrypto::wipe(transformed); });
    if (h.major == 3)
        return readVersion3(file, h, transformed);
    return readVersion4(file, h, transformed);
}
