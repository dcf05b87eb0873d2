/*
 * Runs CSV files through import and export at two levels: directly on the DB calls, and through
 * SettingsState with a fake file chooser. An import first makes a plan, which reads the file and
 * compares it with the vault, and tiles are added only when that plan is appended. The byte
 * strings at the top are the input files, and shown() turns each tile into one line so that whole
 * lists can be compared. The work is asynchronous, so tests await the task or drain pending work
 * before they look at the vault.
 */
#include "Drain.h"
#include "ScreenFixture.h"
#include "TestEnv.h"
#include "app/messages/FailureText.h"
#include "domain/icons/IconTable.h"
#include "models/csv/CsvWriter.h"
#include "models/vault/DB.h"
#include "screens/settings/SettingsState.h"
#include "screens/transfer/tst_transfer_support.h"

#include <QDate>
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace TransferTest;

namespace {

// Export files as the four programs write them (anonymised values): quoting, line ends and columns
// as they come.
const QByteArray keepassxc =
    "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\",\"Last Modified\","
    "\"Created\"\n"
    "\"Passwords/Internet\",\"Example Mail\",\"ann@example.org\",\"c0rrect "
    "\"\"horse\"\"\",\"https://mail.example.org/\","
    "\"first line\nsecond "
    "line\",\"otpauth://totp/Example:ann?secret=JBFHX9CSUMMI2IFV&period=30&digits=6&issuer="
    "Example\",\"0\",\"2024-05-01T10:00:00Z\",\"2024-05-01T10:00:00Z\"\n"
    "\"Passwords\",\"Router\",\"admin\",\"a,b;c\",\"\",\"\",\"\",\"0\",\"2024-05-01T10:00:00Z\",\"2024-05-"
    "01T10:"
    "00:00Z\"\n"
    "\"Passwords/Internet\",\"Example Mail\",\"ann@example.org\",\"c0rrect "
    "\"\"horse\"\"\",\"\",\"\",\"\",\"0\",\"\",\"\"\n"
    "\"Passwords\",\"\",\"\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\"\n";

// The second record is a note, not a login, and is expected to be skipped. The doubled quote in
// the last one stands for a single quote: the password is x"y.
const QByteArray bitwarden =
    "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp\n"
    "Social,1,login,Chat,\"Recovery codes:\n1111 2222\",\"pin: 1234\",0,https://chat.example.com,ann,pa55,\n"
    ",,note,Shopping list,milk,,0,,,,\n"
    "Finance,,login,Online Bank,,,0,https://bank.example.com,ann-bank,\"x\"\"y\",\n";

// The second record has no name; the tests expect the host of its address, games.example.net,
// instead. Lines end with CR LF here.
const QByteArray chromium = "name,url,username,password,note\r\n"
                            "shop.example.com,https://shop.example.com/login,ann,s3cret,\r\n"
                            ",https://games.example.net/,gamer,pw2,old account\r\n";

// There is no name column and no note column at all, so the tile's name comes from the host and
// its notes hold just the address.
const QByteArray firefox =
    "\"url\",\"username\",\"password\",\"httpRealm\",\"formActionOrigin\",\"guid\",\"timeCreated\","
    "\"timeLastUsed\",\"timePasswordChanged\"\r\n"
    "\"https://www.example.org\",\"ann\",\"ff-pass\",,\"https://www.example.org\",\"{0c9e0a1b-2c3d-4e5f-8a9b-"
    "0c1d2e3f4a5b}\",\"1700000000000\",\"1700000000000\",\"1700000000000\"\r\n";

// Builds a tile without storing it. The icon is the same for each tile, so tests that compare
// icons should not use this for the expected side.
Tile stored(const QString& category, const QString& name, const QString& user, const QString& password,
            const QString& notes, bool favorite, qint64 index) {
    Tile t;
    t.category = category;
    t.indexNumber = index;
    t.iconCode = IconTable::personCode;
    t.name = name;
    t.username = user;
    t.password = password;
    t.notes = notes;
    t.favorite = favorite;
    return t;
}

// What a tile carries that a CSV file can carry, in one line.
QString shown(const Tile& t) {
    // A missing category is shown as <null>, which keeps it apart from an empty one. The icon name
    // has to stay last, because roundTrip() cuts off the last part.
    return QStringList{
        t.category.value_or("<null>"), t.name, t.username, t.password, t.notes, t.favorite ? "fav" : "-",
        IconTable::nameFor(t.iconCode)}
        .join('|');
}

} // namespace

