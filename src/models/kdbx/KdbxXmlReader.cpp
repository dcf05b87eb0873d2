/*
 * Reads the XML in one pass of a pull parser, collecting groups and entries into flat lists, then
 * settles what needs the whole document: the header hash, which groups lie in the recycle bin,
 * category names and legacy one-time codes. Each element method is entered on its element's start
 * tag and consumes the matching end tag, so its caller goes on with the next sibling. Tokens come
 * only through next(), which stays false after a refusal and so unwinds all nested loops. The
 * inner stream belongs to the caller and moves forward with each protected value.
 */
#include "models/kdbx/KdbxXmlReader.h"

#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxInnerStream.h"
#include "models/outcomes/Refusal.h"

#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// Groups may nest; a file nesting deeper than this is refused rather than followed.
constexpr int maximumDepth = 200;

// Groups are stored in the order of their start tags, so a parent's index is smaller than its
// children's; -1 marks a top group.
struct Group {
    QByteArray uuid;
    QString name;
    int parent = -1;
};

// An entry with what run() still has to resolve: the index of its group in m_groups, and the
// legacy code fields, which count only when the entry has no `otp`.
struct Read {
    KdbxEntry entry;
    int group = -1;
    QString totpSeed;
    QString totpSettings;
};

class Parser {
public:
    Parser(const QByteArray& xml, KdbxInnerStream& stream) : m_xml(xml), m_stream(stream) {}

    std::optional<Refusal> run(const QByteArray& headerHash, QList<KdbxEntry>& entries);

private:
    // The first refusal stops the reading: next() answers false from then on, so every loop ends.
    void refuse(Refusal::Reason why) {
        if (!m_refused)
            m_refused = Refusal{why};
    }
    bool next() {
        if (m_refused)
            return false;
        m_xml.readNext();
        const auto type = m_xml.tokenType();
        if (type == QXmlStreamReader::DTD || type == QXmlStreamReader::EntityReference)
            refuse(Refusal::Reason::KdbxXmlDeclarations);
        else if (m_xml.hasError())
            refuse(Refusal::Reason::KdbxBadXml);
        return !m_refused && !m_xml.atEnd();
    }
    // Reads the current element's text; the element's end is consumed.
    QString text() {
        // Character data can arrive in several tokens, so the pieces are joined: ab, an XML
        // comment and cd give abcd. Child elements add nothing to the text.
        QString out;
        while (next()) {
            if (m_xml.isCharacters())
                out += m_xml.text();
            else if (m_xml.isEndElement())
                return out;
            else if (m_xml.isStartElement())
                skip();
        }
        refuse(Refusal::Reason::KdbxBadXml);
        return out;
    }
    // A Value element: protected ones are base64 under the inner stream.
    QString value() {
        // The attribute has to be read before text(), which moves the reader off the start tag.
        // Without the attribute the comparison fails and the text is returned as it stands.
        const bool isProtected = m_xml.attributes()
                                     .value(QLatin1String("Protected"))
                                     .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        QString raw = text();
        if (!isProtected)
            return raw;
        // The stream advances by the decoded length, not the base64 length: 12 characters without
        // padding use 9 bytes of keystream.
        QByteArray bytes = QByteArray::fromBase64(raw.toLatin1());
        m_stream.apply(bytes);
        QString out = QString::fromUtf8(bytes);
        KdbxCrypto::wipe(bytes);
        return out;
    }
    // Skips the current element; protected values inside still advance the stream.
    void skip() {
        while (next()) {
            if (m_xml.isStartElement()) {
                // If a dropped password of 9 bytes did not pass through the stream, the protected
                // values after it would be deciphered 9 bytes out of step and come out as garbage.
                if (m_xml.name() == QLatin1String("Value")) {
                    QString dropped = value();
                    KdbxCrypto::wipe(dropped);
                } else {
                    skip();
                }
            } else if (m_xml.isEndElement()) {
                return;
            }
        }
        refuse(Refusal::Reason::KdbxBadXml);
    }
    void meta();
    void group(int parent, int depth);
    void entry(int group, bool history);
    void string(Read& read);

