/*
 * Checks the path from a text in a tile's notes to a one-time code, and the helpers around it.
 * OneTimeCode::read turns a bare secret or an address into an object that either gives codes for a
 * moment in seconds or states a reason why not; the tests pass that moment in, so nothing depends
 * on the clock. Base32 decoding, finding and removing lines of notes, and accepting web addresses
 * are tested apart from it. Most tests are pairs of a table and a function that runs once per row,
 * and they share only the constant secrets.
 */
#include "TestEnv.h"
#include "domain/notes/Base32.h"
#include "domain/notes/NoteLine.h"
#include "domain/notes/OneTimeCode.h"
#include "domain/notes/WebAddress.h"

#include <QtTest>

namespace {

// RFC 6238 Appendix B's keys: the ASCII digits repeated to the hash's length, in Base32.
const char* const sha1Secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
// A key of 32 bytes is 256 bits, which takes 52 Base32 symbols of 5 bits and four padding signs to
// reach a multiple of eight.
const char* const sha256Secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA====";
// The two literals join into one: 64 bytes take 103 symbols and one padding sign.
const char* const sha512Secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDG"
                                 "NBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNA=";

} // namespace

// One-time codes from a tile's notes: Base32 secrets, the code for a moment (RFC 6238 and Steam),
// what a "TOTP:" value may say and why one cannot be read, the lines of the notes, and which web
// addresses are opened.
class OneTimeCodeTest : public QObject {
    Q_OBJECT

private slots:
    void base32_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("RFC 4648 foobar") << "MZXW6YTBOI======" << true << QByteArray("foobar");
        // Ten symbols hold 50 bits: six whole bytes and two spare bits. Padding carries no data,
        // so leaving it out changes nothing.
        QTest::newRow("padding optional") << "MZXW6YTBOI" << true << QByteArray("foobar");
        QTest::newRow("lower case and spaces") << "mzxw 6ytb oi" << true << QByteArray("foobar");
        QTest::newRow("f") << "MY======" << true << QByteArray("f");
        QTest::newRow("fo") << "MZXQ" << true << QByteArray("fo");
        // Empty text decodes to no bytes and is not a failure. Whoever needs a secret has to test
        // for emptiness separately, which the "only padding" row of unreadable_data covers.
        QTest::newRow("empty") << "" << true << QByteArray();
        // The Base32 alphabet is A to Z and 2 to 7, so the digits 0, 1, 8 and 9 are refused rather
        // than read as similar letters.
        QTest::newRow("digit 1 is not Base32") << "MZXW1YTB" << false << QByteArray();
        QTest::newRow("digit 8") << "MZXW8YTB" << false << QByteArray();
        // Only spaces may group the symbols; a hyphen makes the text invalid.
        QTest::newRow("hyphen") << "MZXW-6YTB" << false << QByteArray();
        // Padding ends the data, so a symbol after it is an error even though both halves would
        // decode alone.
        QTest::newRow("symbol after padding") << "MY==MY" << false << QByteArray();
        // É counts as a letter in Unicode, so a general letter test would let it through; only
        // ASCII letters belong to the alphabet.
        QTest::newRow("non-ASCII letter") << "MZXWÉ6YT" << false << QByteArray();
    }
    void base32() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> decoded = Base32::decode(text);
        QCOMPARE(decoded.has_value(), valid);
        // The bytes are read only for valid rows, because dereferencing an empty optional is
        // undefined.
        if (valid)
            QCOMPARE(*decoded, bytes);
    }

    // RFC 6238 Appendix B, all 18 values.
    void rfc6238_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("code");
        // The name serves both as the row's label and as the algorithm parameter, so it must be
        // spelled the way the reader accepts it.
        const struct {
            const char* name;
            const char* secret;
            const char* codes[6];
        } hashes[] = {
            {"SHA1", sha1Secret, {"94287082", "07081804", "14050471", "89005924", "69279037", "65353130"}},
            {"SHA256",
             sha256Secret,
             {"46119246", "68084774", "67062674", "91819424", "90698825", "77737706"}},
            {"SHA512",
             sha512Secret,
             {"90693936", "25091201", "99943326", "93441116", "38618901", "47863826"}},
        };
        // Entry i belongs to codes[i] of each hash. 1111111109 and 1111111111 lie on either side
        // of a step boundary, 1111111110 = 37037037 * 30, and the last time does not fit in 32
        // bits.
        const qint64 times[] = {59, 1111111109, 1111111111, 1234567890, 2000000000, 20000000000};
        // The longer secrets go into the address with their padding unencoded, so the reader must
        // split a parameter at its first equals sign only.
        for (const auto& hash : hashes)
            for (int i = 0; i < 6; ++i)
                QTest::addRow("%s at %lld", hash.name, times[i])
                    << QStringLiteral("otpauth://totp/RFC:test?secret=%1&digits=8&algorithm=%2")
                           .arg(QLatin1String(hash.secret), QLatin1String(hash.name))
                    << times[i] << QString::fromLatin1(hash.codes[i]);
    }
    void rfc6238() {
        QFETCH(QString, value);
        QFETCH(qint64, time);
        QFETCH(QString, code);
        const OneTimeCode otp = OneTimeCode::read(value);
        // An unreadable value fails here with its reason as the message, instead of as a puzzling
        // empty code below.
        QVERIFY2(otp.readable(), qPrintable(otp.reason()));
        QCOMPARE(otp.codeAt(time), code);
    }

    void steam_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("code");
        const QString secret = QStringLiteral("63BEDWCQZKTQWPESARIERL5DTTQFCJTK");
        // The two moments are seven steps of 30 seconds apart (50373350 and 50373357), so they
        // need different codes from the same secret.
        QTest::newRow("steam:// at 1511200518") << "steam://" + secret << qint64(1511200518) << "FR8RV";
        QTest::newRow("steam:// at 1511200714") << "steam://" + secret << qint64(1511200714) << "9P3VP";
        // A Steam code has five characters whatever the digits parameter says.
        QTest::newRow("encoder=steam, digits ignored")
            << "otpauth://totp/Steam:me?secret=" + secret + "&encoder=steam&digits=8" << qint64(1511200518)
            << "FR8RV";
        // Five digits are refused for an ordinary code. Here digits comes before encoder, so its
        // range can be judged only once the whole query is known.
        QTest::newRow("encoder=steam, digits out of range ignored")
            << "otpauth://totp/Steam:me?secret=" + secret + "&digits=5&encoder=steam" << qint64(1511200714)
            << "9P3VP";
        QTest::newRow("encoder in capitals")
            << "otpauth://totp/x?secret=" + secret + "&ENCODER=Steam" << qint64(1511200714) << "9P3VP";
    }
    void steam() {
        QFETCH(QString, value);
        QFETCH(qint64, time);
        QFETCH(QString, code);
        const OneTimeCode otp = OneTimeCode::read(value);
        QVERIFY2(otp.readable(), qPrintable(otp.reason()));
        QVERIFY(otp.steam());
        QCOMPARE(otp.codeAt(time), code);
        // A further moment, about 411 steps later, checks the alphabet rather than a fixed code.
        // Its 26 characters leave out look-alikes such as 0 and O.
        for (QChar c : otp.codeAt(time + 12345))
            QVERIFY(QStringLiteral("23456789BCDFGHJKMNPQRTVWXY").contains(c));
    }

    // Good values and what they mean: the code at 59 s and the seconds left then (codes beyond
    // RFC 6238's table worked out with Python's hmac module).
    void reading_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("left");
        const QString s = QString::fromLatin1(sha1Secret);
        // The code is the last six digits of the RFC's 94287082. At 59 s the step has run for 59 %
        // 30 = 29 seconds, so 1 is left.
        QTest::newRow("bare secret: SHA-1, 6 digits, 30 s") << s << "287082" << 6 << 30 << 1;
        QTest::newRow("bare secret in groups, lower case") << "gezd gnbv gy3t qojq gezd gnbv gy3t qojq"
                                                           << "287082" << 6 << 30 << 1;
        QTest::newRow("spaces around the value") << "  " + s + "  "
                                                 << "287082" << 6 << 30 << 1;
        QTest::newRow("otpauth with defaults")
            << "otpauth://totp/Site:me?secret=" + s << "287082" << 6 << 30 << 1;
        // The scheme, the type and the parameter names are matched in any case, and the issuer has
        // no effect on the code.
        QTest::newRow("otpauth in capitals, issuer") << "OTPAUTH://TOTP/Site:me?SECRET=" + s + "&issuer=Site"
                                                     << "287082" << 6 << 30 << 1;
        // The secret's %3D%3D decodes to two padding signs. Its 32 symbols need none, so surplus
        // padding has to be tolerated.
        QTest::newRow("percent-encoded label and secret")
            << "otpauth://totp/My%20Site:me%40x?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ%3D%3D"
            << "287082" << 6 << 30 << 1;
        // Strict URL parsing refuses a raw space, so the label must not make the whole value
        // unreadable.
        QTest::newRow("label with spaces, as typed by hand")
            << "otpauth://totp/My Site:me?secret=" + s << "287082" << 6 << 30 << 1;
        // RFC codes come from a 31-bit number, at most 2147483647, which has ten digits. An
        // eleventh could only be a leading zero.
        QTest::newRow("10 digits") << "otpauth://totp/x?secret=" + s + "&digits=10"
                                   << "1094287082" << 10 << 30 << 1;
        // Step 0 at 59 s (Python's hmac gives 84755224 for the key at counter 0).
        QTest::newRow("period 60") << "otpauth://totp/x?secret=" + s + "&period=60&digits=8"
                                   << "84755224" << 8 << 60 << 1;
        // An empty code means that its value is not compared; reading() still checks its length,
        // the period and the seconds left.
        QTest::newRow("period 1") << "otpauth://totp/x?secret=" + s + "&period=1"
                                  << "" << 6 << 1 << 1;
        // The longest period allowed is one day: 86400 - 59 = 86341 seconds are left.
        QTest::newRow("period 86400") << "otpauth://totp/x?secret=" + s + "&period=86400"
                                      << "" << 6 << 86400 << 86341;
        QTest::newRow("algorithm in lower case")
            << "otpauth://totp/x?secret=" + QLatin1String(sha256Secret) + "&algorithm=sha256&digits=8"
            << "46119246" << 8 << 30 << 1;
    }
    void reading() {
        QFETCH(QString, value);
        QFETCH(QString, code);
        QFETCH(int, digits);
        QFETCH(int, period);
        QFETCH(int, left);
        const OneTimeCode otp = OneTimeCode::read(value);
        QVERIFY2(otp.readable(), qPrintable(otp.reason()));
        QCOMPARE(otp.digits(), digits);
        QCOMPARE(otp.period(), period);
        // The length is checked even without an expected code. Leading zeros must be kept, as in
        // the RFC's 07081804.
        QCOMPARE(otp.codeAt(59).size(), digits);
        if (!code.isEmpty())
            QCOMPARE(otp.codeAt(59), code);
        QCOMPARE(otp.secondsLeftAt(59), left);
    }

    // Values that cannot be read give no code and a plain reason.
    void unreadable_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        const QString s = QString::fromLatin1(sha1Secret);
        QTest::newRow("empty") << ""
                               << "there is no secret";
        QTest::newRow("spaces only") << "   "
                                     << "there is no secret";
        // Without a scheme the value is taken as a bare secret, so the complaint is about Base32
        // and not about the address.
        QTest::newRow("bad Base32") << "NOT-BASE32!"
                                    << "the secret is not Base32";
        QTest::newRow("Base32 with a 1") << "GEZDGNBV1Y3TQOJQ"
                                         << "the secret is not Base32";
        // Padding alone is valid Base32 for zero bytes, so it is reported as a missing secret and
        // not as a bad one.
        QTest::newRow("only padding") << "===="
                                      << "there is no secret";
        QTest::newRow("otpauth without secret") << "otpauth://totp/x?digits=6"
                                                << "there is no secret";
        QTest::newRow("otpauth with empty secret") << "otpauth://totp/x?secret="
                                                   << "there is no secret";
        QTest::newRow("otpauth with bad secret") << "otpauth://totp/x?secret=abc!def"
                                                 << "the secret is not Base32";
        // The secret is good, but counter-based codes depend on a counter and not on the time, so
        // the type alone rules the value out.
        QTest::newRow("counter-based") << "otpauth://hotp/x?secret=" + s + "&counter=1"
                                       << "only time-based codes (otpauth://totp) are made";
        QTest::newRow("unknown algorithm") << "otpauth://totp/x?secret=" + s + "&algorithm=MD5"
                                           << "the algorithm is not SHA1, SHA256 or SHA512";
        // 5 and 11 are the nearest values outside the range; reading_data has both ends, 6 and 10,
        // as good values.
        QTest::newRow("5 digits") << "otpauth://totp/x?secret=" + s + "&digits=5"
                                  << "the digits must be 6 to 10";
        QTest::newRow("11 digits") << "otpauth://totp/x?secret=" + s + "&digits=11"
                                   << "the digits must be 6 to 10";
        // Text that is no number gets the same reason as a number out of range, and does not fall
        // back to the default of 6.
        QTest::newRow("digits not a number") << "otpauth://totp/x?secret=" + s + "&digits=six"
                                             << "the digits must be 6 to 10";
        // The step is the time divided by the period, so zero must be refused before any code is
        // worked out.
        QTest::newRow("period 0") << "otpauth://totp/x?secret=" + s + "&period=0"
                                  << "the period must be 1 to 86400 seconds";
        QTest::newRow("period 86401") << "otpauth://totp/x?secret=" + s + "&period=86401"
                                      << "the period must be 1 to 86400 seconds";
        QTest::newRow("negative period") << "otpauth://totp/x?secret=" + s + "&period=-30"
                                         << "the period must be 1 to 86400 seconds";
        // An encoder that is present must be steam; an unknown one is not skipped, since an
        // ordinary code could then be the wrong one.
        QTest::newRow("unknown encoder") << "otpauth://totp/x?secret=" + s + "&encoder=base64"
                                         << "the encoder is not steam";
        QTest::newRow("steam without secret") << "steam://"
                                              << "there is no secret";
        QTest::newRow("steam with bad secret") << "steam://abc!"
                                               << "the secret is not Base32";
        // A scheme other than the two known ones is named as the cause, although the query holds a
        // good secret.
        QTest::newRow("another scheme")
            << "https://example.com/?secret=" + s << "the address is not otpauth:// or steam://";
    }
    void unreadable() {
        QFETCH(QString, value);
        QFETCH(QString, reason);
        const OneTimeCode otp = OneTimeCode::read(value);
        QVERIFY(!otp.readable());
        QCOMPARE(otp.reason(), reason);
        // Asking an unreadable object for a code is allowed and gives an empty string.
        QCOMPARE(otp.codeAt(59), QString());
    }

    void secondsLeft() {
        const OneTimeCode otp = OneTimeCode::read(QString::fromLatin1(sha1Secret));
        // The result runs from the full period down to 1 and is never 0: second 30 already belongs
        // to the next step and has 30 seconds left again.
        QCOMPARE(otp.secondsLeftAt(0), 30);
        QCOMPARE(otp.secondsLeftAt(29), 1);
        QCOMPARE(otp.secondsLeftAt(30), 30);
        QCOMPARE(otp.secondsLeftAt(1111111109), 1);
        // A code holds for its whole period and changes at its end.
        QCOMPARE(otp.codeAt(30), otp.codeAt(59));
        // Seconds 59 and 60 are steps 1 and 2. Two steps could share a code by chance, but with
        // this fixed key they do not.
        QVERIFY(otp.codeAt(59) != otp.codeAt(60));
        // A default-constructed object behaves like an unreadable value.
        QVERIFY(!OneTimeCode().readable());
        QCOMPARE(OneTimeCode().codeAt(59), QString());
    }

    // Lines count from 0, and -1 stands for no such line.
    void noteLines_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("none") << "just notes\nmore"
                              << "TOTP" << -1 << "";
        QTest::newRow("empty notes") << ""
                                     << "TOTP" << -1 << "";
        QTest::newRow("first line") << "TOTP: ABC"
                                    << "TOTP" << 0 << "ABC";
        QTest::newRow("after others") << "a\nb\nTOTP: ABC\n"
                                      << "TOTP" << 2 << "ABC";
        // When a key occurs twice the first line wins, whatever its case.
        QTest::newRow("the first of two") << "totp:ONE\nTOTP: TWO"
                                          << "TOTP" << 0 << "ONE";
        // Spaces around the value are dropped, but those inside stay; Base32 decoding copes with
        // them later.
        QTest::newRow("any case, spaces around") << "x\nToTp:   A B C  "
                                                 << "TOTP" << 1 << "A B C";
        // Lines are split at \n, so the \r before it must not end up in the value.
        QTest::newRow("windows line ends") << "x\r\nTOTP: ABC\r\ny"
                                           << "TOTP" << 1 << "ABC";
        QTest::newRow("empty value") << "TOTP:"
                                     << "TOTP" << 0 << "";
        QTest::newRow("only at the start of a line") << "my TOTP: ABC"
                                                     << "TOTP" << -1 << "";
        // The colon has to follow the key directly, otherwise TOTP would also match longer keys
        // that begin with it.
        QTest::newRow("a longer key is another") << "TOTPS: ABC"
                                                 << "TOTP" << -1 << "";
        QTest::newRow("indented is not the line") << "  TOTP: ABC"
                                                  << "TOTP" << -1 << "";
        // Only the first colon separates key and value; the later ones in https: and 1:2 belong to
        // the address.
        QTest::newRow("URL") << "note\nURL: https://a.example/x?y=1:2"
                             << "URL" << 1 << "https://a.example/x?y=1:2";
        QTest::newRow("url in lower case") << "url:a.example"
                                           << "URL" << 0 << "a.example";
    }
    void noteLines() {
        QFETCH(QString, notes);
        QFETCH(QString, key);
        QFETCH(int, line);
        QFETCH(QString, value);
        // QLatin1String does not own its text. The temporary from toLatin1() lives until the end
        // of this statement, so the view must not be stored in a variable first.
        const NoteLine found = NoteLine::find(notes, QLatin1String(key.toLatin1()));
        QCOMPARE(found.found(), line >= 0);
        QCOMPARE(int(found.line()), line);
        QCOMPARE(found.value(), value);
    }

    void withoutLines() {
        const QString notes = QStringLiteral("a\r\nURL: u\n\nTOTP: t\nb");
        QCOMPARE(NoteLine::without(notes, {1, 3}), QStringLiteral("a\r\n\nb"));
        QCOMPARE(NoteLine::without(notes, {3, 1}), QStringLiteral("a\r\n\nb"));
        // -1 is what a failed find gives, so its result can be passed on without a test and
        // removes nothing.
        QCOMPARE(NoteLine::without(notes, {-1, -1}), notes);
        QCOMPARE(NoteLine::without(QStringLiteral("TOTP: t"), {0}), QString());
        // When the last line goes, the line break before it goes too, so no empty line stays
        // behind.
        QCOMPARE(NoteLine::without(QStringLiteral("x\nTOTP: t"), {1, -1}), QStringLiteral("x"));
    }

    // An empty second column means that the address is refused.
    void webAddress_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://example.com/login"
                               << "https://example.com/login";
        QTest::newRow("http") << "http://example.com"
                              << "http://example.com";
        QTest::newRow("capital scheme") << "HTTPS://example.com"
                                        << "https://example.com";
        QTest::newRow("no scheme is https") << "example.com/login"
                                            << "https://example.com/login";
        QTest::newRow("no scheme with a port") << "example.com:8443/x"
                                               << "https://example.com:8443/x";
        QTest::newRow("spaces around") << "  https://example.com  "
                                       << "https://example.com";
        QTest::newRow("space inside, encoded") << "https://example.com/a b"
                                               << "https://example.com/a%20b";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("ftp") << "ftp://example.com"
                             << "";
        QTest::newRow("mailto") << "mailto:me@example.com"
                                << "";
        QTest::newRow("data") << "data:text/html,<b>x</b>"
                              << "";
        QTest::newRow("custom scheme") << "myapp://open"
                                       << "";
        // An accepted scheme is not enough; the address also needs a host.
        QTest::newRow("no host") << "https://"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not an address") << "two words"
                                        << "";
    }
    void webAddress() {
        QFETCH(QString, value);
        QFETCH(QString, opened);
        const std::optional<QUrl> url = WebAddress::openable(value);
        // A refused address becomes an empty string so that one comparison covers both outcomes.
        // The encoded form is compared, which shows a space as %20.
        QCOMPARE(url ? QString::fromLatin1(url->toEncoded()) : QString(), opened);
    }
};

// These tests need no window system, so this main creates a QCoreApplication and no GUI
// application.
QTEST_GUILESS_MAIN(OneTimeCodeTest)
#include "tst_one_time_code.moc"
