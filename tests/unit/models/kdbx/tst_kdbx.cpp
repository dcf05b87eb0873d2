/*
 * Opens fixture databases with KdbxReader, writes sample tiles with KdbxWriter, and compares the
 * results as lists of one-line strings, so a mismatch shows the whole entry. Small helpers turn
 * the out-parameter style of the reader and of KdbxKey into values: a file that must open throws
 * when refused, and a file that must be refused is also checked for leftover entries. Written
 * files are read back by our own reader and, where keepassxc-cli is installed, by that tool as
 * well. Tests that write files share one temporary directory and use different names in it.
 */
#include "TestEnv.h"
#include "app/messages/FailureText.h"
#include "domain/notes/NoteLine.h"
#include "domain/notes/OneTimeCode.h"
#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxEntry.h"
#include "models/kdbx/KdbxInnerStream.h"
#include "models/kdbx/KdbxKey.h"
#include "models/kdbx/KdbxReader.h"
#include "models/kdbx/KdbxWriter.h"
#include "models/kdbx/KdbxXmlWriter.h"
#include "models/outcomes/Refusal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <stdexcept>

namespace {
// The words the owner reads for a refusal of this reason.
QString refusedText(Refusal::Reason reason) {
    // Goes through the same function that words a real refusal, so the tests compare sentences
    // without holding a copy of the text.
    return FailureText::refusal(Refusal(reason));
}
} // namespace