    QXmlStreamReader m_xml;
    KdbxInnerStream& m_stream;
    QList<Group> m_groups;
    QList<Read> m_entries;
    // A file without this setting counts as having the bin enabled; only the text False, in any
    // case, turns it off.
    bool m_recycleBinEnabled = true;
    QByteArray m_recycleBin;
    QByteArray m_headerHash;
    std::optional<Refusal> m_refused;
};

void Parser::meta() {
    while (next()) {
        if (m_xml.isEndElement())
            return;
        if (!m_xml.isStartElement())
            continue;
        const auto name = m_xml.name();
        if (name == QLatin1String("RecycleBinEnabled"))
            m_recycleBinEnabled = text().trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
        else if (name == QLatin1String("RecycleBinUUID"))
            m_recycleBin = QByteArray::fromBase64(text().trimmed().toLatin1());
        else if (name == QLatin1String("HeaderHash"))
            m_headerHash = QByteArray::fromBase64(text().trimmed().toLatin1());
        else
            skip();
    }
}

void Parser::group(int parent, int depth) {
    // The top group has depth 0, so depth 200 is still read and 201 is refused. This bounds the
    // recursion of group().
    if (depth > maximumDepth) {
        refuse(Refusal::Reason::KdbxBadXml);
        return;
    }
    // The index is kept rather than a reference, because nested groups append to m_groups and may
    // move its elements.
    const int index = static_cast<int>(m_groups.size());
    m_groups.append(Group{QByteArray(), QString(), parent});
    while (next()) {
        if (m_xml.isEndElement())
            return;
        if (!m_xml.isStartElement())
            continue;
        const auto name = m_xml.name();
        if (name == QLatin1String("UUID"))
            m_groups[index].uuid = QByteArray::fromBase64(text().trimmed().toLatin1());
        else if (name == QLatin1String("Name"))
            m_groups[index].name = text();
        else if (name == QLatin1String("Entry"))
            entry(index, false);
        else if (name == QLatin1String("Group"))
            group(index, depth + 1);
        else
            skip();
    }
}

void Parser::string(Read& read) {
    QString key;
    QString val;
    while (next()) {
        if (m_xml.isEndElement())
            break;
        if (!m_xml.isStartElement())
            continue;
        if (m_xml.name() == QLatin1String("Key"))
            key = text();
        else if (m_xml.name() == QLatin1String("Value"))
            val = value();
        else
            skip();
    }
    // Assigned only after the String element has closed, so Key and Value may come in either
    // order. A repeated standard key overwrites the earlier value, while other named strings are
    // added to `fields` one by one.
    KdbxEntry& e = read.entry;
    if (key == QLatin1String("Title"))
        e.title = val;
    else if (key == QLatin1String("UserName"))
        e.username = val;
    else if (key == QLatin1String("Password"))
        e.password = val;
    else if (key == QLatin1String("URL"))
        e.url = val;
    else if (key == QLatin1String("Notes"))
        e.notes = val;
    else if (key == QLatin1String("otp"))
        e.otp = val;
    else if (key == QLatin1String("TOTP Seed"))
        read.totpSeed = val;
    else if (key == QLatin1String("TOTP Settings"))
        read.totpSettings = val;
    else if (!key.isEmpty())
        e.fields.append({key, val});
    KdbxCrypto::wipe(val);
}

// With `history` set, the children are only skipped, which keeps the stream moving, and nothing is
// appended.
void Parser::entry(int group, bool history) {
    Read read;
    read.group = group;
    while (next()) {
        if (m_xml.isEndElement())
            break;
        if (!m_xml.isStartElement())
            continue;
        const auto name = m_xml.name();
        if (history) {
            skip();
        } else if (name == QLatin1String("String")) {
            string(read);
        } else if (name == QLatin1String("Tags")) {
            // Both separators are accepted: `work; home,mail` gives the tags work, home and mail.
            read.entry.tags = text().split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
            for (QString& tag : read.entry.tags)
                tag = tag.trimmed();
        } else if (name == QLatin1String("History")) {
            while (next()) {
                if (m_xml.isEndElement())
                    break;
                if (m_xml.isStartElement()) {
                    if (m_xml.name() == QLatin1String("Entry"))
                        entry(group, true);
                    else
                        skip();
                }
            }
        } else {
            skip();
        }
    }
    if (!history)
        m_entries.append(std::move(read));
}

