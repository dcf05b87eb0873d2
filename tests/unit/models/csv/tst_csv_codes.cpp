/*
 * Builds tiles in memory, writes them with CsvWriter and looks at the bytes in two ways: parsed
 * into raw records to check single columns, or handed to CsvImport::plan to check the tiles that
 * come back. The last test starts from a database made by keepassxc-cli, imports its CSV export
 * and sends the resulting tiles through the writer once more. The path of the tool and a temporary
 * directory are members, and the path must be set before the helper that starts the tool is
 * called. Where the tool is not installed, only that test is skipped.
 */
#include "domain/notes/NoteLine.h"
#include "domain/notes/OneTimeCode.h"
#include "models/csv/CsvImport.h"
#include "models/csv/CsvParser.h"
#include "models/csv/CsvText.h"
#include "models/csv/CsvWriter.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// All fields but the name and the notes are fixed, so a difference between two exports can only
// come from those two.
Tile tileWith(const QString& name, const QString& notes) {
    Tile t;
    t.category = QStringLiteral("WEB");
    t.name = name;
    t.username = QStringLiteral("me");
    t.password = QStringLiteral("pw");
    t.notes = notes;
    return t;
}

// The export's records as text (the header first).
QList<QStringList> recordsOf(const QByteArray& csv) {
    QString text;
    QList<QStringList> records;
    // Both calls answer something that tests true on failure, and the || keeps parse from running
    // on text that was not decoded. The empty list returned then fails the caller's check of the
    // record count.
    if (CsvText::decode(csv, text) || CsvParser::parse(text, records))
        return {}; // refused: no records
    return records;
}

// A KeePass XML file of three entries with one-time codes: a plain SHA-1 one with a web address
// and notes, an 8-digit SHA-256 one over 60 s, and a Steam one.
const char* const keepassXml = R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<KeePassFile>
<Meta><Generator>test</Generator><DatabaseName>codes</DatabaseName></Meta>
<Root><Group><UUID>AAAAAAAAAAAAAAAAAAAAAA==</UUID><Name>Root</Name>
<Group><UUID>AAAAAAAAAAAAAAAAAAAAAQ==</UUID><Name>Web</Name>
<Entry><UUID>AAAAAAAAAAAAAAAAAAAAAg==</UUID>
<String><Key>Title</Key><Value>Mail</Value></String>
<String><Key>UserName</Key><Value>me@example.com</Value></String>
<String><Key>Password</Key><Value>pa55word</Value></String>
<String><Key>URL</Key><Value>https://mail.example.com/login</Value></String>
<String><Key>Notes</Key><Value>first line</Value></String>
<String><Key>otp</Key><Value>otpauth://totp/Mail:me?secret=JBSWY3DPEHPK3PXP&amp;period=30&amp;digits=6</Value></String>
</Entry>
<Entry><UUID>AAAAAAAAAAAAAAAAAAAAAw==</UUID>
<String><Key>Title</Key><Value>Bank</Value></String>
<String><Key>UserName</Key><Value>me</Value></String>
<String><Key>Password</Key><Value>x</Value></String>
<String><Key>otp</Key><Value>otpauth://totp/Bank:me?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA&amp;period=60&amp;digits=8&amp;algorithm=SHA256</Value></String>
</Entry>
<Entry><UUID>AAAAAAAAAAAAAAAAAAAABA==</UUID>
<String><Key>Title</Key><Value>Steam</Value></String>
<String><Key>UserName</Key><Value>gamer</Value></String>
<String><Key>Password</Key><Value>y</Value></String>
<String><Key>otp</Key><Value>otpauth://totp/Steam:gamer?secret=63BEDWCQZKTQWPESARIERL5DTTQFCJTK&amp;period=30&amp;digits=5&amp;encoder=steam</Value></String>
</Entry>
</Group></Group></Root>
</KeePassFile>
)";

} // namespace

// The web address and one-time code lines leave through their own CSV columns and come back as the
// same notes; a KeePassXC export's codes are the codes KeePassXC itself makes.
class CsvCodesTest : public QObject {
    Q_OBJECT

    QString m_cli;
    // Holds the XML and the database of the KeePassXC test; the directory is removed together with
    // the test object.
    QTemporaryDir m_dir;

    // Runs keepassxc-cli with `args`, the database password on its input; its standard output.
    QByteArray cli(const QStringList& args, const QByteArray& input) {
        QProcess process;
        process.start(m_cli, args);
        process.write(input);
        // Closing the channel gives the tool an end of input, so a further question from it meets
        // the end of the stream instead of waiting for the whole timeout.
        process.closeWriteChannel();
        // A timeout, a tool that did not start and a non-zero exit code all end in an empty array,
        // with the tool's error output in the test log. Callers notice the failure by checking
        // what they got.
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            qWarning() << "keepassxc-cli" << args << "failed:" << process.readAllStandardError();
            return QByteArray();
        }
        return process.readAllStandardOutput();
    }

