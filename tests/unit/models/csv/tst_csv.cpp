/*
 * Tests the CSV import and export on bytes and strings held in memory, with refusals compared by
 * the words a user would read. The order of the slots follows the data: text is split into
 * records, bytes are decoded, a header is matched to a format, and a record of that format becomes
 * a tile. CsvImport::plan joins these steps and sorts the rows into tiles to add and counts of
 * skipped ones, which CsvMessages turns into sentences. CsvWriter goes the other way, and one test
 * sends its output through the import again. Slots ending in `_data` supply the rows for the slot
 * of the same name.
 */
#include "app/messages/FailureText.h"
#include "domain/icons/IconKeywords.h"
#include "domain/icons/IconTable.h"
#include "models/csv/CsvExportName.h"
#include "models/csv/CsvFormat.h"
#include "models/csv/CsvImport.h"
#include "models/csv/CsvParser.h"
#include "models/csv/CsvText.h"
#include "models/csv/CsvTileMapper.h"
#include "models/csv/CsvWriter.h"
#include "models/outcomes/Refusal.h"
#include "screens/transfer/CsvMessages.h"

#include <QStringEncoder>
#include <QtTest>

using Records = QList<QStringList>;
// Lets a whole list of records be a column of the parser table. It stands outside the anonymous
// namespace because the macro specialises a Qt template, which has to happen at global scope.
Q_DECLARE_METATYPE(Records)

namespace {

// The words for the refusal `action` answers; empty when it answers none.
QString refusal(const std::function<std::optional<Refusal>()>& action) {
    // Success is an empty string, so tests expect QString() where the action must go through.
    // Comparing words rather than reasons also covers the line number filled into a message.
    const std::optional<Refusal> refused = action();
    return refused ? FailureText::refusal(*refused) : QString();
}

QStringList keepassHeader() {
    // The KeePassXC records in the mapping table are matched to these names by position, so a
    // change of order here shifts their values.
    return {"Group", "Title", "Username", "Password",      "URL",
            "Notes", "TOTP",  "Icon",     "Last Modified", "Created"};
}

// The mark is handed in by the caller because the encoder writes none by default; an empty `mark`
// gives UTF-16 without a byte-order mark.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding, const QByteArray& mark) {
    QStringEncoder encoder(encoding);
    return mark + QByteArray(encoder.encode(text));
}

// The UTF-16 code units of `text` as they are, lone surrogates included, after a byte-order mark.
QByteArray rawUtf16(const QString& text, bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar unit : text) {
        // Split by hand so that no encoder can replace or refuse a lone half: U+D800 becomes D8
        // and 00, written as 00 D8 in little-endian order.
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        // The explicit length of 1 matters: the high byte of an ASCII letter is 0, and without a
        // length it would be read as the end of a string.
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

// Sets the three fields by which an imported row is recognised as already in the vault; the others
// keep their defaults.
Tile tile(const QString& name, const QString& user, const QString& password) {
    Tile t;
    t.name = name;
    t.username = user;
    t.password = password;
    return t;
}

} // namespace

