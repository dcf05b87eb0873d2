/*
 * Opens a file in layers, each checked before the next is touched. read() parses the header and
 * derives the transformed key, then hands over to readVersion3() or readVersion4(), which derive
 * the master key, decrypt, join the blocks, inflate and pass the XML with its inner stream to
 * KdbxXmlReader. Version 3 decrypts first and checks the blocks inside; version 4 checks the
 * blocks first and decrypts what they held. Scope guards wipe the long-lived secrets on every way
 * out.
 */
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
    // The extra byte makes the base of the HMAC keys differ from the master key, though both come
    // from the same seed and transformed key. The writer appends the same byte.
    if (sha512)
        input += '\x01';
    QByteArray out = sha512 ? KdbxCrypto::sha512(input) : KdbxCrypto::sha256(input);
    KdbxCrypto::wipe(input);
    return out;
}

const Refusal damaged{Refusal::Reason::KdbxDamaged};

std::optional<Refusal> decrypt(const KdbxHeader& h, const QByteArray& key, const QByteArray& data,
                               QByteArray& plain) {
    // `false` asks for decryption. ChaCha20 needs no direction, as XORing the same key stream
    // undoes itself.
    if (h.cipher == KdbxHeader::Cipher::Aes256)
        return KdbxCrypto::aesCbc(false, key, h.iv, data, plain);
    return KdbxCrypto::chacha20(key, h.iv, data, plain);
}

// KDBX 3.1's hashed blocks: index, SHA-256 of the data, size, data; an empty block ends them.
std::optional<Refusal> hashedBlocks(const QByteArray& data, qsizetype from, QByteArray& out) {
    qsizetype at = from;
    for (quint32 index = 0;; ++index) {
        // 40 bytes are the fixed part of a block: index 4, hash 32, size 4.
        if (data.size() - at < 40)
            return damaged;
        if (readLe<quint32>(data.constData() + at) != index)
            return damaged;
        const QByteArray hash = data.mid(at + 4, 32);
        // The size is read as signed and widened, so a value with the top bit set turns up
        // negative and is refused. Comparing it with the bytes left, instead of adding it to `at`,
        // keeps the sum from running past the end.
        const qint64 size = readLe<qint32>(data.constData() + at + 36);
        at += 40;
        if (size < 0 || size > data.size() - at)
            return damaged;
        // The end block has no data to hash; its hash field must be 32 zero bytes. Anything after
        // it is ignored.
        if (size == 0) {
            if (hash != QByteArray(32, '\0'))
                return damaged;
            return std::nullopt;
        }
        const QByteArrayView block(data.constData() + at, size);
        if (KdbxCrypto::sha256(block) != hash)
            return damaged;
        out.append(block);
        at += size;
    }
}

// Each block has its own key, SHA-512 over the 8-byte index and the base. A block moved to another
// place is then checked with the wrong key and fails.
QByteArray blockKey(const QByteArray& hmacBase, quint64 index) {
    QByteArray input;
    appendLe<quint64>(input, index);
    input += hmacBase;
    QByteArray out = KdbxCrypto::sha512(input);
    KdbxCrypto::wipe(input);
    return out;
}

// KDBX 4's HMAC blocks: HMAC-SHA-256 over (index, size, data), size, data; an empty block ends them.
std::optional<Refusal> hmacBlocks(const QByteArray& file, qsizetype from, const QByteArray& hmacBase,
                                  QByteArray& out) {
    qsizetype at = from;
    for (quint64 index = 0;; ++index) {
        if (file.size() - at < 36)
            return damaged;
        const QByteArray mac = file.mid(at, 32);
        const qint64 size = readLe<qint32>(file.constData() + at + 32);
        if (size < 0 || size > file.size() - at - 36)
            return damaged;
        QByteArray signedPart;
        appendLe<quint64>(signedPart, index);
        // Size and data lie next to each other in the file, so one append covers both. For 100
        // bytes of data the signed part is 8 + 4 + 100 = 112 bytes, and the next block starts 136
        // bytes on.
        signedPart.append(file.constData() + at + 32, 4 + size);
        QByteArray key = blockKey(hmacBase, index);
        const bool good = KdbxCrypto::hmacSha256(key, signedPart) == mac;
        KdbxCrypto::wipe(key);
        if (!good)
            return damaged;
        // Tested only after the HMAC, so the end block is verified too and a file cut off between
        // two blocks is refused.
        if (size == 0)
            return std::nullopt;
        out.append(file.constData() + at + 36, size);
        at += 36 + size;
    }
}

// Inflates the payload in place when the header says it is gzipped; the packed copy is wiped.
std::optional<Refusal> unpack(const KdbxHeader& h, QByteArray& payload) {
    if (!h.gzip)
        return std::nullopt;
    QByteArray inflated;
    // The limit bounds what a small packed payload may grow to. On a refusal `payload` holds
    // whatever was inflated so far, and the caller's guard wipes it.
    std::optional<Refusal> refusal = KdbxCrypto::gunzip(payload, KdbxReader::maximumBytes, inflated);
    KdbxCrypto::wipe(payload);
    payload = std::move(inflated);
    return refusal;
}

