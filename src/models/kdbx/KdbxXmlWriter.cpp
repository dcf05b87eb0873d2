/*
 * Builds the XML of an export in one forward pass: write() gives a byte array and the inner stream
 * to a Writer, whose document() emits the metadata, sorts the tiles by category and then writes
 * the groups with their entries. Each entry first goes through split(), which takes the URL and
 * the one-time code out of the notes. Passwords are enciphered at the moment they are written, so
 * element order is also the order in which the keystream is used.
 */
#include "models/kdbx/KdbxXmlWriter.h"

#include "domain/notes/NoteLine.h"
#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxFormat.h"
#include "models/kdbx/KdbxInnerStream.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>
#include <QXmlStreamWriter>

namespace {

// XML 1.0 has no place for most control characters: they are left out (as KeePassXC does).
QString xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The test works on UTF-16 units: surrogates pass it, so characters beyond the basic plane
        // survive. Tab, line feed and carriage return are the only units below 0x20 that are kept.
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF))
            out += c;
    }
    return out;
}

// KDBX 4 times: seconds since 0001-01-01 UTC, little-endian, base64.
QString kdbxTime(const QDateTime& when) {
    QByteArray bytes;
    // The constant is the distance in seconds from year 1 to 1970, so the Unix epoch itself is
    // stored as 62135596800. The eight bytes become 12 base64 characters.
    KdbxFormat::appendLe<qint64>(bytes, when.toSecsSinceEpoch() + 62135596800LL);
    return QString::fromLatin1(bytes.toBase64());
}

// Random on each call, so exporting the same tiles twice gives different ids.
QString newUuid() {
    return QString::fromLatin1(KdbxCrypto::randomBytes(16).toBase64());
}

// Writes one document into `out`, which has to outlive the writer, as the stream does. The time is
// taken once, so all stamps in the document are equal.
class Writer {
public:
    Writer(QByteArray& out, KdbxInnerStream& stream) : m_xml(&out), m_stream(stream) {
        m_now = kdbxTime(QDateTime::currentDateTimeUtc());
    }