// The CSV pieces without the database: text decoding, splitting into records, recognising the
// formats, a record as a tile, the plan's counts, the dialog's words and the writer.
class CsvTest : public QObject {
    Q_OBJECT

private slots:
    void parser_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Records>("records");
        QTest::newRow("plain LF") << "a,b\n1,2\n" << Records{{"a", "b"}, {"1", "2"}};
        QTest::newRow("CRLF") << "a,b\r\n1,2\r\n" << Records{{"a", "b"}, {"1", "2"}};
        // A lone CR ends a record just as LF and CRLF do.
        QTest::newRow("CR only") << "a,b\r1,2" << Records{{"a", "b"}, {"1", "2"}};
        QTest::newRow("no final line break") << "a,b\n1,2" << Records{{"a", "b"}, {"1", "2"}};
        // Empty lines at the end add no records, whichever line break they use.
        QTest::newRow("trailing empty lines") << "a,b\n1,2\n\n\r\n" << Records{{"a", "b"}, {"1", "2"}};
        QTest::newRow("quoted comma") << "a,b\n\"x, y\",2\n" << Records{{"a", "b"}, {"x, y", "2"}};
        // Inside quotes a doubled quote stands for one. Of the three at the end, the first two
        // give the quote after hi and the third closes the field.
        QTest::newRow("doubled quotes") << "a\n\"say \"\"hi\"\"\"\n" << Records{{"a"}, {"say \"hi\""}};
        QTest::newRow("line breaks inside kept as written")
            << "a,b\n\"one\r\ntwo\nthree\",2\n"
            << Records{{"a", "b"}, {"one\r\ntwo\nthree", "2"}};
        // A quoted empty field and one with nothing between the separators both come out as an
        // empty string.
        QTest::newRow("empty quoted and empty fields") << "a,b,c\n\"\",,\n"
                                                       << Records{{"a", "b", "c"}, {"", "", ""}};
        // A short record is not padded to the width of the header. The mapper has to cope with
        // missing fields, as the "short record" row of mapping_data shows.
        QTest::newRow("short row") << "a,b,c\n1\n" << Records{{"a", "b", "c"}, {"1"}};
        // A quote opens a quoted field only at its start; later in the field it is an ordinary
        // character.
        QTest::newRow("quote inside unquoted field") << "a\nx\"y\n" << Records{{"a"}, {"x\"y"}};
        // The header settles the separator for the whole text. Once it is a semicolon, the comma
        // in "p,q" is plain text, and a quoted semicolon does not split either.
        QTest::newRow("semicolon separator") << "name;password\n\"a;b\";p,q\n"
                                             << Records{{"name", "password"}, {"a;b", "p,q"}};
        // The header holds two semicolons and one comma, but the semicolons are inside quotes.
        // Counting them would pick the wrong separator and leave 1,2 as a single field.
        QTest::newRow("semicolons inside a quoted header do not count")
            << "\"a;b;c\",d\n1,2\n"
            << Records{{"a;b;c", "d"}, {"1", "2"}};
        QTest::newRow("tab separator") << "name\tpassword\nx\ty\n"
                                       << Records{{"name", "password"}, {"x", "y"}};
        // Trimming is no task of the parser, since spaces may be part of a password.
        QTest::newRow("spaces kept") << "a,b\n  x , y\n" << Records{{"a", "b"}, {"  x ", " y"}};
        QTest::newRow("emoji and other scripts") << "a\n\"𝄞 Ünïcødé 📬\"\n" << Records{{"a"}, {"𝄞 Ünïcødé 📬"}};
    }
    void parser() {
        QFETCH(QString, text);
        QFETCH(Records, records);
        Records parsed;
        // This overload finds the separator itself and collects the records in a list.
        QCOMPARE(refusal([&] { return CsvParser::parse(text, parsed); }), QString());
        QCOMPARE(parsed, records);
        // Straight from the UTF-8 bytes: the same records, handed on one by one.
        const QByteArray utf8 = text.toUtf8();
        // Both overloads must choose alike, or the same file would split differently depending on
        // its encoding.
        QCOMPARE(CsvParser::detectSeparator(QByteArrayView(utf8)), CsvParser::detectSeparator(text));
        Records fromBytes;
        // This overload is told the separator and passes each record to a callback by reference,
        // so a caller need not hold the whole file as records. Here they are gathered for the
        // comparison.
        QCOMPARE(refusal([&] {
                     return CsvParser::parse(QByteArrayView(utf8),
                                             CsvParser::detectSeparator(QByteArrayView(utf8)),
                                             [&](QStringList& record) { fromBytes << record; });
                 }),
                 QString());
        QCOMPARE(fromBytes, records);
    }

    void brokenQuoting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("never closed") << "a,b\n1,\"open\n2,3\n" << 2;
        QTest::newRow("text after the closing quote") << "a,b\n1,2\n\"x\"y,3\n" << 3;
    }
    void brokenQuoting() {
        QFETCH(QString, text);
        QFETCH(int, line);
        const QString expected =
            QStringLiteral("This CSV file has a broken quoted field on line %1. Nothing was added.")
                .arg(line);
        Records parsed;
        QCOMPARE(refusal([&] { return CsvParser::parse(text, parsed); }), expected);
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(refusal([&] {
                     // The rows are all comma-separated, so the separator is given directly. The
                     // records are dropped, since the refusal is what counts here.
                     return CsvParser::parse(QByteArrayView(utf8), QLatin1Char(','), [](QStringList&) {});
                 }),
                 expected);
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // Goes beyond ASCII on purpose: ï takes two bytes in UTF-8 and 📬 is a surrogate pair in
        // UTF-16, so a wrong byte order or a bytewise reading shows.
        const QString sample = QStringLiteral("name,password\nmaïl 📬,p\n");
        const QString notCsv = FailureText::refusal(Refusal(Refusal::Reason::NotCsv));
        const QString notUtf8 = QStringLiteral(
            "This CSV file is not saved as UTF-8 text. Save it as UTF-8 and try again. Nothing was added.");
        QTest::newRow("UTF-8") << sample.toUtf8() << sample << QString();
        // The mark must not reach the text, where it would become part of the first column's name
        // and hide it from the format check.
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBF") + sample.toUtf8() << sample << QString();
        QTest::newRow("UTF-16 LE with BOM")
            << utf16(sample, QStringConverter::Utf16LE, "\xFF\xFE") << sample << QString();
        QTest::newRow("UTF-16 BE with BOM")
            << utf16(sample, QStringConverter::Utf16BE, "\xFE\xFF") << sample << QString();
        // E4 announces a three-byte sequence in UTF-8, but a plain i follows it. The file still
        // looks like text, so the user is told to save it as UTF-8.
        QTest::newRow("Latin-1") << QByteArray("name,password\nm\xE4il,p\n") << QString() << notUtf8;
        // Each ASCII letter brings a NUL byte here. Without a mark that reads as a file that is no
        // text, so the answer is NotCsv and not the advice about UTF-8.
        QTest::newRow("UTF-16 without BOM")
            << utf16(sample, QStringConverter::Utf16LE, "") << QString() << notCsv;
        // The first bytes of every SQLite file: its name with a NUL, page size 4096, file format 1 to
        // write and to read, no reserved bytes, payload fractions 64, 32 and 32.
        QTest::newRow("vault file") << QByteArray("SQLite format 3") +
                                           QByteArray::fromHex("00 1000 0101 00 402020")
                                    << QString() << notCsv;
        // The length is given because the NUL bytes would end the literal early: 8 + 4 + 4 = 16.
        // The first byte, 89, is not valid UTF-8 either, yet the answer is NotCsv, so that finding
        // takes precedence.
        QTest::newRow("PNG picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QString()
                                     << notCsv;
        // Five bytes are the mark, one whole unit and half of another. The literal is split in two
        // because a directly after \xFE would be read as a further hex digit.
        QTest::newRow("odd UTF-16") << QByteArray("\xFF\xFE"
                                                  "a\0b",
                                                  5)
                                    << QString() << notUtf8;
        // Half of a surrogate pair would be stored as "?": the password would change silently.
        const QString header = QStringLiteral("name,password\nmail,");
        QTest::newRow("UTF-16 LE, lone high surrogate")
            << rawUtf16(header + QString::fromUtf16(u"pa\xD800ss\n"), false) << QString() << notUtf8;
        QTest::newRow("UTF-16 BE, lone low surrogate")
            << rawUtf16(header + QString::fromUtf16(u"pa\xDC00ss\n"), true) << QString() << notUtf8;
        // The text ends where the second half should follow, so the check must also cover the last
        // unit and not just look for a wrong neighbour.
        QTest::newRow("UTF-16 LE, high surrogate at the end")
            << rawUtf16(header + QString::fromUtf16(u"pass\xD83D"), false) << QString() << notUtf8;
        QTest::newRow("UTF-16 BE, pair reversed")
            << rawUtf16(header + QString::fromUtf16(u"\xDE00\xD83D\n"), true) << QString() << notUtf8;
        // The counterpart to the rows above: a complete pair passes, so surrogates as such are no
        // reason to refuse.
        QTest::newRow("UTF-16 LE, whole pairs") << rawUtf16(header + QStringLiteral("p😀ss\n"), false)
                                                << header + QStringLiteral("p😀ss\n") << QString();
        // One byte past the limit, and otherwise plain ASCII, so that the size alone can be the
        // reason.
        QTest::newRow("over 50 MB") << QByteArray(CsvText::maximumBytes + 1, 'a') << QString()
                                    << QStringLiteral(
                                           "This CSV file is larger than 50 MB. Nothing was added.");
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, error);
        QString decoded;
        QCOMPARE(refusal([&] { return CsvText::decode(bytes, decoded); }), error);
        // The refused rows expect an empty text: `decoded` holds nothing half-read when the file
        // is turned down.
        QCOMPARE(decoded, text);
    }

    void recognise_data() {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QString>("name");
        QTest::newRow("KeePassXC") << keepassHeader() << "KeePassXC";
        // The columns from TOTP onwards are optional for recognising KeePassXC.
        QTest::newRow("KeePassXC without TOTP")
            << QStringList{"Group", "Title", "Username", "Password", "URL", "Notes"} << "KeePassXC";
        QTest::newRow("Bitwarden") << QStringList{"folder",         "favorite",  "type",
                                                  "name",           "notes",     "fields",
                                                  "reprompt",       "login_uri", "login_username",
                                                  "login_password", "login_totp"}
                                   << "Bitwarden";
        // The four columns count as Chromium's alone or with a note after them. The rows further
        // down show that a further column or another order makes the header generic.
        QTest::newRow("Chromium") << QStringList{"name", "url", "username", "password"} << "Chromium";
        QTest::newRow("Chromium with note")
            << QStringList{"name", "url", "username", "password", "note"} << "Chromium";
        QTest::newRow("Firefox") << QStringList{"url",         "username",         "password",
                                                "httpRealm",   "formActionOrigin", "guid",
                                                "timeCreated", "timeLastUsed",     "timePasswordChanged"}
                                 << "Firefox";
        // Names are compared trimmed and without regard to case, and each column has several
        // accepted words, such as LOGIN for the user name and Website for the address.
        QTest::newRow("generic, any case")
            << QStringList{" Title ", "LOGIN", "Password", "Website", "Comments"} << "CSV";
        QTest::newRow("generic, password and user only") << QStringList{"user", "pass"} << "CSV";
        // Chromium's columns and one more are another program's export: read as generic, so the
        // extra column is kept.
        QTest::newRow("Chromium's columns and a pin")
            << QStringList{"name", "url", "username", "password", "pin"} << "CSV";
        QTest::newRow("Chromium's columns, a note and a pin")
            << QStringList{"name", "url", "username", "password", "note", "pin"} << "CSV";
        QTest::newRow("Chromium's columns in another order")
            << QStringList{"username", "password", "name", "url", "pin"} << "CSV";
        // A password column is required, and as the next row shows it is not enough alone:
        // something must name the account.
        QTest::newRow("no password column") << QStringList{"name", "username", "url"} << QString();
        QTest::newRow("password alone") << QStringList{"password", "colour"} << QString();
        QTest::newRow("a sentence") << QStringList{"Dear friend"} << QString();
    }
    void recognise() {
        QFETCH(QStringList, header);
        QFETCH(QString, name);
        const std::optional<CsvFormat> format = CsvFormat::recognise(header);
        // An unknown header gives no format, which the table writes as an empty name.
        QCOMPARE(format ? format->name() : QString(), name);
    }

    void mapping_data() {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("record");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("expected"); // category, name, username, password, notes, favorite
        // The last part of the group path becomes the category, in capitals. The notes come first,
        // then the URL and TOTP lines; exportAndImportKeepTheNotes relies on that order.
        QTest::newRow("KeePassXC group path, URL and TOTP to notes")
            << keepassHeader() << QStringList{"Passwords/Internet/mail",
                                              "Post",
                                              "me",
                                              "pw",
                                              "https://mail.example.org/in",
                                              "memo",
                                              "otpauth://totp/x?secret=AB",
                                              "0",
                                              "2024-01-01",
                                              "2024-01-01"}
            << int(CsvTileMapper::Mapped)
            << QStringList{"MAIL",
                           "Post",
                           "me",
                           "pw",
                           "memo\nURL: https://mail.example.org/in\nTOTP: otpauth://totp/x?secret=AB",
                           "0"};
        // A group's name with spaces or a line break around it reads as any category is read: trimmed
        // (an export and a re-import would trim it).
        QTest::newRow("KeePassXC group name trimmed")
            << keepassHeader()
            << QStringList{"Root/Internet/\n Mail ", "T", "u", "p", "", "", "", "0", "", ""}
            << int(CsvTileMapper::Mapped) << QStringList{"MAIL", "T", "u", "p", "", "0"};
        // The first part of a group path is the root and not a category, so a path of one part
        // leaves the category empty.
        QTest::newRow("KeePassXC root group has no category")
            << keepassHeader() << QStringList{"Root", "T", "u", "p", "", "", "", "0", "", ""}
            << int(CsvTileMapper::Mapped) << QStringList{"", "T", "u", "p", "", "0"};
        // The record stops after its fifth field, and the missing ones read as empty. The name
        // taken from the address drops the port, while the notes keep the address as written.
        QTest::newRow("name from the host when empty, short record")
            << keepassHeader() << QStringList{"Root/Work", "", "u", "p", "https://login.example.com:8443/a?b"}
            << int(CsvTileMapper::Mapped)
            << QStringList{"WORK", "login.example.com", "u", "p", "URL: https://login.example.com:8443/a?b",
                           "0"};
        // The host is found without a scheme as well, and the address in the notes does not get
        // one added.
        QTest::newRow("host of an address without scheme")
            << QStringList{"name", "url", "username", "password"}
            << QStringList{"", "example.net/login", "u", "p"} << int(CsvTileMapper::Mapped)
            << QStringList{"", "example.net", "u", "p", "URL: example.net/login", "0"};
        // Capitals follow the full Unicode rules, so ß becomes SS and the category grows by a
        // letter. The fields column goes between the notes and the URL line.
        QTest::newRow("Bitwarden favorite, folder, fields")
            << QStringList{"folder",   "favorite",  "type",           "name",           "notes",     "fields",
                           "reprompt", "login_uri", "login_username", "login_password", "login_totp"}
            << QStringList{"Social ß", "1",  "login", "Chat", "n", "pin: 1234", "0", "https://chat.example",
                           "me",       "pw", ""}
            << int(CsvTileMapper::Mapped)
            << QStringList{"SOCIAL SS", "Chat", "me", "pw", "n\npin: 1234\nURL: https://chat.example", "1"};
        // The type column decides before the contents do: the row has a name but is counted as not
        // a login.
        QTest::newRow("Bitwarden card is not a login")
            << QStringList{"folder",   "favorite",  "type",           "name",           "notes",     "fields",
                           "reprompt", "login_uri", "login_username", "login_password", "login_totp"}
            << QStringList{"", "", "card", "Visa", "", "", "0", "", "", "", ""}
            << int(CsvTileMapper::NotLogin) << QStringList{};
        // There is no name column in this format. The realm, the form address, the identifier and
        // the times are left out of the notes, unlike unknown columns of a generic file.
        QTest::newRow("Firefox takes its name from the host")
            << QStringList{"url",  "username",    "password",     "httpRealm",          "formActionOrigin",
                           "guid", "timeCreated", "timeLastUsed", "timePasswordChanged"}
            << QStringList{"https://shop.example.com",
                           "me",
                           "pw",
                           "",
                           "https://shop.example.com",
                           "{g}",
                           "1",
                           "2",
                           "3"}
            << int(CsvTileMapper::Mapped)
            << QStringList{"", "shop.example.com", "me", "pw", "URL: https://shop.example.com", "0"};
        // The address alone could supply a name, a.example, but the row is judged by what the file
        // holds: with name, user name and password all empty it is skipped.
        QTest::newRow("empty: no name, user name nor password")
            << QStringList{"name", "url", "username", "password"}
            << QStringList{"", "https://a.example", "", ""} << int(CsvTileMapper::Empty) << QStringList{};
        // A column without a meaning of its own is kept as "PIN: 9876" under its header name. The
        // seventh value has no header, so it is kept without a label. "yes" counts as a favorite.
        QTest::newRow("generic keeps other columns and values past the header in the notes")
            << QStringList{"Title", "Login", "Password", "Category", "Fav", "PIN"}
            << QStringList{"Bank", "me", "pw", "money", "yes", "9876", "extra"} << int(CsvTileMapper::Mapped)
            << QStringList{"MONEY", "Bank", "me", "pw", "PIN: 9876\nextra", "1"};
        // The header is read as generic because of the pin, and the pin line goes before the URL
        // line.
        QTest::newRow("a pin beside Chromium's columns is kept")
            << QStringList{"name", "url", "username", "password", "pin"}
            << QStringList{"Bank", "https://bank.example", "me", "pw", "1234"} << int(CsvTileMapper::Mapped)
            << QStringList{"", "Bank", "me", "pw", "pin: 1234\nURL: https://bank.example", "0"};
    }
    // What an import adds, exported and imported again, comes back with the same notes: the lines
    // the export moves to their own columns are the ones the import puts last.
    void exportAndImportKeepTheNotes() {
        // One file for each way notes are put together: a generic one with an extra column,
        // Bitwarden with fields and TOTP, and KeePassXC with its own URL and TOTP columns.
        const QByteArray files[] = {
            "name,url,username,password,pin\nBank,https://bank.example,me,pw,1234\n",
            "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_"
            "totp\n"
            "S,1,login,Chat,n,pin: 1,0,https://chat.example,me,pw,otpauth://totp/x?secret=AB\n",
            "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\"\n"
            "\"Root/A\",\"T\",\"u\",\"p\",\"https://a.example\",\"memo\",\"otpauth://totp/y?secret=CD\"\n"};
        for (const QByteArray& file : files) {
            // The vault is given as empty in both rounds, so the second import cannot skip the
            // tile as already there.
            const QList<Tile> first = CsvImport::plan(file, {}).tiles;
            QCOMPARE(first.size(), 1);
            // The writer's header is Bitwarden's, so whatever the first format was, the second
            // round reads its URL and TOTP from login_uri and login_totp and must put them back at
            // the end of the notes.
            const QList<Tile> again = CsvImport::plan(CsvWriter::write(first), {}).tiles;
            QCOMPARE(again.size(), 1);
            QCOMPARE(again.first().notes, first.first().notes);
            QCOMPARE(again.first().name, first.first().name);
        }
    }

    void mapping() {
        QFETCH(QStringList, header);
        QFETCH(QStringList, record);
        QFETCH(int, outcome);
        QFETCH(QStringList, expected);
        const std::optional<CsvFormat> format = CsvFormat::recognise(header);
        // Stops the row here when the header is unknown, because `format` is dereferenced below.
        QVERIFY(format);
        Tile tile;
        QCOMPARE(int(CsvTileMapper::map(*format, record, tile)), outcome);
        // The tile means something only for a mapped record; the other outcomes have an empty
        // `expected`.
        if (outcome != CsvTileMapper::Mapped)
            return;
        // "<null>" tells a category that was not set from an empty one. The rows without a
        // category expect "", so the mapper has to set an empty string.
        QCOMPARE((QStringList{tile.category.value_or("<null>"), tile.name, tile.username, tile.password,
                              tile.notes, tile.favorite ? "1" : "0"}),
                 expected);
    }

    // Values arrive whole: no field limit cuts a long name or note.
    void valuesArriveWhole() {
        // The header is Chromium's with a note, and the address is left empty so that no URL line
        // is added to the notes. 300 times é is 600 bytes of UTF-8, so a cut by bytes would show
        // as well as one by characters.
        const QString name = QString(40, QChar(u'n'));
        const QString notes = QString(300, QChar(u'é'));
        const QByteArray csv =
            "name,url,username,password,note\n" + name.toUtf8() + ",,u,p," + notes.toUtf8() + "\n";
        const CsvImportPlan plan = CsvImport::plan(csv, {});
        QCOMPARE(plan.tiles.size(), 1);
        QCOMPARE(plan.tiles[0].name, name);
        QCOMPARE(plan.tiles[0].notes, notes);
    }

    void icons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("icon");
        // The host is split at its dots, which leaves mail as a word of its own.
        QTest::newRow("mail in the host") << "mail.example.org"
                                          << ""
                                          << "email";
        QTest::newRow("bank word") << "My Bank"
                                   << ""
                                   << "account balance";
        QTest::newRow("shop") << "Amazon"
                              << ""
                              << "shopping cart";
        // Nothing in the name matches, so the category is asked next.
        QTest::newRow("game by category") << "Example"
                                          << "GAMES"
                                          << "videogame asset";
        // Both the name and the category hold a keyword here, and the name is looked at first.
        QTest::newRow("the name wins over the category") << "Discord"
                                                         << "WORK"
                                                         << "discord";
        // Cardiff begins with card, which is a keyword. Whole words are compared, so the tile gets
        // the general person icon and not one for cards.
        QTest::newRow("no word inside another") << "Cardiff council"
                                                << ""
                                                << "person";
        QTest::newRow("nothing obvious") << "Example"
                                         << ""
                                         << "person";
        QTest::newRow("upper case, digits and hyphens") << "MY BANK 24-7"
                                                        << ""
                                                        << "account balance";
        // The dot, the colon and the mixed case must not hide the word github.
        QTest::newRow("a word after punctuation") << "login.GitHub.com:443"
                                                  << ""
                                                  << "code";
        QTest::newRow("hyphenated words are one word") << "e-mail"
                                                       << ""
                                                       << "email";
    }
    void icons() {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, icon);
        // Compared by icon name, so a failure can be read without looking up a number.
        QCOMPARE(IconTable::nameFor(IconKeywords::iconFor(name, category)), icon);
        // Plain ASCII is read on a path of its own: with one more word of other letters the
        // answer is the same.
        QCOMPARE(IconTable::nameFor(IconKeywords::iconFor(name + QStringLiteral(" Ünï"), category)), icon);
        QCOMPARE(IconTable::nameFor(IconKeywords::iconFor(name, category + QStringLiteral(" ÉÉ"))), icon);
    }

    // Every icon the keyword table can answer is one of the offered set.
    void keywordIconsAreOffered() {
        // The words are written out by hand, so a keyword added to the table is checked here once
        // it is added to this list as well.
        for (const char* word :
             {"mail",  "bank",    "card",  "paypal", "shop",  "game",   "discord", "reddit", "apple",
              "wifi",  "bitcoin", "cloud", "github", "music", "flight", "work",    "home",   "calendar",
              "phone", "server",  "key",   "book",   "note",  "social", "money"}) {
            const qint64 icon = IconKeywords::iconForWord(QString::fromLatin1(word));
            // The word doubles as the failure message, which tells which entry of the loop was
            // wrong.
            QVERIFY2(IconTable::contains(icon), word);
        }
    }

    void planCounts() {
        // Six rows for six cases. The second has an address and notes but counts as empty. The
        // third repeats the first although its group and notes differ, because name, user name and
        // password make two rows the same. The fifth is in the vault, and the last has another
        // password and so is a tile of its own.
        const QByteArray csv = "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\r\n"
                               "\"Root/A\",\"One\",\"u1\",\"p1\",\"\",\"\"\r\n"
                               "\"Root\",\"\",\"\",\"\",\"https://x.example\",\"only an address\"\r\n"
                               "\"Root/B\",\"One\",\"u1\",\"p1\",\"\",\"other notes\"\r\n"
                               "\"Root\",\"Kept\",\"u2\",\"p2\",\"\",\"\"\r\n"
                               "\"Root\",\"Vault\",\"v\",\"pv\",\"\",\"\"\r\n"
                               "\"Root\",\"One\",\"u1\",\"other password\",\"\",\"\"\r\n";
        const CsvImportPlan plan = CsvImport::plan(csv, {tile("Vault", "v", "pv")});
        QCOMPARE(plan.formatName, QStringLiteral("KeePassXC"));
        QStringList names;
        for (const Tile& t : plan.tiles)
            names << t.name + "/" + t.password;
        // The tiles keep the order of the file, and of two equal rows the first one stays.
        QCOMPARE(names, (QStringList{"One/p1", "Kept/p2", "One/other password"}));
        // Three tiles and three skipped rows account for all six; each skipped row is counted
        // under one reason.
        QCOMPARE(plan.empty, 1);
        QCOMPARE(plan.repeated, 1);
        QCOMPARE(plan.inVault, 1);
        QCOMPARE(plan.notLogins, 0);
    }

    void planRefusals_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // A file without a byte has no header to judge, so it is refused as no CSV and not for
        // unknown columns.
        QTest::newRow("empty file") << QByteArray() << FailureText::refusal(Refusal(Refusal::Reason::NotCsv));
        QTest::newRow("unknown header")
            << QByteArray("colour,size\nred,2\n")
            << QStringLiteral("Tessely does not know the columns of this CSV file: its "
                              "first row must name at least a password column and a "
                              "name, user name or web address column. Nothing was added.");
        QTest::newRow("broken quoting")
            << QByteArray("name,password\n\"a,b\n")
            << QStringLiteral("This CSV file has a broken quoted field on line 2. Nothing "
                              "was added.");
    }
    void planRefusals() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        // The empty file is left out of the second check below: with a byte-order mark in front it
        // would no longer be empty.
        QCOMPARE(refusal([&] { return CsvImport::plan(bytes, {}).refused; }), error);
        // Read from the UTF-8 bytes or decoded from UTF-16 first: the same refusal.
        if (!bytes.isEmpty())
            QCOMPARE(refusal([&] {
                         return CsvImport::plan(
                                    utf16(QString::fromUtf8(bytes), QStringConverter::Utf16LE, "\xFF\xFE"),
                                    {})
                             .refused;
                     }),
                     error);
    }

    // What makes UTF-8 unreadable refuses the file as decoding it refuses it, before any
    // record is looked at (here the header is unknown and a quote is broken, too).
    void planRefusesBrokenUtf8_data() {
        QTest::addColumn<QByteArray>("sequence");
        // C0 80 spells U+0000 in two bytes where one is enough; UTF-8 allows the shortest form
        // alone.
        QTest::newRow("overlong") << QByteArray("\xC0\x80");
        // These bytes would decode to U+D800, half of a surrogate pair, which UTF-8 may not hold.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
        // Would decode to U+110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        // The first two bytes of a three-byte character. In the file a line break follows them, so
        // the sequence is broken off in the middle of the text.
        QTest::newRow("cut short") << QByteArray("\xE2\x82");
        QTest::newRow("lone continuation") << QByteArray("\x80");
    }
    void planRefusesBrokenUtf8() {
        QFETCH(QByteArray, sequence);
        const QByteArray bytes = "colour,size\nred," + sequence + "\n\"open\n";
        QString decoded;
        // What decode answers is the measure, so plan may find the fault on its own path but must
        // tell it in the same words.
        const QString decoding = refusal([&] { return CsvText::decode(bytes, decoded); });
        QVERIFY(!decoding.isEmpty());
        QCOMPARE(refusal([&] { return CsvImport::plan(bytes, {}).refused; }), decoding);
        // With more text after it, the answer must not depend on how the file ends.
        QCOMPARE(refusal([&] { return CsvImport::plan(bytes + "\nmore", {}).refused; }), decoding);
    }

    // The unknown header is told only once the whole text is readable: a broken quote later
    // on is told instead.
    void planTellsBrokenQuotingBeforeAnUnknownHeader() {
        QCOMPARE(refusal([&] { return CsvImport::plan("colour,size\nred,2\n\"open,3\n", {}).refused; }),
                 QStringLiteral("This CSV file has a broken quoted field on line 3. Nothing was added."));
    }

    // The same file as UTF-8 (with and without its mark) and as UTF-16 gives the same plan.
    void planIsTheSameForEveryEncoding() {
        // Mail is there twice with different notes, Vault is in the vault already, and the row of
        // commas is empty. That leaves the first Mail, the name in other scripts and the row
        // without a name, which gives three tiles.
        const QString text = QStringLiteral("name,username,password,url,notes\n"
                                            "Mail,ann,pw,https://mail.example.org,\"line one\nline two\"\n"
                                            "Mail,ann,pw,,again\n"
                                            "Vault,v,pv,,\n"
                                            ",,,,\n"
                                            "\"𝄞 Ünïcødé 📬\",\"b\"\"ob\",\"p,q\",site.example.com,\n"
                                            ",only-user,secret,https://shop.example.com/login,\n");
        QList<Tile> vault{tile("Vault", "v", "pv")};
        const CsvImportPlan plain = CsvImport::plan(text.toUtf8(), vault);
        QCOMPARE(plain.tiles.size(), 3);
        QCOMPARE(plain.repeated, 1);
        QCOMPARE(plain.inVault, 1);
        QCOMPARE(plain.empty, 1);
        // The first Mail row is the one kept: its notes and address are here, and "again" from its
        // repetition is not.
        QCOMPARE(plain.tiles[0].notes, QStringLiteral("line one\nline two\nURL: https://mail.example.org"));
        QCOMPARE(plain.tiles[1].name, QStringLiteral("𝄞 Ünïcødé 📬"));
        QCOMPARE(plain.tiles[1].username, QStringLiteral("b\"ob"));
        // This row has a user name and a password, so it is not empty, and its missing name comes
        // from the host.
        QCOMPARE(plain.tiles[2].name, QStringLiteral("shop.example.com"));
        for (const QByteArray& bytes :
             {"\xEF\xBB\xBF" + text.toUtf8(), utf16(text, QStringConverter::Utf16LE, "\xFF\xFE"),
              utf16(text, QStringConverter::Utf16BE, "\xFE\xFF")}) {
            // `vault` is the same list for each encoding, so a difference in the plans can come
            // from the reading alone.
            const CsvImportPlan other = CsvImport::plan(bytes, vault);
            QCOMPARE(other.formatName, plain.formatName);
            QCOMPARE(other.tiles.size(), plain.tiles.size());
            // Whole tiles are compared, after the sizes, so that the index stays within both
            // lists.
            for (qsizetype i = 0; i < plain.tiles.size(); ++i)
                QCOMPARE(other.tiles[i], plain.tiles[i]);
            QCOMPARE(other.skipped(), plain.skipped());
            QCOMPARE(other.repeated, plain.repeated);
        }
    }

    void messages() {
        CsvImportPlan plan;
        plan.formatName = QStringLiteral("KeePassXC");
        // The tiles are blank because the messages need their number, not their contents. The plan
        // is changed step by step below, so each check builds on the counts left by the one
        // before.
        plan.tiles.resize(137);
        plan.empty = 1;
        plan.inVault = 1;
        QCOMPARE(
            CsvMessages::question(plan, "passwords.csv"),
            QStringLiteral("Add 137 tiles from \"passwords.csv\" (KeePassXC)? 2 rows are skipped: 1 empty, 1 "
                           "already in the vault."));
        // One tile gives the singular, and with no skipped rows the second sentence is left out
        // entirely.
        plan.tiles.resize(1);
        plan.empty = 0;
        plan.inVault = 0;
        QCOMPARE(CsvMessages::question(plan, "a.csv"),
                 QStringLiteral("Add 1 tile from \"a.csv\" (KeePassXC)?"));
        // The singular applies to the skipped rows as well: "1 row is" against "2 rows are".
        plan.repeated = 1;
        QCOMPARE(CsvMessages::question(plan, "a.csv"),
                 QStringLiteral(
                     "Add 1 tile from \"a.csv\" (KeePassXC)? 1 row is skipped: 1 repeated in the file."));
        // `repeated` is still 1 from the step above, so with the two that are not logins the total
        // is 3.
        plan.tiles.clear();
        plan.notLogins = 2;
        QCOMPARE(CsvMessages::nothingToAdd(plan, "a.csv"),
                 QStringLiteral(
                     "\"a.csv\" (KeePassXC) adds no tiles. 3 rows are skipped: 1 repeated in the file, 2 "
                     "not logins."));
        // A plan without tiles and without skipped rows has nothing to list, so it gets a sentence
        // of its own.
        QCOMPARE(CsvMessages::nothingToAdd(CsvImportPlan{QStringLiteral("CSV"), {}}, "b.csv"),
                 QStringLiteral("\"b.csv\" (CSV) holds no accounts. Nothing was added."));
        QCOMPARE(CsvMessages::added(137), QStringLiteral("137 tiles added."));
        QCOMPARE(CsvMessages::added(1), QStringLiteral("1 tile added."));
    }

    void exportNames() {
        // Month and day are padded to two digits, so names sorted as text are also in order of
        // date.
        QCOMPARE(CsvExportName::proposed(QDate(2026, 3, 7)), QStringLiteral("tessely-2026-03-07.csv"));
        QCOMPARE(CsvExportName::withExtension("/x/backup"), QStringLiteral("/x/backup.csv"));
        QCOMPARE(CsvExportName::withExtension("/x/backup.csv"), QStringLiteral("/x/backup.csv"));
        // The extension is recognised in any case, and the name is left as the user typed it.
        QCOMPARE(CsvExportName::withExtension("/x/BACKUP.CSV"), QStringLiteral("/x/BACKUP.CSV"));
        // Another extension is kept and .csv is added after it, so the name cannot point at the
        // existing backup.db.
        QCOMPARE(CsvExportName::withExtension("/x/backup.db"), QStringLiteral("/x/backup.db.csv"));
    }

    void writerQuotesAsRfc4180() {
        // Nothing in this tile needs quotes, so its line shows the bare layout: the category as
        // folder, 1 for a favorite, login as the type, and empty columns kept so that there are
        // always eleven.
        Tile plain;
        plain.category = QStringLiteral("WORK");
        plain.name = QStringLiteral("Mail");
        plain.username = QStringLiteral("me");
        plain.password = QStringLiteral("pw");
        plain.favorite = true;
        Tile awkward;
        // Each field has its own reason for quotes: a comma and quotes in the name, spaces at both
        // ends of the user name, a semicolon in the password and line breaks in the notes. Quotes
        // inside are doubled.
        awkward.name = QStringLiteral("a, \"b\"");
        awkward.username = QStringLiteral(" padded ");
        awkward.password = QStringLiteral("x;y");
        awkward.notes = QStringLiteral("one\r\ntwo\nthree");
        // Records end in CRLF, while the line breaks within the notes stay as they were, the lone
        // LF included. The second tile has no category and is no favorite, so its line starts with
        // two empty columns.
        QCOMPARE(CsvWriter::write({plain, awkward}),
                 QByteArray("folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,"
                            "login_password,login_totp\r\n"
                            "WORK,1,login,Mail,,,,,me,pw,\r\n"
                            ",,login,\"a, \"\"b\"\"\",\"one\r\ntwo\nthree\",,,,\" padded \",\"x;y\",\r\n"));
    }
};

// Runs with a QCoreApplication and no GUI, so what is tested here, the dialog's words included,
// must work without a window system. The moc output is included below because the Q_OBJECT class
// is declared in a source file.
QTEST_GUILESS_MAIN(CsvTest)
#include "tst_csv.moc"