private slots:
    void exportColumns_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("keptNotes");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("totp");
        QTest::newRow("no lines") << "just notes"
                                  << "just notes"
                                  << ""
                                  << "";
        // Removing the two lines also removes the line break before them: the kept notes are
        // "hello", not "hello" with an empty line after it.
        QTest::newRow("both at the end, as an import leaves them")
            << "hello\nURL: https://a.example\nTOTP: otpauth://totp/x?secret=JBFHX9CSUMMI2IFV"
            << "hello"
            << "https://a.example"
            << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV";
        QTest::newRow("only the lines") << "URL: a.example\nTOTP: JBSW Y3DP"
                                        << ""
                                        << "a.example"
                                        << "JBSW Y3DP";
        // The label matches in any case and the value is trimmed, so "totp:   JBSWY3DP  " gives
        // "JBSWY3DP". The lines around the removed ones close up to "middle" and "end".
        QTest::newRow("lines elsewhere, any case")
            << "totp:   JBSWY3DP  \nmiddle\nUrl: https://b.example\nend"
            << "middle\nend"
            << "https://b.example"
            << "JBSWY3DP";
        // There is one column for each kind of line, so a second URL or TOTP line has to stay in
        // the notes or its value would be lost.
        QTest::newRow("only the first of each") << "URL: one\nURL: two\nTOTP: A\nTOTP: B"
                                                << "URL: two\nTOTP: B"
                                                << "one"
                                                << "A";
        // Blanks alone do not count as a value. Such a line keeps even its trailing spaces in the
        // notes, and the column stays empty.
        QTest::newRow("a line without a value stays") << "URL:\nTOTP:  "
                                                      << "URL:\nTOTP:  "
                                                      << ""
                                                      << "";
        // The export moves the text after the label without judging it, so a code that cannot be
        // read still reaches the column unchanged.
        QTest::newRow("an unreadable code line still moves") << "TOTP: not base32!"
                                                             << ""
                                                             << ""
                                                             << "not base32!";
    }
    void exportColumns() {
        QFETCH(QString, notes);
        QFETCH(QString, keptNotes);
        QFETCH(QString, uri);
        QFETCH(QString, totp);
        const QList<QStringList> records =
            recordsOf(CsvWriter::write({tileWith(QStringLiteral("Site"), notes)}));
        // One header and one row. The check also protects the two index accesses below, because a
        // failed QCOMPARE leaves the function.
        QCOMPARE(records.size(), 2);
        const QStringList header = records[0];
        const QStringList row = records[1];
        // Columns are found by their header names, so their order in the file is free.
        QCOMPARE(row.value(header.indexOf("notes")), keptNotes);
        QCOMPARE(row.value(header.indexOf("login_uri")), uri);
        QCOMPARE(row.value(header.indexOf("login_totp")), totp);
        QCOMPARE(row.value(header.indexOf("login_password")), QStringLiteral("pw"));
    }

    // Export, then import into an empty vault: the same tiles with the same notes where the lines
    // stood at the end (URL before TOTP), as an import writes them; elsewhere they move to the end.
    void roundTrip_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("after");
        QTest::newRow("nothing") << ""
                                 << "";
        QTest::newRow("plain notes") << "a\nb"
                                     << "a\nb";
        QTest::newRow("as imported") << "a\nURL: https://a.example\nTOTP: otpauth://totp/x?secret=AB"
                                     << "a\nURL: https://a.example\nTOTP: otpauth://totp/x?secret=AB";
        QTest::newRow("only the lines") << "URL: https://a.example\nTOTP: AB"
                                        << "URL: https://a.example\nTOTP: AB";
        QTest::newRow("only a code") << "TOTP: steam://AB"
                                     << "TOTP: steam://AB";
        // The columns do not record where a line stood, so the import can only append: the address
        // first, then the code, whatever their order was before.
        QTest::newRow("lines first move to the end") << "TOTP: AB\nURL: u.example\nrest"
                                                     << "rest\nURL: u.example\nTOTP: AB";
        // Commas, quotes and a CR LF inside one field only survive when the writer quotes the
        // field and the parser keeps its line breaks as they are.
        QTest::newRow("commas, quotes and line breaks") << "x, \"y\"\r\nz\nURL: https://q.example/?a=1,2"
                                                        << "x, \"y\"\r\nz\nURL: https://q.example/?a=1,2";
    }
    void roundTrip() {
        QFETCH(QString, notes);
        QFETCH(QString, after);
        const Tile before = tileWith(QStringLiteral("Site"), notes);
        // The empty second argument is the empty vault: there are no tiles the import could
        // compare the new one with.
        const CsvImportPlan plan = CsvImport::plan(CsvWriter::write({before}), {});
        // The importer recognises the written file by itself; nothing here tells it the format.
        QCOMPARE(plan.formatName, QStringLiteral("Bitwarden"));
        QCOMPARE(plan.tiles.size(), 1);
        const Tile& back = plan.tiles[0];
        QCOMPARE(back.name, before.name);
        QCOMPARE(back.username, before.username);
        QCOMPARE(back.password, before.password);
        QCOMPARE(back.category, before.category);
        QCOMPARE(back.notes, after);
        // And out again: the same file.
        QCOMPARE(CsvWriter::write({back}), CsvWriter::write({tileWith(QStringLiteral("Site"), after)}));
    }

    // KeePassXC's own CSV export, imported: each tile's code is the one `keepassxc-cli show -t`
    // prints for its entry; exported and imported once more, the columns and codes are still there.
    void keepassxcCodes() {
        // Must come before the first call of cli(), which starts whatever program m_cli names.
        m_cli = QStandardPaths::findExecutable(QStringLiteral("keepassxc-cli"));
        if (m_cli.isEmpty())
            QSKIP(
                "keepassxc-cli is not installed (Debian package keepassxc): KeePassXC's codes not compared");
        QVERIFY(m_dir.isValid());
        const QString xml = m_dir.filePath(QStringLiteral("codes.xml"));
        const QString kdbx = m_dir.filePath(QStringLiteral("codes.kdbx"));
        {
            // The block ends the life of the QFile, which flushes and closes it before
            // keepassxc-cli reads the XML.
            QFile file(xml);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(keepassXml);
        }
        const QByteArray password = "pw\n";
        // The new password is sent twice, once to set it and once to repeat it; later commands
        // need it once. The output is not used, as the check for the database file shows whether
        // the import worked.
        cli({"import", "-q", "-t", "100", "-p", xml, kdbx}, password + password);
        QVERIFY(QFile::exists(kdbx));
        const QByteArray csv = cli({"export", "-q", "-f", "csv", kdbx}, password);
        // Also catches a failed export, since an empty array does not start with the header.
        QVERIFY(csv.startsWith("\"Group\",\"Title\""));

        const CsvImportPlan plan = CsvImport::plan(csv, {});
        QCOMPARE(plan.formatName, QStringLiteral("KeePassXC"));
        QCOMPARE(plan.tiles.size(), 3);
        // section() counts both ends, so 0 to 1 means the first two lines. The code line after
        // them is judged below by the codes it produces, not by its spelling.
        QCOMPARE(plan.tiles[0].notes.section('\n', 0, 1),
                 QStringLiteral("first line\nURL: https://mail.example.com/login"));

        // The second pass goes through our own writer, so it reads a different CSV layout than the
        // first one.
        const CsvImportPlan again = CsvImport::plan(CsvWriter::write(plan.tiles), {});
        QCOMPARE(again.tiles.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const Tile& tile = plan.tiles[i];
            QCOMPARE(again.tiles[i].notes, tile.notes);
            const OneTimeCode otp = OneTimeCode::read(NoteLine::totp(tile.notes).value());
            QVERIFY2(otp.readable(), qPrintable(tile.name + ": " + otp.reason()));
            // The same step of time on both sides: asked again when a step ended in between.
            bool compared = false;
            // A step may end while the tool runs. With a period of 30, a start at 59 and an end at
            // 60 give steps 1 and 2, so the answer is dropped and the tool is asked again, three
            // times at most.
            for (int attempt = 0; attempt < 3 && !compared; ++attempt) {
                const qint64 before = QDateTime::currentSecsSinceEpoch();
                const QString theirs =
                    QString::fromUtf8(cli({"show", "-q", "-t", kdbx, "Web/" + tile.name}, password))
                        .trimmed();
                const qint64 after = QDateTime::currentSecsSinceEpoch();
                if (before / otp.period() != after / otp.period())
                    continue;
                QVERIFY2(!theirs.isEmpty(), qPrintable(tile.name));
                // Both clock readings lie in one step, so the code for the first reading also
                // holds for the moment at which the tool computed its own.
                QCOMPARE(otp.codeAt(before), theirs);
                compared = true;
            }
            // Three attempts that all crossed a step fail the test here instead of passing without
            // a comparison.
            QVERIFY(compared);
        }
        // The tiles keep the order of the XML: Mail, Bank, Steam. These two checks make sure the
        // special kinds of code were really read as such.
        QVERIFY(OneTimeCode::read(NoteLine::totp(plan.tiles[2].notes).value()).steam());
        QCOMPARE(OneTimeCode::read(NoteLine::totp(plan.tiles[1].notes).value()).digits(), 8);
    }
};

// Creates an application object without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(CsvCodesTest)
#include "tst_csv_codes.moc"