std::optional<Refusal> readVersion3(const QByteArray& file, const KdbxHeader& h,
                                    const QByteArray& transformed, QList<KdbxEntry>& entries) {
    QByteArray masterKey = hashOf(h.masterSeed, transformed);
    QByteArray plain;
    // Captures by reference, so it wipes what `plain` holds at the return, not what it holds now.
    auto wipePlain = qScopeGuard([&plain] { KdbxCrypto::wipe(plain); });
    const std::optional<Refusal> undecrypted = decrypt(h, masterKey, file.mid(h.end), plain);
    KdbxCrypto::wipe(masterKey);
    if (undecrypted)
        return undecrypted;
    // The first 32 decrypted bytes must repeat the value stored in the header; with another key
    // they come out different. This is how version 3 tells a wrong key from a damaged file.
    if (plain.size() < 32 || plain.left(32) != h.streamStartBytes)
        return Refusal{Refusal::Reason::KdbxWrongKey};
    QByteArray payload;
    auto wipePayload = qScopeGuard([&payload] { KdbxCrypto::wipe(payload); });
    if (std::optional<Refusal> refusal = hashedBlocks(plain, 32, payload))
        return refusal;
    if (std::optional<Refusal> refusal = unpack(h, payload))
        return refusal;
    // Must come before the stream is made, as its constructor throws on an id or key that this
    // check refuses.
    if (std::optional<Refusal> refusal = KdbxInnerStream::refusalFor(h.innerStreamId, h.protectedStreamKey))
        return refusal;
    KdbxInnerStream stream(h.innerStreamId, h.protectedStreamKey);
    // The hash of the header goes along to the XML reader. Version 4 passes none, having checked
    // its header already.
    return KdbxXmlReader::read(payload, stream, entries, KdbxCrypto::sha256(h.bytes));
}

std::optional<Refusal> readVersion4(const QByteArray& file, const KdbxHeader& h,
                                    const QByteArray& transformed, QList<KdbxEntry>& entries) {
    // Two 32-byte values follow the header: its SHA-256, then its HMAC. The hash needs no key, so
    // a mismatch there means damage; once it fits, a mismatch of the HMAC points to the key.
    if (file.size() - h.end < 64)
        return damaged;
    if (KdbxCrypto::sha256(h.bytes) != file.mid(h.end, 32))
        return damaged;
    QByteArray hmacBase = hashOf(h.masterSeed, transformed, true);
    auto wipeBase = qScopeGuard([&hmacBase] { KdbxCrypto::wipe(hmacBase); });
    {
        // The header takes the index with all 64 bits set, which the data blocks, counted from 0,
        // do not reach.
        QByteArray headerKey = blockKey(hmacBase, ~quint64(0));
        const bool good = KdbxCrypto::hmacSha256(headerKey, h.bytes) == file.mid(h.end + 32, 32);
        KdbxCrypto::wipe(headerKey);
        if (!good)
            return Refusal{Refusal::Reason::KdbxWrongKey};
    }
    QByteArray encrypted;
    if (std::optional<Refusal> refusal = hmacBlocks(file, h.end + 64, hmacBase, encrypted))
        return refusal;
    QByteArray masterKey = hashOf(h.masterSeed, transformed);
    QByteArray payload;
    auto wipePayload = qScopeGuard([&payload] { KdbxCrypto::wipe(payload); });
    const std::optional<Refusal> undecrypted = decrypt(h, masterKey, encrypted, payload);
    KdbxCrypto::wipe(masterKey);
    if (undecrypted)
        return undecrypted;
    if (std::optional<Refusal> refusal = unpack(h, payload))
        return refusal;
    // The inner header: the inner stream's id and key, attachments (not kept).
    quint32 streamId = 0;
    QByteArray streamKey;
    auto wipeKey = qScopeGuard([&streamKey] { KdbxCrypto::wipe(streamKey); });
    qsizetype at = 0;
    for (;;) {
        // Each field is an id of 1 byte, a size of 4 and the value. With a 4-byte stream id, a
        // 64-byte key and an empty end field, the XML starts at 9 + 69 + 5 = 83.
        if (payload.size() - at < 5)
            return damaged;
        const quint8 id = static_cast<quint8>(payload[at]);
        const qint64 size = readLe<qint32>(payload.constData() + at + 1);
        at += 5;
        if (size < 0 || size > payload.size() - at)
            return damaged;
        if (id == InnerEnd) {
            at += size;
            break;
        }
        if (id == InnerStreamId) {
            if (size != 4)
                return damaged;
            streamId = readLe<quint32>(payload.constData() + at);
        } else if (id == InnerStreamKey) {
            // Fields with other ids are stepped over. If the id or key never turns up, the initial
            // 0 or empty value is refused below.
            streamKey = payload.mid(at, size);
        }
        at += size;
    }
    if (std::optional<Refusal> refusal = KdbxInnerStream::refusalFor(streamId, streamKey))
        return refusal;
    KdbxInnerStream stream(streamId, streamKey);
    // The XML is read in place, so the one decrypted copy is the one wiped.
    const QByteArray xml = QByteArray::fromRawData(payload.constData() + at, payload.size() - at);
    return KdbxXmlReader::read(xml, stream, entries);
}

} // namespace

std::optional<Refusal> KdbxReader::read(const QByteArray& file, const KdbxKey& key,
                                        QList<KdbxEntry>& entries) {
    // Done first, so a refusal of the header or key leaves no entries from an earlier call.
    entries.clear();
    KdbxHeader h;
    if (std::optional<Refusal> refusal = KdbxHeader::parse(file, h))
        return refusal;
    QByteArray transformed;
    auto wipeTransformed = qScopeGuard([&transformed] { KdbxCrypto::wipe(transformed); });
    if (std::optional<Refusal> refusal = h.transform(key.composite(), transformed))
        return refusal;
    // Every major version but 3 is read as version 4, so this relies on parse() letting only these
    // two through.
    if (h.major == 3)
        return readVersion3(file, h, transformed, entries);
    return readVersion4(file, h, transformed, entries);
}
