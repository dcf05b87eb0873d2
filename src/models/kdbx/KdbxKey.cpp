/*
 * Reduces a password and an optional key file to one 32-byte composite key. keyFileKey() turns the
 * file's content into 32 bytes first, trying XML before the raw and hex forms; the constructor
 * then hashes that result together with the password's hash.
 */
#include "models/kdbx/KdbxKey.h"

#include "models/kdbx/KdbxCrypto.h"
#include "models/outcomes/Refusal.h"

#include <QXmlStreamReader>

namespace {

// True for empty text as well, so callers check the length themselves.
bool isHex(const QByteArray& text) {
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The key of an XML key file into `key`, left empty when the file is not one.
std::optional<Refusal> xmlKey(const QByteArray& file, std::optional<QByteArray>& key) {
    key.reset();
    // An empty `key` without a refusal means "not an XML key file", and keyFileKey() goes on to
    // the other forms. The same holds below for XML that is malformed or has no KeyFile element.
    if (!file.trimmed().startsWith("<"))
        return std::nullopt;
    QXmlStreamReader xml(file);
    QString version;
    QByteArray data;
    QString hash;
    bool keyFile = false;
    bool inMeta = false;
    bool inKey = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // A document type or an entity reference ends the reading at once, so no entity can stand
        // in for part of the key.
        if (xml.tokenType() == QXmlStreamReader::DTD || xml.tokenType() == QXmlStreamReader::EntityReference)
            return Refusal{Refusal::Reason::KdbxKeyFileUnreadable};
        // End elements are not looked at. The start of Meta or Key therefore switches the other
        // flag off, which is what ties Version and Data to their parents.
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("KeyFile"))
            keyFile = true;
        else if (name == QLatin1String("Meta"))
            inMeta = true, inKey = false;
        else if (name == QLatin1String("Key"))
            inKey = true, inMeta = false;
        else if (name == QLatin1String("Version") && inMeta)
            version = xml.readElementText().trimmed();
        else if (name == QLatin1String("Data") && inKey) {
            hash = xml.attributes().value(QLatin1String("Hash")).toString();
            data = xml.readElementText().toLatin1();
        }
    }
    if (xml.hasError() || !keyFile)
        return std::nullopt;
    QByteArray found;
    if (version.startsWith(QLatin1String("1."))) {
        found = QByteArray::fromBase64(data.trimmed());
    } else if (version.startsWith(QLatin1String("2."))) {
        QByteArray hex = data;
        hex.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
        if (!isHex(hex))
            return Refusal{Refusal::Reason::KdbxKeyFileUnreadable};
        found = QByteArray::fromHex(hex);
        // The Hash attribute holds the first 4 bytes of the key's SHA-256 as 8 hex digits, in
        // either case. A file without the attribute is accepted unchecked.
        const QByteArray check = KdbxCrypto::sha256(found).left(4).toHex();
        if (!hash.isEmpty() && check.compare(hash.toLatin1(), Qt::CaseInsensitive) != 0)
            return Refusal{Refusal::Reason::KdbxKeyFileUnreadable};
    } else {
        return Refusal{Refusal::Reason::KdbxKeyFileUnreadable};
    }
    // Also catches an absent or empty Data element, which decodes to 0 bytes.
    if (found.size() != 32)
        return Refusal{Refusal::Reason::KdbxKeyFileUnreadable};
    KdbxCrypto::wipe(data);
    key = std::move(found);
    return std::nullopt;
}

} // namespace

std::optional<Refusal> KdbxKey::keyFileKey(const QByteArray& file, QByteArray& key) {
    key.clear();
    std::optional<QByteArray> fromXml;
    if (std::optional<Refusal> refusal = xmlKey(file, fromXml))
        return refusal;
    // The order matters: 64 hex digits give 32 bytes, while 64 bytes with one other character fall
    // through to the hash of the whole file.
    if (fromXml)
        key = std::move(*fromXml);
    else if (file.size() == 32)
        key = file;
    else if (file.size() == 64 && isHex(file))
        key = QByteArray::fromHex(file);
    else
        key = KdbxCrypto::sha256(file);
    return std::nullopt;
}

KdbxKey::KdbxKey(const QString& password, const std::optional<QByteArray>& fileKey) {
    // As KeePassXC: an empty password is no part of the key when a key file is given.
    QByteArray parts;
    // `parts` is 64 bytes with both password and key file, and 32 with one of them. With neither,
    // the hash of the empty password is used, so it is never empty.
    if (!password.isEmpty() || !fileKey) {
        QByteArray utf8 = password.toUtf8();
        parts = KdbxCrypto::sha256(utf8);
        KdbxCrypto::wipe(utf8);
    }
    if (fileKey)
        parts += *fileKey;
    m_composite = KdbxCrypto::sha256(parts);
    KdbxCrypto::wipe(parts);
}

// QByteArray's own copy would share one buffer between the two objects. Building from pointer and
// size gives each its own, for its destructor to wipe.
KdbxKey::KdbxKey(const KdbxKey& other)
    : m_composite(other.m_composite.constData(), other.m_composite.size()) {}

KdbxKey::~KdbxKey() {
    KdbxCrypto::wipe(m_composite);
}