namespace {

QString fixture(const QString& name) {
    // KDBX_FIXTURES is a string literal given at compile time, so the tests do not depend on the
    // working directory.
    return QDir(QStringLiteral(KDBX_FIXTURES)).filePath(name);
}

QByteArray bytesOf(const QString& path) {
    // A file that cannot be opened gives an empty array and no error here; the trouble shows only
    // in the caller's check.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The key a key file of the fixtures stands for; a refused key file ends the test.
std::optional<QByteArray> keyFile(const QString& name) {
    // No name means no key file at all, which is different from a key file with an empty key. It
    // lets the data rows write "" for a database without one.
    if (name.isEmpty())
        return std::nullopt;
    QByteArray key;
    // keyFileKey answers something that tests true when it refuses and otherwise fills its second
    // argument.
    if (KdbxKey::keyFileKey(bytesOf(fixture(name)), key))
        throw std::runtime_error("a fixture's key file was refused");
    return key;
}

// The key a key file stands for, or "refused".
QByteArray keyOf(const QByteArray& file) {
    QByteArray key;
    // The word cannot be mistaken for a key: the keys expected here are 32 bytes long and
    // "refused" has seven.
    return KdbxKey::keyFileKey(file, key) ? QByteArray("refused") : key;
}

// The entries of a file the reader opens; a refused file ends the test.
QList<KdbxEntry> entriesOf(const QByteArray& file, const KdbxKey& key) {
    QList<KdbxEntry> entries;
    // Throws because the QtTest check macros leave with a plain return, which does not fit a
    // function that has to return a list.
    if (KdbxReader::read(file, key, entries))
        throw std::runtime_error("the file was refused");
    return entries;
}

// Why the reader refuses a file; nothing when it opens it.
std::optional<Refusal> refusalOf(const QByteArray& file, const KdbxKey& key) {
    QList<KdbxEntry> entries;
    std::optional<Refusal> refusal = KdbxReader::read(file, key, entries);
    // Holds the reader to a rule for every refusal tested through this helper: a refused file must
    // not leave a partly filled list behind.
    if (refusal && !entries.isEmpty())
        throw std::runtime_error("a refused file left entries");
    return refusal;
}

// An entry in one line: group|title|user|password|url|notes|otp|fields|tags.
QString line(const KdbxEntry& e) {
    // The fields keep the order in which the entry holds them, so the comparison covers their
    // order too.
    QStringList fields;
    for (const auto& [k, v] : e.fields)
        fields << k + '=' + v;
    // Empty parts keep their place, so a line always has the eight separators of nine parts. An
    // entry in the root group starts with "|", and one without address, notes, code, fields and
    // tags ends in five of them.
    return QStringList{e.group, e.title, e.username,       e.password,      e.url,
                       e.notes, e.otp,   fields.join(','), e.tags.join(',')}
        .join('|');
}

QStringList lines(const QList<KdbxEntry>& entries) {
    QStringList out;
    for (const KdbxEntry& e : entries)
        out << line(e);
    return out;
}

// What every file made from entries.xml holds: the recycle bin's entry and the history are left out.
const QStringList fromXml{
    "|Router|admin|a,b;c \"quoted\"|||||",
    "||shopper|sh0p|https://shop.example.com/login||||",
    "Internet|Example Mail|ann@example.org|c0rrect horse ✓ 🐴|https://mail.example.org/|first line\nsecond "
    "line|otpauth://totp/Example:ann?secret=JBFHX9CSUMMI2IFV&period=30&digits=6&issuer=Example|PIN=1234,"
    "Recovery=r-e-c|favorite",
    "Internet|Legacy Codes|leg|l3g|||otpauth://totp/?secret=GEZDGNBVGY3TQOJQ&period=30&digits=8||",
};

Tile tile(const QString& category, const QString& name, const QString& user, const QString& password,
          const QString& notes, bool favorite) {
    Tile t;
    t.category = category;
    t.name = name;
    t.username = user;
    t.password = password;
    t.notes = notes;
    t.favorite = favorite;
    return t;
}

QList<Tile> sampleTiles() {
    return {
        tile("", "Router", "admin", "a,b;c <&> \"q\"", "", false),
        tile("INTERNET", "Example Mail", "ann@example.org", "c0rrect horse ✓ 🐴",
             "first line\nsecond line\nURL: https://mail.example.org/\nTOTP: "
             "otpauth://totp/Example:ann?secret=JBFHX9CSUMMI2IFV&period=30&digits=6&issuer=Example",
             true),
        tile("INTERNET", "Bare Secret", "b", "pw 2", "TOTP: jbsw y3dp ehpk 3pxp", false),
        tile("INTERNET", "Game", "g", "pw 3",
             "url: https://store.example.com \ntotp: steam://JBFHX9CSUMMI2IFV\nTOTP:", false),
        tile("BANK 𐐷", "Online Bank", "", "",
             "ctrl\x01"
             "char kept out",
             false),
    };
}

// What sampleTiles() become in a KeePass file (read back by our reader).
const QStringList sampleEntries{
    "|Router|admin|a,b;c <&> \"q\"|||||",
    "INTERNET|Example Mail|ann@example.org|c0rrect horse ✓ 🐴|https://mail.example.org/|first line\nsecond "
    "line|otpauth://totp/Example:ann?secret=JBFHX9CSUMMI2IFV&period=30&digits=6&issuer=Example||favorite",
    "INTERNET|Bare Secret|b|pw 2|||otpauth://totp/Bare%20Secret?secret=JBFHX9CSUMMI2IFV&period=30&digits=6||",
    "INTERNET|Game|g|pw 3|https://store.example.com|TOTP:|otpauth://totp/"
    "Game?secret=JBFHX9CSUMMI2IFV&period=30&digits=5&encoder=steam||",
    "BANK 𐐷|Online Bank||||ctrlchar kept out|||",
};

// Low settings keep the many key derivations of these tests short. They are stored in the file, so
// a reader needs no hint about them.
KdbxWriteOptions fast(KdbxWriteOptions::Kdf kdf = KdbxWriteOptions::Kdf::Argon2d,
                      KdbxWriteOptions::Cipher cipher = KdbxWriteOptions::Cipher::Aes256) {
    KdbxWriteOptions o;
    o.kdf = kdf;
    o.cipher = cipher;
    o.memory = 1024 * 1024;
    // The two numbers count different things: AES-KDF repeats a cheap block encryption, while each
    // Argon2 pass goes over the whole memory. Hence 1000 for the one and 2 for the other.
    o.iterations = kdf == KdbxWriteOptions::Kdf::Aes ? 1000 : 2;
    return o;
}

// RFC 6238's code (HMAC-SHA-1, 30 s, 6 digits) of the secret JBSWY3DPEHPK3PXP for a time step.
QString totpAt(qint64 step) {
    const QByteArray key = QByteArray("Hello!\xDE\xAD\xBE\xEF", 10); // the secret, base32-decoded
    QByteArray counter;
    // The counter is eight bytes with the highest first: step 258 becomes six zero bytes, then 1,
    // then 2.
    for (int i = 7; i >= 0; --i)
        counter += static_cast<char>((step >> (8 * i)) & 0xFF);
    const QByteArray mac = QMessageAuthenticationCode::hash(counter, key, QCryptographicHash::Sha1);
    // The low four bits of the last byte choose the start, 0 to 15. Four bytes from there end at
    // index 18 at most, inside the 20 bytes of a SHA-1 result.
    const int offset = mac[19] & 0x0F;
    // The casts to quint8 stop a negative char from spreading its sign over the higher bytes. The
    // mask 0x7F clears the top bit, which leaves a 31-bit number.
    const quint32 binary = (quint32(quint8(mac[offset]) & 0x7F) << 24) |
                           (quint32(quint8(mac[offset + 1])) << 16) |
                           (quint32(quint8(mac[offset + 2])) << 8) | quint32(quint8(mac[offset + 3]));
    // Filled with zeros on the left to six digits: a remainder of 1234 gives "001234".
    return QStringLiteral("%1").arg(binary % 1000000, 6, 10, QLatin1Char('0'));
}

QString cli() {
    // Empty when the tool is not installed; the tests that need it ask this first and skip.
    return QStandardPaths::findExecutable(QStringLiteral("keepassxc-cli"));
}

// keepassxc-cli with the password on standard input; answers its standard output.
QString runCli(const QStringList& arguments, const QString& password, int* exitCode = nullptr) {
    QProcess p;
    p.start(cli(), arguments);
    // The line break ends the password as the Enter key would. It is sent as UTF-8, which matters
    // for the passwords here that hold a check mark.
    p.write((password + '\n').toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    // The output is returned whatever the exit code is, so a caller that cares has to pass a
    // pointer and check the number.
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The KeePass reader against files KeePassXC made (KDBX 3.1 and 4.1, each key file format), the
// writer against KeePassXC's command line, and both against each other in every KDF and cipher.
class KdbxTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void keepassXcFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("key");
        QTest::newRow("4.1 AES-KDF") << "kxc-41-aeskdf.kdbx"
                                     << "pw41"
                                     << "";
        QTest::newRow("XML key file v2") << "kxc-41-xml-v2.kdbx"
                                         << "pwkey"
                                         << "xml-v2.key";
        QTest::newRow("XML key file v1") << "kxc-41-xml-v1.kdbx"
                                         << "pwkey"
                                         << "xml-v1.key";
        QTest::newRow("32 raw bytes") << "kxc-41-raw32.kdbx"
                                      << "pwkey"
                                      << "raw32.key";
        QTest::newRow("64 hex digits") << "kxc-41-hex64.kdbx"
                                       << "pwkey"
                                       << "hex64.key";
        QTest::newRow("hashed file") << "kxc-41-hashed.kdbx"
                                     << "pwkey"
                                     << "hashed.key";
        // An empty password next to a key file has to count as no password, otherwise a database
        // made with the key file alone would not open.
        QTest::newRow("key file alone") << "kxc-41-keyonly.kdbx"
                                        << ""
                                        << "raw32.key";
    }

    // Every entry with its fields, from files keepassxc-cli wrote.
    void keepassXcFiles() {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, key);
        const QList<KdbxEntry> entries = entriesOf(bytesOf(fixture(file)), KdbxKey(password, keyFile(key)));
        // The lists are compared in order, so entries that come back in another sequence fail as
        // well.
        QCOMPARE(lines(entries), fromXml);
    }

    // KDBX 3.1 (Salsa20 inner stream, hashed blocks), created by keepassxc-cli.
    void version31() {
        const QByteArray bytes = bytesOf(fixture("kxc-31.kdbx"));
        // The version follows two signatures of four bytes each and is little-endian, the minor
        // number first: 01 00 03 00 is 3.1. This makes sure the fixture really is an old file
        // before the reader is judged by it.
        QCOMPARE(bytes.mid(8, 4), QByteArray::fromHex("01000300"));
        const QList<KdbxEntry> entries = entriesOf(bytes, KdbxKey("pw31", std::nullopt));
        // Has its own list, because this database holds two entries only, in another order and
        // without the issuer and the tag found in fromXml.
        QCOMPARE(lines(entries),
                 (QStringList{
                     "Internet|Example Mail|ann@example.org|c0rrect horse ✓ 🐴|https://mail.example.org/|"
                     "first line\nsecond line|otpauth://totp/Example:ann?secret=JBFHX9CSUMMI2IFV&period=30&"
                     "digits=6|PIN=1234|",
                     "|Router|admin|a,b;c \"quoted\"|||||"}));
    }

    void wrongKeys_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("key");
        // Both versions are tried because they notice a wrong key at different points: KDBX 4
        // authenticates its header with the key, while 3.1 shows the mistake only in the decrypted
        // data.
        QTest::newRow("3.1 wrong password") << "kxc-31.kdbx"
                                            << "pw13"
                                            << "";
        // Differs from the right password only in case.
        QTest::newRow("4.1 wrong password") << "kxc-41-aeskdf.kdbx"
                                            << "PW41"
                                            << "";
        QTest::newRow("4.1 key file missing") << "kxc-41-raw32.kdbx"
                                              << "pwkey"
                                              << "";
        QTest::newRow("4.1 other key file") << "kxc-41-raw32.kdbx"
                                            << "pwkey"
                                            << "hex64.key";
        // The counterpart of the row with the key file alone: here the database does have a
        // password, so leaving it out must be refused.
        QTest::newRow("4.1 key file without password") << "kxc-41-xml-v2.kdbx"
                                                       << ""
                                                       << "xml-v2.key";
    }