// CSV import and export through the database worker and the Settings screen's state: the four
// formats, appending after the existing tiles, the round trip, refused files leaving the vault as it
// was, the export's file and the messages.
class CsvTransferTest : public QObject, public ScreenFixture {
    Q_OBJECT

    QString m_dir;

    // A file for a row of refusedFilesLeaveTheVaultAsItWas: "vault" is a copy of the vault, empty
    // bytes a sparse file over 50 MB; empty when it could not be made.
    QString refusedFile(const QByteArray& bytes) {
        // The word "vault" is a marker, not file content. The database is closed before copying so
        // that the copy is made from a file no longer in use. QFile::copy() does not overwrite,
        // which works because init() empties the folder.
        if (bytes == "vault") {
            DB::shutdown();
            const QString path = QDir(m_dir).filePath(QStringLiteral("vault.csv"));
            return QFile::copy(DB::databasePath(), path) ? path : QString();
        }
        // Empty bytes are a marker as well, so a row cannot ask for an empty file. The size is
        // 52,428,801 bytes, one more than 50 MB.
        if (bytes.isEmpty()) {
            const QString path = QDir(m_dir).filePath(QStringLiteral("huge.csv"));
            QFile huge(path);
            // Sparse: nothing of it is read.
            return huge.open(QIODevice::WriteOnly) && huge.resize(50LL * 1024 * 1024 + 1) ? path : QString();
        }
        return file("bad.csv", bytes);
    }

    // Writes a file into the test's folder and returns its full path, which is what the fake
    // chooser and the DB calls take.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(m_dir).filePath(name);
        // QVERIFY contains a plain return, which does not compile in a function with a result,
        // hence the lambda. A failed write is recorded as a test failure, but the path is still
        // returned.
        [&] { QVERIFY(writeFile(path, bytes)); }();
        return path;
    }
    QList<Tile> tiles() { return awaitTask(DB::loadTiles()); }
    QStringList shownTiles() {
        QStringList lines;
        for (const Tile& t : tiles())
            lines << shown(t);
        return lines;
    }
    QStringList messages() { return Messenger::instance()->history(); }