// KeePassXC's legacy one-time code fields as an otpauth URI: "TOTP Settings" is "period;digits"
// (or "period;S" for Steam's codes).
QString legacyOtp(const QString& seed, const QString& settings) {
    // Defaults for settings with fewer than two parts. Seed `ABCD EFGH` with settings `60;8` gives
    // secret=ABCDEFGH, period=60 and digits=8; parts after the second are ignored.
    QString period = QStringLiteral("30");
    QString digits = QStringLiteral("6");
    QString encoder;
    const QStringList parts = settings.split(QLatin1Char(';'));
    if (parts.size() >= 2) {
        period = parts[0].trimmed();
        if (parts[1].trimmed() == QLatin1String("S"))
            encoder = QStringLiteral("&encoder=steam");
        else
            digits = parts[1].trimmed();
    }
    QString secret = seed;
    secret.remove(QLatin1Char(' '));
    // The four values go in with one arg() call, which does not scan inserted text again: a
    // padding `=` becomes `%3D`, and chained calls would take its `%3` for a placeholder.
    return QStringLiteral("otpauth://totp/?secret=%1&period=%2&digits=%3%4")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(secret)), period, digits, encoder);
}

std::optional<Refusal> Parser::run(const QByteArray& headerHash, QList<KdbxEntry>& out) {
    out.clear();
    bool root = false;
    bool sawFile = false;
    while (next()) {
        if (!m_xml.isStartElement())
            continue;
        const auto name = m_xml.name();
        if (!sawFile) {
            if (name != QLatin1String("KeePassFile")) {
                refuse(Refusal::Reason::KdbxBadXml);
                break;
            }
            sawFile = true;
        } else if (name == QLatin1String("Meta")) {
            meta();
        } else if (name == QLatin1String("Root")) {
            // Root has no method of its own: the loop simply goes on into it and meets its groups
            // as top groups. A Group that comes before Root is skipped.
            root = true;
        } else if (name == QLatin1String("Group") && root) {
            group(-1, 0);
        } else {
            skip();
        }
    }
    if (!sawFile)
        refuse(Refusal::Reason::KdbxBadXml);
    if (m_refused)
        return m_refused;
    if (!headerHash.isEmpty() && !m_headerHash.isEmpty() && headerHash != m_headerHash)
        return Refusal{Refusal::Reason::KdbxDamaged};

    // Groups in the recycle bin, and below it.
    QList<bool> binned(m_groups.size(), false);
    // One pass is enough because parents come before children: with the bin at index 1 and a group
    // at index 2 under it, binned[1] is already true when index 2 is reached.
    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        const Group& g = m_groups[i];
        const bool isBin = m_recycleBinEnabled && !m_recycleBin.isEmpty() && g.uuid == m_recycleBin &&
                           m_recycleBin != QByteArray(16, '\0');
        binned[i] = isBin || (g.parent >= 0 && binned[g.parent]);
    }
    out.reserve(m_entries.size());
    for (Read& read : m_entries) {
        if (read.group >= 0 && binned[read.group])
            continue;
        // Only the innermost group's name is kept: an entry in Mail, under Work, under the top
        // group, gets Mail.
        KdbxEntry entry = std::move(read.entry);
        // The root group (the top one) stands for no category.
        entry.group =
            read.group >= 0 && m_groups[read.group].parent >= 0 ? m_groups[read.group].name : QString();
        if (entry.otp.isEmpty() && !read.totpSeed.isEmpty())
            entry.otp = legacyOtp(read.totpSeed, read.totpSettings);
        KdbxCrypto::wipe(read.totpSeed);
        out.append(std::move(entry));
    }
    return std::nullopt;
}

} // namespace

std::optional<Refusal> KdbxXmlReader::read(const QByteArray& xml, KdbxInnerStream& stream,
                                           QList<KdbxEntry>& entries, const QByteArray& headerHash) {
    Parser parser(xml, stream);
    return parser.run(headerHash, entries);
}