    void document(const QList<Tile>& tiles);

private:
    void element(const QString& name, const QString& text) { m_xml.writeTextElement(name, text); }
    void times() {
        m_xml.writeStartElement(QStringLiteral("Times"));
        element(QStringLiteral("LastModificationTime"), m_now);
        element(QStringLiteral("CreationTime"), m_now);
        element(QStringLiteral("LastAccessTime"), m_now);
        element(QStringLiteral("ExpiryTime"), m_now);
        element(QStringLiteral("Expires"), QStringLiteral("False"));
        element(QStringLiteral("UsageCount"), QStringLiteral("0"));
        element(QStringLiteral("LocationChanged"), m_now);
        m_xml.writeEndElement();
    }
    void string(const QString& key, const QString& value, bool isProtected = false) {
        m_xml.writeStartElement(QStringLiteral("String"));
        element(QStringLiteral("Key"), key);
        m_xml.writeStartElement(QStringLiteral("Value"));
        if (isProtected) {
            m_xml.writeAttribute(QStringLiteral("Protected"), QStringLiteral("True"));
            // Control characters are removed before enciphering, so a protected value reads back
            // with the same text as a plain one would. The stream then changes the bytes in place,
            // and its output is arbitrary binary, hence the base64.
            QByteArray bytes = xmlSafe(value).toUtf8();
            m_stream.apply(bytes);
            m_xml.writeCharacters(QString::fromLatin1(bytes.toBase64()));
            KdbxCrypto::wipe(bytes);
        } else {
            m_xml.writeCharacters(xmlSafe(value));
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }
    void entry(const Tile& tile);
    // Leaves the Group element open so that entries and subgroups can follow; the caller closes
    // it.
    void groupStart(const QString& name) {
        m_xml.writeStartElement(QStringLiteral("Group"));
        element(QStringLiteral("UUID"), newUuid());
        element(QStringLiteral("Name"), xmlSafe(name));
        element(QStringLiteral("Notes"), QString());
        element(QStringLiteral("IconID"), QStringLiteral("48"));
        times();
        element(QStringLiteral("IsExpanded"), QStringLiteral("True"));
    }

    QXmlStreamWriter m_xml;
    KdbxInnerStream& m_stream;
    QString m_now;
};

void Writer::entry(const Tile& tile) {
    const KdbxXmlWriter::Split parts = KdbxXmlWriter::split(tile);
    m_xml.writeStartElement(QStringLiteral("Entry"));
    element(QStringLiteral("UUID"), newUuid());
    element(QStringLiteral("IconID"), QStringLiteral("0"));
    element(QStringLiteral("Tags"), tile.favorite ? QStringLiteral("favorite") : QString());
    times();
    string(QStringLiteral("Notes"), parts.notes);
    string(QStringLiteral("Password"), tile.password, true);
    string(QStringLiteral("Title"), tile.name);
    string(QStringLiteral("URL"), parts.url);
    string(QStringLiteral("UserName"), tile.username);
    if (!parts.otp.isEmpty())
        string(QStringLiteral("otp"), parts.otp);
    m_xml.writeEndElement();
}

void Writer::document(const QList<Tile>& tiles) {
    m_xml.setAutoFormatting(false);
    m_xml.writeStartDocument(QStringLiteral("1.0"), true);
    m_xml.writeStartElement(QStringLiteral("KeePassFile"));
    m_xml.writeStartElement(QStringLiteral("Meta"));
    element(QStringLiteral("Generator"), QStringLiteral("Tessely"));
    element(QStringLiteral("DatabaseName"), QStringLiteral("Tessely"));
    element(QStringLiteral("DatabaseNameChanged"), m_now);
    m_xml.writeStartElement(QStringLiteral("MemoryProtection"));
    element(QStringLiteral("ProtectTitle"), QStringLiteral("False"));
    element(QStringLiteral("ProtectUserName"), QStringLiteral("False"));
    element(QStringLiteral("ProtectPassword"), QStringLiteral("True"));
    element(QStringLiteral("ProtectURL"), QStringLiteral("False"));
    element(QStringLiteral("ProtectNotes"), QStringLiteral("False"));
    m_xml.writeEndElement();
    element(QStringLiteral("RecycleBinEnabled"), QStringLiteral("True"));
    element(QStringLiteral("RecycleBinUUID"), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA=="));
    m_xml.writeEndElement(); // Meta

    // Categories in order of first use; the protected values follow document order.
    QStringList categories;
    // The hash has no dependable order, so `categories` remembers it. Tiles in Work, none, Home,
    // Work put the second in the root, the first and fourth in Work, then the third in Home. The
    // pointers refer into `tiles`, which stays unchanged during the call.
    QHash<QString, QList<const Tile*>> byCategory;
    QList<const Tile*> inRoot;
    for (const Tile& tile : tiles) {
        const QString category = tile.category.value_or(QString());
        if (category.isEmpty()) {
            inRoot << &tile;
            continue;
        }
        if (!byCategory.contains(category))
            categories << category;
        byCategory[category] << &tile;
    }
    m_xml.writeStartElement(QStringLiteral("Root"));
    // The Root element is only a wrapper. The group inside it, also named Root, holds the tiles
    // without a category and is closed after the last category group, which makes those its
    // children.
    groupStart(QStringLiteral("Root"));
    for (const Tile* tile : inRoot)
        entry(*tile);
    for (const QString& category : categories) {
        groupStart(category);
        for (const Tile* tile : byCategory.value(category))
            entry(*tile);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement(); // root group
    m_xml.writeEmptyElement(QStringLiteral("DeletedObjects"));
    m_xml.writeEndElement(); // Root
    m_xml.writeEndElement(); // KeePassFile
    m_xml.writeEndDocument();
}

// A bare secret ("JBSW Y3DP …") as the otpauth URI KeePassXC reads, with the defaults of
// authenticator apps (30 s, 6 digits); steam://SECRET as KeePassXC's Steam code (5 characters).
QString otpUri(const QString& value, const QString& name) {
    const QString trimmed = value.trimmed();
    if (trimmed.startsWith(QLatin1String("otpauth://"), Qt::CaseInsensitive))
        return trimmed;
    const bool steam = trimmed.startsWith(QLatin1String("steam://"), Qt::CaseInsensitive);
    QString secret = steam ? trimmed.mid(8) : trimmed;
    secret.remove(QLatin1Char(' '));
    secret = secret.toUpper();
    const QString label =
        QString::fromLatin1(QUrl::toPercentEncoding(name.isEmpty() ? QStringLiteral("Tessely") : name));
    return QStringLiteral("otpauth://totp/%1?secret=%2&period=30&digits=%3%4")
        .arg(label, QString::fromLatin1(QUrl::toPercentEncoding(secret)),
             steam ? QStringLiteral("5") : QStringLiteral("6"),
             steam ? QStringLiteral("&encoder=steam") : QString());
}

} // namespace

KdbxXmlWriter::Split KdbxXmlWriter::split(const Tile& tile) {
    // As the CSV export takes them: the first "URL:" and "TOTP:" lines (any case); a line without
    // a value stays in the notes.
    NoteLine url = NoteLine::url(tile.notes);
    NoteLine totp = NoteLine::totp(tile.notes);
    // Replaced before the lines are handed to without(), so that a line lacking a value is not
    // removed.
    if (url.value().isEmpty())
        url = NoteLine();
    if (totp.value().isEmpty())
        totp = NoteLine();
    Split out;
    out.url = url.value();
    out.otp = totp.found() ? otpUri(totp.value(), tile.name) : QString();
    // Notes with the lines `PIN 12` and `TOTP: abcd efgh` keep `PIN 12` and give a code with
    // secret=ABCDEFGH.
    out.notes = NoteLine::without(tile.notes, {url.line(), totp.line()});
    return out;
}

// The stream has to be unused so far and keyed as the inner header will say; a reader starts at
// the beginning of the keystream and could not decipher the passwords otherwise.
QByteArray KdbxXmlWriter::write(const QList<Tile>& tiles, KdbxInnerStream& stream) {
    QByteArray out;
    Writer writer(out, stream);
    writer.document(tiles);
    return out;
}