private slots:
    void initTestCase() { installFixture(); }

    // Runs before each data row too. A new fake chooser forgets the answers and recorded titles of
    // the row before, and a new folder lets exportFromSettings() compare the complete list of
    // files.
    void init() {
        resetFixture();
        m_fakes.fileChooser = FakeFileChooser();
        m_dir = QDir::current().filePath(QStringLiteral("files"));
        QDir(m_dir).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir));
    }

    // Fails the test when an error reached the unhandled handler, so a test that provokes one must
    // clear m_unhandled itself.
    void cleanup() { verifyNothingUnhandled(); }

    // Each expected line has the form built by shown(): category, name, user, password, notes,
    // favorite mark and icon.
    void formats_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QList<int>>("skipped"); // empty, in vault, repeated, not logins
        // The group loses its root and is put in capitals: "Passwords/Internet" becomes INTERNET,
        // and "Passwords" alone becomes an empty category. Address and TOTP are added to the notes
        // as lines of their own. The third record counts as repeated although its address and
        // notes are empty, so those do not take part in the comparison. The last has only a group
        // and an icon, and counts as empty.
        QTest::newRow("KeePassXC")
            << keepassxc << "KeePassXC"
            << QStringList{"INTERNET|Example Mail|ann@example.org|c0rrect \"horse\"|first line\nsecond line\n"
                           "URL: https://mail.example.org/\nTOTP: "
                           "otpauth://totp/Example:ann?secret=JBFHX9CSUMMI2IFV&"
                           "period=30&digits=6&issuer=Example|-|email",
                           "|Router|admin|a,b;c||-|wifi password"}
            << QList<int>{1, 0, 1, 0};
        // The notes are put together from three columns in a fixed order: the notes, then the
        // extra fields, then the address. A 1 in the favorite column gives the mark.
        QTest::newRow("Bitwarden")
            << bitwarden << "Bitwarden"
            << QStringList{"SOCIAL|Chat|ann|pa55|Recovery codes:\n1111 2222\npin: 1234\nURL: "
                           "https://chat.example.com|"
                           "fav|group",
                           "FINANCE|Online Bank|ann-bank|x\"y|URL: "
                           "https://bank.example.com|-|account balance"}
            << QList<int>{0, 0, 0, 1};
        QTest::newRow("Chromium")
            << chromium << "Chromium"
            << QStringList{"|shop.example.com|ann|s3cret|URL: https://shop.example.com/login|-|shopping cart",
                           "|games.example.net|gamer|pw2|old account\nURL: https://games.example.net/|-|"
                           "videogame asset"}
            << QList<int>{0, 0, 0, 0};
        QTest::newRow("Firefox")
            << firefox << "Firefox"
            << QStringList{"|www.example.org|ann|ff-pass|URL: https://www.example.org|-|person"}
            << QList<int>{0, 0, 0, 0};
    }

    // Each format's file, read and appended after two tiles already in the vault.
    void formats() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, format);
        QFETCH(QStringList, added);
        QFETCH(QList<int>, skipped);
        // With tiles already there, the test can see that an import appends and neither replaces
        // nor renumbers.
        awaitTask(DB::createTile(stored("OLD", "First", "u", "p", "", false, 0)));
        awaitTask(DB::createTile(stored("OLD", "Second", "u", "p", "", false, 1)));

        const CsvImportPlan plan = awaitTask(DB::planCsvImport(file("export.csv", bytes))).plan;
        QCOMPARE(plan.formatName, format);
        // The inner parentheses are needed: the preprocessor would otherwise split the braced list
        // at its commas into several macro arguments.
        QCOMPARE((QList<int>{plan.empty, plan.inVault, plan.repeated, plan.notLogins}), skipped);
        QCOMPARE(tiles().size(), 2); // reading changes nothing
        awaitTask(DB::appendTiles(plan.tiles));

        const QList<Tile> all = tiles();
        QCOMPARE(all.size(), 2 + added.size());
        QStringList shownAdded;
        // Starts behind the two older tiles. The index is expected to rise by two at the first
        // added tile and by one after that: if the last older tile had 1, the added ones would
        // have 3 and 4.
        for (qsizetype i = 2; i < all.size(); ++i) {
            shownAdded << shown(all[i]);
            // Numbered on from the existing tiles, in file order.
            QCOMPARE(all[i].indexNumber, all[i - 1].indexNumber + 1 + (i == 2 ? 1 : 0));
            QVERIFY(!all[i].selected && !all[i].editing);
        }
        QCOMPARE(shownAdded, added);
    }

    // A second import of the same file adds nothing: every record is already in the vault.
    void secondImportFindsEverythingInTheVault() {
        const QString path = file("chrome.csv", chromium);
        // The first import must be stored before the second plan is made, because a plan is
        // compared with the vault as it is at that moment.
        awaitTask(DB::appendTiles(awaitTask(DB::planCsvImport(path)).plan.tiles));
        const CsvImportPlan again = awaitTask(DB::planCsvImport(path)).plan;
        QVERIFY(again.tiles.isEmpty());
        // Both records are found, also the one whose name cell is empty in the file.
        QCOMPARE(again.inVault, 2);
    }

    // Export as CSV, then import that file into an empty vault: the same tiles in the same order.
    void roundTrip() {
        // The values are those that quoting or conversion could damage: quotes, commas,
        // semicolons, a backslash, mixed line ends, outer spaces, a text like a formula and
        // characters outside the basic plane. The category is put in capitals here because import
        // does the same, and a lower-case one would come back changed.
        QList<Tile> original{
            stored(QStringLiteral("WORK 𐐷").toUpper(), "O'Brien \"bank\"", "user,1@example.org", "p'w\"1😀\\n",
                   "line one\nline two\r\n\ttabbed", true, 0),
            stored("", "Mail 📬", " spaced ", "semi;colon", "", false, 1),
            stored("SHOP", "=SUM(A1)", "u3", "", "URL-like: but a note", true, 2),
        };
        for (const Tile& t : original)
            awaitTask(DB::createTile(t));
        // The editor never stores a favorite with a new tile: set the marks as Home does.
        for (const Tile& t : tiles()) {
            Tile marked = t;
            marked.favorite = t.name != QLatin1String("Mail 📬");
            awaitTask(DB::updateTiles(marked));
        }
        // Taken after the favorites are set, since the marks are part of the comparison.
        const QStringList before = shownTiles();
        const QString path = QDir(m_dir).filePath(QStringLiteral("out.csv"));
        awaitTask(DB::exportCsv(path));
        // The file holds plain passwords, so only its owner may read or write it.
        QCOMPARE(mode(path), 0600);
        QCOMPARE(fileBytes(path), CsvWriter::write(tiles()));

        // Without this the plan would find the exported tiles in the vault and skip them instead
        // of returning them.
        awaitTask(DB::deleteAccounts());
        const CsvImportPlan plan = awaitTask(DB::planCsvImport(path)).plan;
        // The export uses columns that the reader recognises as Bitwarden's, which have a place
        // for the folder and the favorite mark.
        QCOMPARE(plan.formatName, QStringLiteral("Bitwarden"));
        // Not even the tile with an empty password may be skipped.
        QCOMPARE(plan.skipped(), 0);
        awaitTask(DB::appendTiles(plan.tiles));
        QStringList after = shownTiles();
        // The icon is the one part a CSV file cannot carry: it is chosen again from the words.
        auto withoutIcon = [](QStringList lines) {
            // Keeps all parts up to the last but one: "SHOP|...|fav|person" becomes
            // "SHOP|...|fav".
            for (QString& line : lines)
                line = line.section('|', 0, -2);
            return lines;
        };
        QCOMPARE(withoutIcon(after), withoutIcon(before));
    }

    void importFromSettings_data() {
        QTest::addColumn<bool>("add");
        QTest::newRow("Add") << true;
        QTest::newRow("Cancel") << false;
    }

    void importFromSettings() {
        QFETCH(bool, add);
        // Matches the first and third KeePassXC records in name, user and password but not in
        // category or notes, and still counts as the same login.
        awaitTask(
            DB::createTile(stored("", "Example Mail", "ann@example.org", "c0rrect \"horse\"", "", false, 0)));
        m_fakes.fileChooser.nextPick = file("passwords.csv", keepassxc);
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        QSignalSpy done(&state, &SettingsState::dialogDone);
        // One call leads through the file chooser and the reading of the file to the question,
        // which therefore arrives later and has to be waited for.
        state.activate(SettingsRowModel::ImportCsv);
        QTRY_COMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().value<SettingsState::Dialog>(), SettingsState::CsvImportDialog);
        QCOMPARE(m_fakes.fileChooser.pickTitles, QStringList{QStringLiteral("Import from CSV")});
        QCOMPARE(m_fakes.fileChooser.pickExtensions, QList<QStringList>{QStringList{QStringLiteral("csv")}});
        // Of four records one is empty and two match the stored tile, which leaves the router. The
        // third record also repeats the first, but being in the vault is what counts, so no
        // repeated row is reported.
        QCOMPARE(state.csvQuestion(),
                 QStringLiteral("Add 1 tile from \"passwords.csv\" (KeePassXC)? 3 rows are "
                                "skipped: 1 empty, 2 already in the vault."));
        // One impulse for choosing the row; the answer below adds the second, whether it is Add or
        // Cancel.
        QCOMPARE(m_fakes.haptics.impulses, 1);
        // Asking the question has not added anything yet.
        QCOMPARE(tiles().size(), 1);

        if (add)
            state.confirmCsvImport();
        else
            state.cancelCsvImport();
        QCOMPARE(m_fakes.haptics.impulses, 2);
        QCOMPARE(done.size(), 1);
        // Lets all started work end. Cancel gives no message to wait for, so an unwanted import
        // could otherwise go unnoticed.
        QVERIFY(Drain::all());
        QCOMPARE(tiles().size(), add ? 2 : 1);
        QCOMPARE(messages(), add ? QStringList{QStringLiteral("1 tile added.")} : QStringList());
        QVERIFY(m_lines.isEmpty()); // nothing printed
    }

    void refusedFilesLeaveTheVaultAsItWas_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString notCsv =
            QStringLiteral("This file is not a CSV export Tessely can read. Nothing was added.");
        // The length is given because the bytes contain zeros; without it the array would end at
        // the first one, after eight bytes.
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20) << notCsv;
        QTest::newRow("unknown header")
            << QByteArray("colour,size\nred,2\n")
            << QStringLiteral(
                   "Tessely does not know the columns of this CSV file: its first row must name at least a "
                   "password column and a name, user name or web address column. Nothing was added.");
        QTest::newRow("broken quoting")
            << QByteArray("name,url,username,password\nA,,u,p\n\"B,,u,p\n")
            << QStringLiteral("This CSV file has a broken quoted field on line 3. Nothing was added.");
        // The byte E9 is an accented e in Windows-1252. In UTF-8 it would have to be followed by
        // two continuation bytes, and a comma is not one.
        QTest::newRow("Windows-1252")
            << QByteArray("name,url,username,password\nCaf\xE9,,u,p\n")
            << QStringLiteral(
                   "This CSV file is not saved as UTF-8 text. Save it as UTF-8 and try again. Nothing was "
                   "added.");
        // The empty array makes refusedFile() create the oversized file.
        QTest::newRow("over 50 MB") << QByteArray()
                                    << QStringLiteral("This CSV file is larger than 50 MB. Nothing "
                                                      "was added.");
        QTest::newRow("a vault file") << QByteArray("vault") << notCsv;
    }

    // The owner sees why, no question is asked, and the vault file keeps every byte.
    void refusedFilesLeaveTheVaultAsItWas() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        // Closing the database first lets the snapshot show the file as it rests on disk.
        DB::shutdown();
        const QByteArray vaultBefore = fileBytes(DB::databasePath());
        const QString path = refusedFile(bytes);
        QVERIFY(!path.isEmpty());
        m_fakes.fileChooser.nextPick = path;
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        state.activate(SettingsRowModel::ImportCsv);
        QTRY_VERIFY(!messages().isEmpty()); // a wrong text then fails at once
        QCOMPARE(messages(), QStringList{message});
        QVERIFY(Drain::all());
        // Checked after draining, so a question that came late would be seen as well.
        QCOMPARE(requested.size(), 0);
        // Reading the import may have opened the vault again; it is closed so that both snapshots
        // are taken in the same state.
        DB::shutdown();
        QVERIFY(fileBytes(DB::databasePath()) == vaultBefore);
    }

    // The same files read by the model: each refusal is the answer, never an exception.
    void refusalsAreAnswers_data() { refusedFilesLeaveTheVaultAsItWas_data(); }
    // Calls the planning step without the Settings screen. The result carries an outcome next to
    // the plan, and here the outcome must be a refusal and the plan must have no tiles.
    void refusalsAreAnswers() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        const QString path = refusedFile(bytes);
        QVERIFY(!path.isEmpty());
        DB::PlannedImport planned;
        try {
            planned = awaitTask(DB::planCsvImport(path));
        } catch (const std::exception& thrown) {
            // Turns an exception into a failure of this row that shows its text.
            QFAIL(thrown.what());
        }
        QCOMPARE(planned.outcome.ending(), TransferOutcome::Refused);
        // Has to come before the next line, which dereferences the refusal; QVERIFY leaves the
        // test when there is none.
        QVERIFY(planned.outcome.refusal());
        QCOMPARE(FailureText::refusal(*planned.outcome.refusal()), message);
        QVERIFY(planned.plan.tiles.isEmpty());
    }

    // A file that adds nothing says so instead of asking.
    void fileWithNothingNewIsTold() {
        // The record of three commas has four empty fields and is counted as an empty row. The
        // header alone is enough to recognise the format.
        m_fakes.fileChooser.nextPick = file("empty.csv", "name,url,username,password\r\n,,,\r\n");
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        state.activate(SettingsRowModel::ImportCsv);
        QTRY_VERIFY(!messages().isEmpty()); // a wrong text then fails at once
        QCOMPARE(messages(), QStringList{QStringLiteral(
                                 "\"empty.csv\" (Chromium) adds no tiles. 1 row is skipped: 1 empty.")});
        QCOMPARE(requested.size(), 0);
    }

    // No file is set for the fake chooser, which stands for a cancelled dialog: it is asked once,
    // and neither a question nor a message follows.
    void chooserCancelledDoesNothing() {
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        state.activate(SettingsRowModel::ImportCsv);
        QVERIFY(Drain::all());
        QCOMPARE(m_fakes.fileChooser.pickTitles.size(), 1);
        QCOMPARE(requested.size(), 0);
        QVERIFY(messages().isEmpty());
    }

    void exportFromSettings_data() {
        QTest::addColumn<QString>("typed");   // what the save dialog answers ("" = cancelled)
        QTest::addColumn<QString>("written"); // the file expected ("" = none)
        QTest::addColumn<QString>("message");
        QTest::newRow("name without extension") << "mine"
                                                << "mine.csv"
                                                << "CSV file saved.";
        // The extension is recognised in any case, so no second one is added.
        QTest::newRow("name with extension") << "Mine.CSV"
                                             << "Mine.CSV"
                                             << "CSV file saved.";
        QTest::newRow("dialog cancelled") << ""
                                          << ""
                                          << "";
        // exportFromSettings() creates "plain" as an ordinary file, so a path that goes through it
        // cannot be written.
        QTest::newRow("folder path is a file") << "plain/mine"
                                               << ""
                                               << "Could not export: a part of the path is not a folder.";
    }

    void exportFromSettings() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, message);
        awaitTask(DB::createTile(stored("WORK", "Mail", "ann", "pw", "n", false, 0)));
        file("plain", "a file, not a folder");
        // Left unset in the cancelled row, so the chooser returns no path.
        if (!typed.isEmpty())
            m_fakes.fileChooser.nextSave = QDir(m_dir).filePath(typed);
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        QSignalSpy done(&state, &SettingsState::dialogDone);
        state.activate(SettingsRowModel::ExportCsv);
        // No waiting here, unlike the import: the warning is requested before activate() returns.
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().value<SettingsState::Dialog>(), SettingsState::CsvExportDialog);
        QCOMPARE(state.csvExportWarning(),
                 QStringLiteral("The CSV file holds every password in plain text. Keep it "
                                "safe and delete it when you are done."));
        QVERIFY(m_fakes.fileChooser.saveTitles.isEmpty()); // nothing before the warning is confirmed
        state.confirmCsvExport();
        QCOMPARE(done.size(), 1);
        // One impulse for choosing the row and one for confirming the warning.
        QCOMPARE(m_fakes.haptics.impulses, 2);
        QVERIFY(Drain::all());
        if (!message.isEmpty())
            QTRY_VERIFY(!messages().isEmpty()); // a wrong text then fails at once
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(m_fakes.fileChooser.saveTitles, QStringList{QStringLiteral("Export as CSV")});
        QCOMPARE(m_fakes.fileChooser.proposedNames,
                 QStringList{"tessely-" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv"});
        // The chooser offers CSV files.
        QCOMPARE(m_fakes.fileChooser.saveExtensions, QList<QStringList>{QStringList{QStringLiteral("csv")}});
        // The file "plain" exists in each row and so belongs to the expected list.
        QStringList expected{QStringLiteral("plain")};
        if (!written.isEmpty())
            expected << written;
        // Sorting is needed because a capital letter comes first: "Mine.CSV" stands before
        // "plain".
        expected.sort();
        QCOMPARE(entries(m_dir), expected); // no temporary file left
        if (!written.isEmpty()) {
            // The typed name is the one on disk, and the content equals what CsvWriter makes of
            // the stored tiles.
            QCOMPARE(fileBytes(QDir(m_dir).filePath(written)), CsvWriter::write(tiles()));
            QCOMPARE(mode(QDir(m_dir).filePath(written)), 0600);
        }
        QVERIFY(m_lines.isEmpty()); // nothing printed
        // Must happen before cleanup(), which would otherwise fail the row whose export is meant
        // to go wrong.
        m_unhandled.clear();        // the failed export went to the handler, as shown above
    }

    // Cancelling the warning ends the export before the save dialog is opened; choosing the row
    // and cancelling still give one impulse each.
    void cancelledExportWarningAsksNothing() {
        SettingsState state;
        state.activate(SettingsRowModel::ExportCsv);
        state.cancelCsvExport();
        QVERIFY(Drain::all());
        QVERIFY(m_fakes.fileChooser.saveTitles.isEmpty());
        QCOMPARE(m_fakes.haptics.impulses, 2);
    }
};

// The generated code for the Q_OBJECT class above is included after it, because the class is
// declared in a source file and not in a header.
TESSELY_TEST_MAIN(CsvTransferTest)
#include "tst_csv_transfer.moc"