    // A wrong key and a damaged file get the same sentence, which names the hardware key.
    void wrongKeys() {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, key);
        const std::optional<Refusal> e = refusalOf(bytesOf(fixture(file)), KdbxKey(password, keyFile(key)));
        // Has to come before the lines below, which dereference the optional.
        if (!e)
            QFAIL("opened with a wrong key");
        // The expected sentence comes from a Refusal built from the bare reason, so any detail
        // added to the text for one of these rows would fail here.
        QCOMPARE(FailureText::refusal(*e), refusedText(Refusal::Reason::KdbxWrongKey));
        QVERIFY(FailureText::refusal(*e).contains("hardware key"));
    }

    void keyFileFormats() {
        const QByteArray raw =
            QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
        // Exactly 32 bytes are the key itself and 64 hex digits are decoded to it; content of no
        // known form is replaced by its SHA-256 hash.
        QCOMPARE(keyOf(raw), raw);
        QCOMPARE(keyOf(raw.toHex()), raw);
        QCOMPARE(keyOf("not a key"), KdbxCrypto::sha256("not a key"));
        // 64 characters that are not all hex digits are hashed.
        const QByteArray notHex = QByteArray(63, 'a') + 'g';
        QCOMPARE(keyOf(notHex), KdbxCrypto::sha256(notHex));
        // Version 1 holds the key as base64 and has no checksum.
        const QByteArray v1 =
            "<?xml version=\"1.0\"?><KeyFile><Meta><Version>1.00</Version></Meta><Key><Data>" +
            raw.toBase64() + "</Data></Key></KeyFile>";
        QCOMPARE(keyOf(v1), raw);
        // Version 2 carries the first four bytes of the key's SHA-256 as eight hex digits. The key
        // is hex too, and the spaces and the line break between its groups must be ignored.
        const QByteArray hash = KdbxCrypto::sha256(raw).left(4).toHex().toUpper();
        const QByteArray v2 =
            "<KeyFile><Meta><Version>2.0</Version></Meta><Key><Data Hash=\"" + hash +
            "\">00112233 44556677 8899AABB CCDDEEFF\n00112233 44556677 8899AABB CCDDEEFF</Data>"
            "</Key></KeyFile>";
        QCOMPARE(keyOf(v2), raw);
        // A version 2 file whose checksum does not match is refused, not hashed.
        QByteArray bad = v2;
        // Still eight hex digits, so the file stays well formed and only the value of the checksum
        // is wrong.
        bad.replace(hash, "00000000");
        QCOMPARE(keyOf(bad), QByteArray("refused"));
    }

    void roundTrip_data() {
        // The enum values travel as int and are cast back in the tests; keepassXcReadsOurFiles
        // also uses the numbers in its file names.
        QTest::addColumn<int>("kdf");
        QTest::addColumn<int>("cipher");
        using K = KdbxWriteOptions::Kdf;
        using C = KdbxWriteOptions::Cipher;
        // The four rows use each of the three KDFs and both ciphers at least once, not every
        // pairing.
        QTest::newRow("Argon2d AES") << int(K::Argon2d) << int(C::Aes256);
        QTest::newRow("Argon2id ChaCha20") << int(K::Argon2id) << int(C::ChaCha20);
        QTest::newRow("AES-KDF AES") << int(K::Aes) << int(C::Aes256);
        QTest::newRow("Argon2d ChaCha20") << int(K::Argon2d) << int(C::ChaCha20);
    }

    // What the writer writes, the reader reads back, field for field.
    void roundTrip() {
        QFETCH(int, kdf);
        QFETCH(int, cipher);
        const QByteArray file = KdbxWriter::write(
            sampleTiles(), "s3cret ✓", fast(KdbxWriteOptions::Kdf(kdf), KdbxWriteOptions::Cipher(cipher)));
        QCOMPARE(file.mid(8, 4), QByteArray::fromHex("00000400")); // KDBX 4.0
        // The expected entries are not a copy of the tiles: address and code have moved from the
        // notes to their own fields, the favorite mark has become a tag and the bare secret a full
        // otpauth address.
        QCOMPARE(lines(entriesOf(file, KdbxKey("s3cret ✓", std::nullopt))), sampleEntries);
        // The password without its last two characters must not open the file, which shows that
        // the whole text goes into the key.
        QVERIFY(refusalOf(file, KdbxKey("s3cret", std::nullopt)));
    }

    // The password is protected in the XML: its clear text appears nowhere in the decrypted file.
    void passwordsProtected() {
        // Through the XML writer with a known stream: the password is base64 of the XORed bytes.
        KdbxInnerStream stream(KdbxInnerStream::ChaCha20, QByteArray(64, 'k'));
        const QByteArray xml = KdbxXmlWriter::write(sampleTiles(), stream);
        // "pw 2" is the password of the tile Bare Secret. Its title is looked for in clear below,
        // so the password is not missing merely because the entry is.
        QVERIFY(!xml.contains("pw 2"));
        QVERIFY(xml.contains("<Value Protected=\"True\">"));
        QVERIFY(xml.contains("Bare Secret"));
        QXmlStreamReader reader(xml);
        // Reads to the end only to find errors: an unescaped "<&>" or the control character from
        // the sample tiles would stop the reader with one.
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    }

    // Many Argon2 lanes run on no more threads than the machine has, with the same key: KeePassXC
    // (which runs one thread per lane) opens the file.
    void manyLanes() {
        KdbxWriteOptions o = fast();
        o.parallelism = 64;
        const QByteArray file = KdbxWriter::write(sampleTiles(), "lanes", o);
        // Our own reading is checked before the tool is looked for, so this half of the test also
        // runs where keepassxc-cli is missing.
        QCOMPARE(lines(entriesOf(file, KdbxKey("lanes", std::nullopt))), sampleEntries);
        if (cli().isEmpty())
            QSKIP("keepassxc-cli is not installed (Debian: keepassxc): KeePassXC's key for 64 lanes is not "
                  "checked");
        const QString path = m_dir.filePath(QStringLiteral("lanes.kdbx"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        // The QFile lives until the end of the function, so it is closed by hand; otherwise the
        // tool could find a file whose last bytes are still in the buffer.
        out.close();
        int code = -1;
        const QString tree = runCli({"ls", "-q", path}, "lanes", &code);
        QCOMPARE(code, 0);
        // Router has no category, so it lies in the root group and is listed first.
        QVERIFY2(tree.startsWith("Router\n"), qPrintable(tree));
    }

    void tuning() {
        const quint64 iterations = KdbxWriter::tunedIterations();
        // The number depends on the speed of the machine, so only its lower limit can be checked.
        QVERIFY(iterations >= 2);
        QCOMPARE(KdbxWriter::tunedIterations(), iterations); // measured once
    }

    // The same rows as for our own reader, so each combination is also opened by KeePassXC.
    void keepassXcReadsOurFiles_data() { roundTrip_data(); }

    // keepassxc-cli opens what we write: the tree, every field, the one-time code, the XML export.
    void keepassXcReadsOurFiles() {
        if (cli().isEmpty())
            QSKIP("keepassxc-cli is not installed (Debian: keepassxc): KeePassXC's reading of our files is "
                  "not checked");
        QFETCH(int, kdf);
        QFETCH(int, cipher);
        // The two numbers keep the files of the rows apart in the shared directory.
        const QString path = m_dir.filePath(QStringLiteral("out-%1-%2.kdbx").arg(kdf).arg(cipher));
        {
            // The inner block closes the file before the tool opens it.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(KdbxWriter::write(sampleTiles(), "s3cret ✓",
                                        fast(KdbxWriteOptions::Kdf(kdf), KdbxWriteOptions::Cipher(cipher))));
        }
        int code = -1;
        const QString tree = runCli({"ls", "-R", "-q", path}, "s3cret ✓", &code);
        QCOMPARE(code, 0);
        // Groups appear in the order in which their categories first occur in the tiles, and their
        // entries are indented by two spaces. Skipping empty parts drops the piece after the last
        // line break.
        QCOMPARE(tree.split('\n', Qt::SkipEmptyParts),
                 (QStringList{"Router", "INTERNET/", "  Example Mail", "  Bare Secret", "  Game", "BANK 𐐷/",
                              "  Online Bank"}));

        // With -s the tool prints the password itself, which it otherwise hides.
        const QString shown = runCli({"show", "-s", "-q", path, "INTERNET/Example Mail"}, "s3cret ✓", &code);
        QCOMPARE(code, 0);
        QVERIFY2(shown.contains("Password: c0rrect horse ✓ 🐴\n"), qPrintable(shown));
        QVERIFY(shown.contains("UserName: ann@example.org\n"));
        QVERIFY(shown.contains("URL: https://mail.example.org/\n"));
        QVERIFY(shown.contains("Notes: first line\nsecond line\n"));
        // KeePass entries have no favorite mark of their own, so it travels as a tag.
        QVERIFY(shown.contains("Tags: favorite"));

        // The same one-time code as the secret gives (RFC 6238 through KeePassXC, both entries).
        const QString code1 =
            runCli({"show", "-t", "-q", path, "INTERNET/Example Mail"}, "s3cret ✓").trimmed();
        const QString code2 =
            runCli({"show", "-t", "-q", path, "INTERNET/Bare Secret"}, "s3cret ✓").trimmed();
        QCOMPARE(code1.size(), 6);
        QCOMPARE(code1, code2); // both carry the secret JBSWY3DPEHPK3PXP
        // The code of that secret now (or of the step just before, when one ended meanwhile).
        const qint64 step = QDateTime::currentSecsSinceEpoch() / 30;
        QVERIFY2(code1 == totpAt(step) || code1 == totpAt(step - 1),
                 qPrintable(code1 + " vs " + totpAt(step)));

        const QString info = runCli({"db-info", "-q", path}, "s3cret ✓");
        const bool chacha = KdbxWriteOptions::Cipher(cipher) == KdbxWriteOptions::Cipher::ChaCha20;
        QVERIFY2(info.contains(chacha ? "Cipher: ChaCha20" : "Cipher: AES 256"), qPrintable(info));
        const char* kdfName = kdf == int(KdbxWriteOptions::Kdf::Argon2d)    ? "KDF: Argon2d"
                              : kdf == int(KdbxWriteOptions::Kdf::Argon2id) ? "KDF: Argon2id"
                                                                            : "KDF: AES";
        QVERIFY2(info.contains(kdfName), qPrintable(info));

        // The XML export, field by field, per entry.
        const QString xml = runCli({"export", "-q", "-f", "xml", path}, "s3cret ✓", &code);
        QCOMPARE(code, 0);
        // Walks the export as a stream and rebuilds each entry from the name of its group, its
        // strings and its tags. readElementText also consumes the closing tag, so the branch for
        // end elements sees only the elements that were not read as text.
        QXmlStreamReader reader(xml);
        // A stack of the open groups, the root at the bottom. An entry directly in the root finds
        // one group on it and gets an empty group name, as in the lines of our own reader.
        QStringList groups;
        QStringList found;
        // A string in the XML is a Key followed by its Value, so the last key is remembered until
        // the value arrives.
        QString key;
        QMap<QString, QString> strings;
        QString tags;
        // Is 0 outside entries, where a Name belongs to a group, and 1 directly inside a current
        // entry, where keys, values and tags are taken.
        int depth = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                const QString n = reader.name().toString();
                if (n == "Group")
                    groups << QString();
                else if (n == "Name" && !groups.isEmpty() && depth == 0)
                    groups.last() = reader.readElementText();
                else if (n == "Entry") {
                    ++depth;
                    // An entry may lack a string or the tags, so what the entry before it left
                    // must go, or it would show up under this one.
                    strings.clear();
                    tags.clear();
                } else if (n == "History")
                    depth += 100;
                else if (n == "Key" && depth == 1)
                    key = reader.readElementText();
                else if (n == "Value" && depth == 1)
                    strings[key] = reader.readElementText();
                else if (n == "Tags" && depth == 1)
                    tags = reader.readElementText();
            } else if (reader.isEndElement()) {
                const QString n = reader.name().toString();
                if (n == "History")
                    depth -= 100;
                else if (n == "Group")
                    groups.removeLast();
                else if (n == "Entry" && --depth == 0)
                    found << QStringList{groups.size() > 1 ? groups.last() : QString(),
                                         strings.value("Title"),
                                         strings.value("UserName"),
                                         strings.value("Password"),
                                         strings.value("URL"),
                                         strings.value("Notes"),
                                         strings.value("otp"),
                                         tags}
                                 .join('|');
            }
        }
        // The loop also ends at the first error, so without this check a broken export would look
        // like a short list.
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // Eight parts here, one fewer than in line(), since custom fields are not collected. The
        // expected values are written out so that KeePassXC's view is not compared with that of
        // our own reader.
        QCOMPARE(
            found,
            (QStringList{
                "|Router|admin|a,b;c <&> \"q\"||||",
                "INTERNET|Example Mail|ann@example.org|c0rrect horse ✓ 🐴|https://mail.example.org/|first "
                "line\nsecond line|otpauth://totp/Example:ann?secret=JBFHX9CSUMMI2IFV&period=30&digits=6&"
                "issuer=Example|favorite",
                "INTERNET|Bare Secret|b|pw "
                "2|||otpauth://totp/Bare%20Secret?secret=JBFHX9CSUMMI2IFV&period=30&"
                "digits=6|",
                "INTERNET|Game|g|pw 3|https://store.example.com|TOTP:|otpauth://totp/"
                "Game?secret=JBFHX9CSUMMI2IFV&period=30&digits=5&encoder=steam|",
                "BANK 𐐷|Online Bank||||ctrlchar kept out||",
            }));
    }
};

TESSELY_TEST_MAIN(KdbxTest)
#include "tst_kdbx.moc"
