/*
 * Tests the export and import of the whole vault database through DB, with fake services in place
 * of the file dialogs and the storage permission. A test usually seeds a vault, prepares the
 * chooser's answer, awaits the transfer and then compares three things: the outcome, the content
 * or bytes of the files, and the names left in the folders. The vault's connection is shared
 * state: shutdown() closes it, loading tiles or owners opens it again, and an import has to leave
 * it closed. The platform kind, the fakes and the output folder are set anew for each test.
 */
#include "FakeServices.h"
#include "TestEnv.h"
#include "app/messages/FailureText.h"
#include "models/transfer/ExportName.h"
#include "models/transfer/TemporaryLedger.h"
#include "models/vault/DB.h"
#include "models/vault/DbError.h"
#include "platform/services/Platform.h"
#include "screens/transfer/tst_transfer_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <atomic>

using namespace TransferTest;
using Status = StoragePermission::Status;

// The permission table has a column of this list type; QtTest keeps column values in a QVariant,
// which needs the type to be declared.
Q_DECLARE_METATYPE(QList<StoragePermission::Status>)

namespace {

// A file system layer over the engine's own that makes an empty journal beside one watched file
// whenever that file is opened read-only, as a reader could leave one: whatever a transfer's
// read made beside a file has to be gone when it is done. Installed as the default while it lives.
class JournalMaker {
public:
    // The engine's default layer is looked up first and copied whole. Everything but xOpen
    // therefore still runs the original functions, with the same size for the file object.
    explicit JournalMaker(const QString& fileName) {
        s_watched = fileName;
        s_made = 0;
        s_base = sqlite3_vfs_find(nullptr);
        m_vfs = *s_base;
        // The copied link belongs to SQLite's own list and is cleared; registering sets it again.
        // The new name keeps the two layers apart.
        m_vfs.pNext = nullptr;
        m_vfs.zName = "journal-maker";
        m_vfs.xOpen = &JournalMaker::open;
        // The 1 makes it the default, so a connection that names no layer goes through it.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~JournalMaker() { sqlite3_vfs_unregister(&m_vfs); }
    // SQLite's list holds the address of m_vfs, so a copy of this object would not be the
    // registered one.
    JournalMaker(const JournalMaker&) = delete;
    JournalMaker& operator=(const JournalMaker&) = delete;

    // How many journals it made.
    static int made() { return s_made; }

private:
    // Makes the journal first and then opens the file through the original layer, whose result is
    // returned as it is. That layer is given its own s_base pointer and not the copy.
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        // SQLite passes a null name for temporary files; these get an empty path and cannot match
        // the watched name.
        const QString path = name ? QString::fromUtf8(name) : QString();
        // Both flags are needed: journals and other side files lack the main-database flag, and a
        // connection that writes lacks the read-only one.
        if ((flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READONLY) &&
            QFileInfo(path).fileName() == s_watched) {
            QFile journal(path + QStringLiteral("-journal"));
            if (journal.open(QIODevice::WriteOnly))
                ++s_made;
        }
        return s_base->xOpen(s_base, name, file, flags, outFlags);
    }

    sqlite3_vfs m_vfs{};
    // The callback is a static function, so what it needs is static too; one maker at a time can
    // be in use. The counter is atomic because a file may be opened on another thread than the
    // test's.
    static inline sqlite3_vfs* s_base = nullptr;
    static inline QString s_watched;
    static inline std::atomic<int> s_made{0};
};

} // namespace

// Without the underscore at its end the name would clash with the namespace TransferTest that is
// used above.
class TransferTest_ : public QObject {
    Q_OBJECT

    FakeServices m_fakes;
    QString m_out; // a directory for exported and chosen files

    QString out(const QString& name) const { return QDir(m_out).filePath(name); }
    QString vaultDir() const { return QFileInfo(DB::databasePath()).absolutePath(); }
    // Reading owners or tiles opens the vault when it is closed. Tests use that on purpose to have
    // an open connection before a transfer.
    QList<User> owners() { return awaitTask(DB::loadUser()); }
    QList<Tile> tiles() { return awaitTask(DB::loadTiles()); }

    // A vault with an owner and awkward tiles, closed, so its bytes are settled.
    void seedAndSettle() {
        seedVault(QStringLiteral("Owner ✓"), awkwardTiles());
        DB::shutdown();
    }

private slots:
    void initTestCase() { m_fakes.install(); }

    // freshStart() comes first because the paths below are taken from the current directory. The
    // fakes are replaced by new ones, so no answers or recorded calls carry over. The output
    // folder also becomes the downloads folder, where exports on a phone are written.
    void init() {
        TestEnv::freshStart();
        Platform::setKind(Platform::Kind::Linux);
        m_fakes.fileChooser = FakeFileChooser();
        m_fakes.permission = FakeStoragePermission();
        m_out = QDir::current().filePath(QStringLiteral("out"));
        QDir(m_out).removeRecursively();
        QVERIFY(QDir().mkpath(m_out));
        Services::setDownloadsFolder(m_out + QLatin1Char('/'));
    }

    // An empty function takes the test's clock away. It has to go after every test: one of the
    // clocks refers to a local variable of its test.
    void cleanup() { ExportName::setClock({}); }
    void cleanupTestCase() { Platform::resetKind(); }

    void roundTripKeepsEveryValue() {
        // The vault is not shut down here, so the export runs while its connection is open.
        seedVault(QStringLiteral("Owner ✓"), awkwardTiles());
        const QList<Tile> before = tiles();
        const QList<User> ownerBefore = owners();
        m_fakes.fileChooser.nextSave = out(QStringLiteral("backup"));
        QCOMPARE(awaitTask(DB::exportDatabase()), TransferOutcome::Done);

        const QString exported = out(QStringLiteral("backup.db"));
        QCOMPARE(entries(m_out), QStringList{QStringLiteral("backup.db")}); // no temporary left
        QCOMPARE(mode(exported), 0600);
        // A vault the other editions open: same schema text, version 2.
        QCOMPARE(query(exported, "PRAGMA user_version"), QStringList{QStringLiteral("2")});
        // Sorted by name, so the tiles statement comes before the users one.
        QCOMPARE(
            query(exported, "SELECT sql FROM sqlite_master WHERE name IN ('tiles','users') ORDER BY name"),
            (QStringList{QString::fromUtf8(DbSql::createTiles), QString::fromUtf8(DbSql::createUsers)}));
        QCOMPARE(query(exported, "PRAGMA quick_check"), QStringList{QStringLiteral("ok")});
        QCOMPARE(content(exported).size(), 1 + 3 + 1 + 3); // version, 3 schema objects, owner, tiles
        QCOMPARE(content(exported), content(DB::databasePath()));

        // Change the vault, then bring the export back.
        awaitTask(DB::deleteAccounts());
        // Both the tiles and the owner are changed, so the comparisons after the import cannot
        // pass on data that was simply left in place. With the tiles gone, the import also has
        // nothing to ask about.
        awaitTask(DB::changeName(QStringLiteral("Someone else")));
        QVERIFY(tiles().isEmpty());
        m_fakes.fileChooser.nextPick = exported;
        QCOMPARE(awaitTask(DB::importDatabase()), TransferOutcome::Done);
        QCOMPARE(owners(), ownerBefore);
        QCOMPARE(tiles(), before);
        // Holds a character outside the basic plane and SQL text: both have to come back as plain
        // text.
        QCOMPARE(tiles().at(2).name, QStringLiteral("𝄞 music; DROP TABLE tiles;--"));
    }

    void exportName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << QStringLiteral("x") << QStringLiteral("x.db");
        // The chooser was offered the whole name: an answer ending with ".db" is the file's name.
        QTest::newRow("already .db") << QStringLiteral("x.db") << QStringLiteral("x.db");
        QTest::newRow("proposed name")
            << QStringLiteral("tessely-2027-01-04.db") << QStringLiteral("tessely-2027-01-04.db");
        // An ending other than ".db" is kept and the extension added after it, not put in its
        // place.
        QTest::newRow("other extension") << QStringLiteral("vault.bak") << QStringLiteral("vault.bak.db");
    }

    void exportName() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // Noon of 4 January 2027, local time: the same day in every time zone's reading.
        const qint64 moment = QDateTime(QDate(2027, 1, 4), QTime(12, 0)).toMSecsSinceEpoch();
        // The fixed clock makes the proposed name predictable; the lambda copies the moment and
        // does not depend on this function's variables.
        ExportName::setClock([moment] { return moment; });
        m_fakes.fileChooser.nextSave = out(typed);
        QCOMPARE(awaitTask(DB::exportDatabase()), TransferOutcome::Done);
        QCOMPARE(entries(m_out), QStringList{written});
        QCOMPARE(m_fakes.fileChooser.saveTitles, QStringList{QStringLiteral("Export Database")});
        // The day of the export, with the extension; every file is offered.
        QCOMPARE(m_fakes.fileChooser.proposedNames, QStringList{QStringLiteral("tessely-2027-01-04.db")});
        // One call of the save dialog, with an empty list of extensions.
        QCOMPARE(m_fakes.fileChooser.saveExtensions, QList<QStringList>{QStringList()});
    }

    void exportReplacesAnExistingFileWhole() {
        seedAndSettle();
        // The old file is no database at all, so an equal content afterwards shows that nothing of
        // it is left. Its permissions must not survive either: the mode is checked below.
        QVERIFY(writeFile(out(QStringLiteral("old.db")), QByteArray(100000, 'z')));
        m_fakes.fileChooser.nextSave = out(QStringLiteral("old"));
        QCOMPARE(awaitTask(DB::exportDatabase()), TransferOutcome::Done);
        QCOMPARE(content(out(QStringLiteral("old.db"))), content(DB::databasePath()));
        QCOMPARE(mode(out(QStringLiteral("old.db"))), 0600);
        QCOMPARE(entries(m_out), QStringList{QStringLiteral("old.db")});
    }

    void cancelledExportWritesNothing() {
        seedAndSettle();
        m_fakes.fileChooser.nextSave.reset();
        QCOMPARE(awaitTask(DB::exportDatabase()), TransferOutcome::Cancelled);
        QVERIFY(entries(m_out).isEmpty());
        // The cancelled export has also left nothing beside the vault.
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
    }

    void failedExportLeavesNoFile_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("mustNotExist");
        QTest::newRow("parent is a regular file")
            << QStringLiteral("plain/x") << QStringLiteral("plain/x.db");
        // The missing folder itself is the path that must not exist: an export does not create
        // folders on its way.
        QTest::newRow("missing directory") << QStringLiteral("missing/x") << QStringLiteral("missing");
        // The name is taken by a directory: the copy is made, the rename fails.
        QTest::newRow("destination is a directory") << QStringLiteral("dir") << QString();
    }

    void failedExportLeavesNoFile() {
        QFETCH(QString, chosen);
        QFETCH(QString, mustNotExist);
        seedAndSettle();
        QVERIFY(writeFile(out(QStringLiteral("plain")), "just text"));
        // With ".db" added, the chosen name "dir" becomes this directory. It is not empty, so a
        // file cannot be renamed over it.
        QVERIFY(QDir().mkpath(out(QStringLiteral("dir.db/inside"))));
        const QStringList before = entries(m_out);
        m_fakes.fileChooser.nextSave = out(chosen);
        // These are failures, reported by an exception, unlike refusals and cancelling, which are
        // returned as outcomes.
        QVERIFY_THROWS_EXCEPTION(DbError, awaitTask(DB::exportDatabase()));
        // The listing from before the export has to match, so the copy made for the failed rename
        // is gone as well.
        QCOMPARE(entries(m_out), before);
        QCOMPARE(entries(out(QStringLiteral("dir.db"))), QStringList{QStringLiteral("inside")});
        if (!mustNotExist.isEmpty())
            QVERIFY(!QFileInfo::exists(out(mustNotExist)));
        QCOMPARE(fileBytes(out(QStringLiteral("plain"))), QByteArray("just text"));
    }

    void phonePermissionFlow_data() {
        QTest::addColumn<bool>("import");
        QTest::addColumn<QList<Status>>("answers");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("settingsOpened");
        QTest::addColumn<bool>("done");
        for (const bool import : {false, true}) {
            const char* op = import ? "import: " : "export: ";
            // The numbers after the answers are the requests made and the times the settings were
            // opened. A grant at once takes one request; two plain denials take two requests and
            // open the settings once; a permanent denial takes three requests and opens them once
            // as well.
            QTest::addRow("%sgranted", op) << import << QList<Status>{Status::Granted} << 1 << 0 << true;
            QTest::addRow("%sdenied twice", op)
                << import << QList<Status>{Status::Denied, Status::Denied} << 2 << 1 << false;
            QTest::addRow("%spermanently denied", op)
                << import
                << QList<Status>{Status::Denied, Status::PermanentlyDenied, Status::PermanentlyDenied} << 3
                << 1 << false;
            QTest::addRow("%srestricted then denied", op)
                << import << QList<Status>{Status::Restricted, Status::Restricted, Status::Denied} << 3 << 0
                << false;
            // In this row the later grants do not help: the transfer still ends as not permitted,
            // after three requests and without opening the settings.
            QTest::addRow("%sgranted only at the second request", op)
                << import << QList<Status>{Status::Denied, Status::Granted, Status::Granted} << 3 << 0
                << false;
        }
    }

    void phonePermissionFlow() {
        QFETCH(bool, import);
        QFETCH(QList<Status>, answers);
        QFETCH(int, requests);
        QFETCH(int, settingsOpened);
        QFETCH(bool, done);
        seedAndSettle();
        const QByteArray vault = fileBytes(DB::databasePath());
        // Seeding is done before the switch to Android, so that just the transfer runs as on a
        // phone.
        Platform::setKind(Platform::Kind::Android);
        m_fakes.permission.answers = answers;
        QString source = QDir::current().filePath(QStringLiteral("source.db"));
        QVERIFY(makeDatabase(source, vaultStatements(2)));
        // The pick is prepared for the denied rows too. If the permission were ignored, the import
        // would find a valid file and the outcome would differ.
        m_fakes.fileChooser.nextPick = source;

        const TransferOutcome result =
            import ? awaitTask(DB::importDatabase()) : awaitTask(DB::exportDatabase());
        QCOMPARE(result, done ? TransferOutcome::Done : TransferOutcome::NotPermitted);
        QCOMPARE(m_fakes.permission.requests, requests);
        QCOMPARE(m_fakes.permission.settingsOpened, settingsOpened);
        QVERIFY(m_fakes.fileChooser.saveTitles.isEmpty()); // phones never ask where to save
        if (import) {
            // The vault's connection is closed after the import, whether it was permitted or not.
            QVERIFY(!connectionOpen());
            // Phones offer every file, so the one call has an empty list of extensions. Without
            // permission the chooser is not opened at all, and the list of calls is empty.
            QCOMPARE(m_fakes.fileChooser.pickExtensions,
                     done ? QList<QStringList>{QStringList()} : QList<QStringList>{});
            // After an import the content is compared, since two equal databases can differ in
            // their bytes. A denied import must not touch the file, so there the bytes have to
            // match.
            if (done)
                QCOMPARE(content(DB::databasePath()), content(source));
            else
                QCOMPARE(fileBytes(DB::databasePath()), vault);
            QVERIFY(entries(m_out).isEmpty());
        } else {
            const QStringList written = entries(m_out);
            QCOMPARE(written.size(), done ? 1 : 0);
            if (done) {
                // The name is the moment in milliseconds since 1970, which has had thirteen digits
                // since 2001.
                QVERIFY(
                    QRegularExpression(QStringLiteral("^\\d{13,}\\.db$")).match(written.first()).hasMatch());
                QCOMPARE(query(out(written.first()), "SELECT username FROM users"), QStringList{"Owner ✓"});
            }
        }
    }

    // Exports a millisecond apart are two files, each named after its moment.
    void twoPhoneExportsGetTwoNames() {
        Platform::setKind(Platform::Kind::Android);
        // The clock reads this variable by reference, so raising it by one moves the time between
        // the two exports.
        qint64 moment = 1700000000000;
        ExportName::setClock([&moment] { return moment; });
        QCOMPARE(awaitTask(DB::exportDatabase()), TransferOutcome::Done);
        ++moment;
        QCOMPARE(awaitTask(DB::exportDatabase()), TransferOutcome::Done);
        QCOMPARE(entries(m_out), (QStringList{"1700000000000.db", "1700000000001.db"}));
    }

    void otherSystemsDoNothing() {
        seedAndSettle();
        const QByteArray vault = fileBytes(DB::databasePath());
        Platform::setKind(Platform::Kind::Other);
        // Both answers are prepared, so a transfer that did start would leave traces. The checks
        // below show that neither dialog was opened.
        m_fakes.fileChooser.nextSave = out(QStringLiteral("x"));
        m_fakes.fileChooser.nextPick = DB::databasePath();
        QCOMPARE(awaitTask(DB::exportDatabase()), TransferOutcome::NotOffered);
        QCOMPARE(awaitTask(DB::importDatabase()), TransferOutcome::NotOffered);
        QVERIFY(!connectionOpen());
        QVERIFY(entries(m_out).isEmpty());
        QVERIFY(m_fakes.fileChooser.saveTitles.isEmpty() && m_fakes.fileChooser.pickTitles.isEmpty());
        QCOMPARE(fileBytes(DB::databasePath()), vault);
    }

    // Replacing a vault: asked only when it holds tiles, CANCEL changes nothing, REPLACE keeps a
    // copy of the old vault, and at most five copies stay.
    void replaceAsksAndKeeps_data() {
        // The last column follows from the others: on REPLACE one copy is added to the older ones
        // and the total is held at five. So 5 + 1 gives 5, and 3 + 1 gives 4.
        QTest::addColumn<int>("currentTiles");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("olderCopies");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("copiesAfter");
        QTest::newRow("empty vault: no question, no copy") << 0 << true << 0 << false << 0;
        QTest::newRow("REPLACE keeps a copy") << 3 << true << 0 << true << 1;
        QTest::newRow("CANCEL changes nothing") << 3 << false << 0 << true << 0;
        QTest::newRow("five newest stay") << 3 << true << 5 << true << 5;
        QTest::newRow("fewer than five all stay") << 3 << true << 3 << true << 4;
    }
    void replaceAsksAndKeeps() {
        QFETCH(int, currentTiles);
        QFETCH(bool, accept);
        QFETCH(int, olderCopies);
        QFETCH(bool, asked);
        QFETCH(int, copiesAfter);
        QList<Tile> seeded = awkwardTiles().mid(0, currentTiles);
        seedVault(QStringLiteral("Ann"), seeded);
        const QStringList before = content(DB::databasePath());
        // Older copies, oldest first; a second one of the same minute sorts after the first.
        QStringList older;
        // For i = 0 the name ends in "-0000", for i = 1 in "-0000-2", and for i = 2 in "-0002". In
        // plain text order "-0000-2.db" comes before "-0000.db", because '-' sorts before '.', so
        // sorting by name alone would drop the wrong copy.
        for (int i = 0; i < olderCopies; ++i) {
            const QString name =
                i == 1 ? QStringLiteral("replaced-2020-01-01-0000-2.db")
                       : QStringLiteral("replaced-2020-01-01-%1.db").arg(i, 4, 10, QLatin1Char('0'));
            older << name;
            QVERIFY(writeFile(QDir(vaultDir()).filePath(name), "old"));
        }
        const QString source = out(QStringLiteral("other.db"));
        QVERIFY(makeDatabase(source, vaultStatements(2)));
        m_fakes.fileChooser.nextPick = source;
        QList<DB::ReplaceQuestion> questions;
        // The captures live in the lambda object and not in the coroutine's frame, so ask is a
        // named variable that outlives the awaited import.
        const DB::AskReplace ask = [&questions, accept](DB::ReplaceQuestion q) -> QCoro::Task<bool> {
            questions << q;
            co_return accept;
        };
        const DB::VaultImport done = awaitTask(DB::importDatabase(ask));
        QCOMPARE(questions.size(), asked ? 1 : 0);
        const QStringList copies = entries(vaultDir()).filter(QStringLiteral("replaced-"));
        QCOMPARE(copies.size(), copiesAfter);
        // On CANCEL the vault's folder holds the database alone: no copy is made before the answer
        // is known.
        if (!accept) {
            QCOMPARE(done.outcome, TransferOutcome::Cancelled);
            QCOMPARE(content(DB::databasePath()), before);
            QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
            return;
        }
        QCOMPARE(done.outcome, TransferOutcome::Done);
        QCOMPARE(content(DB::databasePath()), content(source));
        if (!asked) {
            QCOMPARE(done.keptAs, QString());
            return;
        }
        // The source made by vaultStatements(2) has one tile, hence the 1.
        QCOMPARE(questions.first().currentTiles, qint64(currentTiles));
        QCOMPARE(questions.first().incomingTiles, qint64(1));
        // The question already names the copy, and the result has to name the same one.
        QCOMPARE(questions.first().keptAs, done.keptAs);
        QVERIFY(done.keptAs.startsWith(QStringLiteral("databases/replaced-")));
        const QString kept = QFileInfo(done.keptAs).fileName();
        QVERIFY(copies.contains(kept));
        QCOMPARE(content(QDir(vaultDir()).filePath(kept)), before);
        QCOMPARE(mode(QDir(vaultDir()).filePath(kept)), 0600);
        // The oldest ones went: "-0000", then "-0000-2" (the same minute, later), then on.
        const QStringList oldestFirst = QStringList{older.value(0), older.value(1)} + older.mid(2);
        // With five older copies, 5 + 1 - 5 = 1, so the first in the list must be gone and the
        // other four there. With three, 3 + 1 - 4 = 0 and all stay. With none the loop does not
        // run, and value() has put two harmless empty names into the list.
        const int dropped = olderCopies + 1 - copiesAfter;
        for (int i = 0; i < olderCopies; ++i)
            QCOMPARE(copies.contains(oldestFirst.at(i)), i >= dropped);
    }

    void importBringsTheChosenVault() {
        seedAndSettle();
        const QString source = out(QStringLiteral("other.db"));
        QVERIFY(makeDatabase(source, vaultStatements(2)));
        QVERIFY(connectionOpen() == false);
        // Opens the vault on purpose: the import has to close this connection before it can
        // replace the file.
        QCOMPARE(tiles().size(), 3); // the vault is open again
        const QStringList replaced = content(DB::databasePath());
        m_fakes.fileChooser.nextPick = source;
        QCOMPARE(awaitTask(DB::importDatabase()), TransferOutcome::Done);
        // The vault it replaced is kept beside it, whole and readable, and only for its owner.
        const QStringList kept = entries(vaultDir()).filter(QStringLiteral("replaced-"));
        QCOMPARE(kept.size(), 1);
        const QString keptPath = QDir(vaultDir()).filePath(kept.first());
        QCOMPARE(content(keptPath), replaced);
        QCOMPARE(mode(keptPath), 0600);
        // Removed so that the listing of the folder below shows the database alone.
        QFile::remove(keptPath);
        QCOMPARE(m_fakes.fileChooser.pickTitles, QStringList{QStringLiteral("Import Database")});
        QCOMPARE(m_fakes.fileChooser.pickExtensions, QList<QStringList>{QStringList{QStringLiteral("db")}});
        QVERIFY(!connectionOpen());
        QCOMPARE(content(DB::databasePath()), content(source));
        // The query opens the file by its path, apart from DB, so connectionOpen() has to wait for
        // owners() before it turns true.
        QCOMPARE(query(DB::databasePath(), "PRAGMA journal_mode"), QStringList{QStringLiteral("delete")});
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
        QCOMPARE(mode(DB::databasePath()), 0600);
        // The next operation opens the imported file.
        QCOMPARE(owners().value(0).username, QStringLiteral("Imported"));
        QVERIFY(connectionOpen());
        QVERIFY(QFileInfo::exists(source)); // the chosen file is left where it was
    }

    void cancelledImportKeepsTheVault() {
        seedAndSettle();
        const QByteArray vault = fileBytes(DB::databasePath());
        QCOMPARE(tiles().size(), 3);
        m_fakes.fileChooser.nextPick.reset();
        QCOMPARE(awaitTask(DB::importDatabase()), TransferOutcome::Cancelled);
        // The import closes the connection even when the chooser is cancelled; the next read opens
        // the same vault again.
        QVERIFY(!connectionOpen());
        QCOMPARE(fileBytes(DB::databasePath()), vault);
        QCOMPARE(tiles().size(), 3);
    }

    void importAcceptsVaults_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("owner"); // expected after the next open; empty: no owner
        QTest::addColumn<int>("tileCount");
        QTest::newRow("version 2") << vaultStatements(2) << QStringLiteral("Imported") << 1;
        // The import brings the file in with its version 1; the next open raises it to 2, which
        // the test checks at its end.
        QTest::newRow("version 1, re-stamped") << vaultStatements(1) << QStringLiteral("Imported") << 1;
        // Another edition may lay its creation statements out differently: other spaces and line
        // breaks, letter case, quoted names, comments. The tables are the same.
        QStringList otherLayout = vaultStatements(2);
        // The first statement of vaultStatements() creates the tiles and the second the users;
        // both are replaced here. Mixed quoting, a CRLF, a tab and both kinds of comment have to
        // be seen through when the statements are compared.
        otherLayout[0] = QStringLiteral(
            "create table \"tiles\" (id integer primary key autoincrement, category text,"
            "\r\n indexNumber INTEGER, [iconCode] INTEGER, name TEXT, `username` TEXT, password TEXT, "
            "notes TEXT /* free text */, favorite INTEGER NOT NULL, selected INTEGER NOT NULL, "
            "editing INTEGER NOT NULL)");
        otherLayout[1] = QStringLiteral("CREATE TABLE users(id INTEGER PRIMARY KEY AUTOINCREMENT,\tusername "
                                        "TEXT NOT NULL, -- the owner\n password TEXT NOT NULL)");
        QTest::newRow("same tables, other layout") << otherLayout << QStringLiteral("Imported") << 1;
    }

    void importAcceptsVaults() {
        QFETCH(QStringList, statements);
        QFETCH(QString, owner);
        QFETCH(int, tileCount);
        seedAndSettle();
        const QString source = out(QStringLiteral("accepted.db"));
        QVERIFY(makeDatabase(source, statements));
        m_fakes.fileChooser.nextPick = source;
        QCOMPARE(awaitTask(DB::importDatabase()), TransferOutcome::Done);
        // Compared before owners() opens the vault, since opening can change the version number.
        QCOMPARE(content(DB::databasePath()), content(source));
        const QList<User> users = owners();
        QCOMPARE(users.value(0).username, owner);
        QCOMPARE(tiles().size(), tileCount);
        // Closed before the version is read from the file by a separate query.
        DB::shutdown();
        QCOMPARE(query(DB::databasePath(), "PRAGMA user_version"), QStringList{QStringLiteral("2")});
    }

    void importRefusesWhatIsNotAVault_data() {
        // The kind tells the test how to make the chosen file. "bytes:" and "truncate:" carry a
        // value after the colon, and "sql" uses the statements column.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("reason"); // what the check must have found
        const QStringList none;
        const QString notSqlite = QStringLiteral("not an SQLite database");
        const QString unreadable = QStringLiteral("cannot be read");
        QTest::newRow("empty file") << "bytes:" << none << notSqlite;
        QTest::newRow("text file named .db") << "bytes:user=alice\npassword=secret\n" << none << notSqlite;
        QTest::newRow("random bytes") << "random" << none << notSqlite;
        QTest::newRow("SQLite header, then garbage") << "header+random" << none << "not a database";
        // Both cuts are taken from the bytes of the seeded vault, so the beginning of the file is
        // a genuine one.
        QTest::newRow("truncated vault (half)") << "truncate:0.5" << none << "malformed";
        QTest::newRow("truncated vault (one page)") << "truncate:4096" << none << "malformed";
        // Read without complaint by SQLite; only the damage check sees it.
        QTest::newRow("wrong free-page count") << "free-page count" << none << "quick_check";
        // No branch of the test makes a file for this kind, so the chooser answers with a path
        // where nothing is.
        QTest::newRow("vanished file") << "missing" << none << unreadable;
        QTest::newRow("a directory") << "directory" << none << unreadable;
        QTest::newRow("another schema") << "sql"
                                        << QStringList{QStringLiteral("CREATE TABLE notes(id, body)"),
                                                       QStringLiteral("PRAGMA user_version = 2")}
                                        << "no vault tables";
        QTest::newRow("users only") << "sql"
                                    << QStringList{QString::fromUtf8(DbSql::createUsers),
                                                   QStringLiteral("PRAGMA user_version = 2")}
                                    << "one vault table missing";
        // The column "editing" is missing, but the finding names column 0: the columns here are
        // declared without types, so the first one already differs.
        QTest::newRow("tiles without a column")
            << "sql"
            << QStringList{QStringLiteral("CREATE TABLE tiles(id, category, indexNumber, iconCode, name, "
                                          "username, password, notes, favorite, selected)"),
                           QString::fromUtf8(DbSql::createUsers), QStringLiteral("PRAGMA user_version = 2")}
            << "table tiles differs: column 0";
        QTest::newRow("vault with a trigger")
            << "sql"
            << (vaultStatements(2) << QStringLiteral("CREATE TRIGGER t AFTER UPDATE ON tiles BEGIN "
                                                     "DELETE FROM users; END"))
            << "trigger";
        QTest::newRow("vault with a view")
            << "sql" << (vaultStatements(2) << QStringLiteral("CREATE VIEW v AS SELECT password FROM users"))
            << "view";
        QTest::newRow("vault with a virtual table")
            << "sql" << (vaultStatements(2) << QStringLiteral("CREATE VIRTUAL TABLE search USING fts5(body)"))
            << "virtual table";
        QTest::newRow("vault tables under version 0") << "sql" << vaultStatements(0) << "user version 0";
        QTest::newRow("vault tables under version -5") << "sql" << vaultStatements(-5) << "user version -5";
        QTest::newRow("vault tables under version 3") << "sql" << vaultStatements(3) << "user version 3";
        // Without the tables the version does not matter: the finding is about the tables.
        QTest::newRow("empty database of version 5")
            << "sql" << QStringList{QStringLiteral("PRAGMA user_version = 5")} << "no vault tables";
        // Creating and dropping a table leaves a real database without tables. Setting version 0
        // alone would leave a file of zero bytes, which is the case of the first row.
        QTest::newRow("empty database of version 0")
            << "sql" << QStringList{QStringLiteral("CREATE TABLE t(x)"), QStringLiteral("DROP TABLE t")}
            << "no vault tables";
        QTest::newRow("vault with an index")
            << "sql" << (vaultStatements(2) << QStringLiteral("CREATE INDEX byName ON tiles(name)"))
            << "holds an index";
        QTest::newRow("vault with another table")
            << "sql" << (vaultStatements(2) << QStringLiteral("CREATE TABLE android_metadata (locale TEXT)"))
            << "holds another table";
        // ANALYZE needs the index to record anything in sqlite_stat1. The index is dropped
        // afterwards, so the statistics table is the one thing left over; otherwise the finding
        // would be about the index.
        QTest::newRow("vault with sqlite_stat1")
            << "sql"
            << (vaultStatements(2) << QStringLiteral("CREATE INDEX i ON tiles(name)")
                                   << QStringLiteral("ANALYZE") << QStringLiteral("DROP INDEX i"))
            << "holds another table";
        // Each of these tables reads like ours, and each loses or changes data later.
        const auto tilesAs = [](const QString& from, const QString& to) {
            QStringList statements = vaultStatements(2);
            QString& tiles = statements[0];
            // A replacement that matches nothing would leave a valid vault and a row that tests
            // nothing, so the run stops with the text it looked for.
            if (!tiles.contains(from))
                qFatal("no %s in the tiles statement", qPrintable(from));
            tiles.replace(from, to);
            return statements;
        };
        // With this constraint, adding a tile with a name already in use would silently delete the
        // older tile.
        QTest::newRow("UNIQUE(name) ON CONFLICT REPLACE")
            << "sql"
            << tilesAs(QStringLiteral("editing INTEGER NOT NULL\n"),
                       QStringLiteral("editing INTEGER NOT NULL, UNIQUE(name) ON CONFLICT REPLACE\n"))
            << "holds an index"; // the engine's index of the constraint
        // A NUMERIC column turns a text such as "007" into the number 7. Counting from id as 0,
        // password is column 6.
        QTest::newRow("password NUMERIC")
            << "sql" << tilesAs(QStringLiteral("password TEXT"), QStringLiteral("password NUMERIC"))
            << "table tiles differs: column 6";
        QTest::newRow("id INTEGER without PRIMARY KEY")
            << "sql"
            << tilesAs(QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("id INTEGER"))
            << "table tiles differs: column 0";
        // The engine's description of the columns is the same with and without AUTOINCREMENT, so
        // this difference is found in the creation statement.
        QTest::newRow("id without AUTOINCREMENT (ids reused)")
            << "sql"
            << tilesAs(QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT"),
                       QStringLiteral("id INTEGER PRIMARY KEY"))
            << "constraints of its creation statement";
        QTest::newRow("category COLLATE NOCASE")
            << "sql"
            << tilesAs(QStringLiteral("category TEXT"), QStringLiteral("category TEXT COLLATE NOCASE"))
            << "constraints of its creation statement";
        // Notes of ten or more characters could no longer be saved.
        QTest::newRow("a CHECK constraint")
            << "sql"
            << tilesAs(QStringLiteral("notes TEXT"), QStringLiteral("notes TEXT CHECK(length(notes) < 10)"))
            << "constraints of its creation statement";
        QTest::newRow("a default value") << "sql"
                                         << tilesAs(QStringLiteral("favorite INTEGER NOT NULL"),
                                                    QStringLiteral("favorite INTEGER NOT NULL DEFAULT 1"))
                                         << "table tiles differs: column 8";
        // The columns of a vault's tiles are numbered 0 to 10, so the added one is column 11.
        QTest::newRow("an extra column") << "sql"
                                         << tilesAs(QStringLiteral("editing INTEGER NOT NULL\n"),
                                                    QStringLiteral("editing INTEGER NOT NULL, extra TEXT\n"))
                                         << "table tiles differs: column 11";
        QTest::newRow("a STRICT table")
            << "sql" << tilesAs(QStringLiteral("\n    )"), QStringLiteral("\n    ) STRICT"))
            << "table tiles differs: kind";
        QStringList usersWithoutNotNull = vaultStatements(2);
        // Only the users statement is changed; password is the third column there, number 2.
        usersWithoutNotNull[1].replace(QStringLiteral("password TEXT NOT NULL"),
                                       QStringLiteral("password TEXT"));
        QTest::newRow("users.password may be NULL")
            << "sql" << usersWithoutNotNull << "table users differs: column 2";
        // The right tables holding a value that the app's record readers refuse: imported, the
        // vault would show nothing.
        const QString record = QStringLiteral("a record cannot be read");
        // Adds one row to an otherwise valid vault. The values follow the order of the columns
        // named in the statement.
        const auto withTile = [](const QString& values) {
            return vaultStatements(2)
                   << QStringLiteral("INSERT INTO tiles (category, indexNumber, iconCode, name, username, "
                                     "password, notes, favorite, selected, editing) VALUES (%1)")
                          .arg(values);
        };
        // A column of type TEXT does not convert a BLOB, so the value stays one in the file.
        QTest::newRow("a tile name that is a BLOB")
            << "sql" << withTile(QStringLiteral("'C', 1, 1, X'6e00ff', 'u', 'p', 'x', 0, 0, 0")) << record;
        // An INTEGER column keeps 0.5 as a floating-point number, as it cannot be made whole
        // without loss.
        QTest::newRow("an indexNumber of 0.5")
            << "sql" << withTile(QStringLiteral("'C', 0.5, 1, 'n', 'u', 'p', 'x', 0, 0, 0")) << record;
        QTest::newRow("an iconCode that is a text")
            << "sql" << withTile(QStringLiteral("'C', 1, 'star', 'n', 'u', 'p', 'x', 0, 0, 0")) << record;
        QTest::newRow("a category that is a BLOB")
            << "sql" << withTile(QStringLiteral("X'43', 1, 1, 'n', 'u', 'p', 'x', 0, 0, 0")) << record;
        QTest::newRow("an owner password that is a BLOB")
            << "sql" << (vaultStatements(2) << QStringLiteral("UPDATE users SET password = X'7077'"))
            << record;
        // The first user is in order and the second is not, so checking just the first row would
        // let this file through.
        QTest::newRow("a second user named by a BLOB")
            << "sql"
            << (vaultStatements(2) << QStringLiteral(
                    "INSERT INTO users (username, password) VALUES (X'00', 'p')"))
            << record;
    }

    void importRefusesWhatIsNotAVault() {
        QFETCH(QString, kind);
        QFETCH(QStringList, statements);
        QFETCH(QString, reason);
        seedAndSettle();
        const QByteArray vault = fileBytes(DB::databasePath());
        const QString source = out(QStringLiteral("chosen.db"));
        // Six characters of prefix are cut off. For "bytes:" alone nothing remains, and the file
        // is written empty.
        if (kind.startsWith(QLatin1String("bytes:"))) {
            QVERIFY(writeFile(source, kind.mid(6).toUtf8()));
        } else if (kind == QLatin1String("random") || kind == QLatin1String("header+random")) {
            QByteArray bytes(8192, Qt::Uninitialized);
            // The fixed seed gives the same bytes in every run; 8192 bytes are 2048 words of four
            // bytes.
            QRandomGenerator rng(7);
            rng.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            // The sixteen bytes of the header include the final zero, so the length is given
            // explicitly.
            if (kind == QLatin1String("header+random"))
                bytes.replace(0, 16, QByteArray("SQLite format 3\0", 16));
            QVERIFY(writeFile(source, bytes));
        } else if (kind.startsWith(QLatin1String("truncate:"))) {
            const double cut = kind.mid(9).toDouble();
            const QByteArray whole = vault.size() > 0 ? vault : QByteArray();
            // Both cuts have to shorten the file: for more than 8192 bytes, half is more than
            // 4096, and the cut at 4096 leaves the first page only.
            QVERIFY(whole.size() > 8192);
            // A number below 1 is a share of the file, any other a count of bytes: 0.5 keeps half,
            // 4096 keeps 4096 bytes.
            QVERIFY(writeFile(source, whole.left(cut < 1 ? qsizetype(whole.size() * cut) : qsizetype(cut))));
        } else if (kind == QLatin1String("directory")) {
            QVERIFY(QDir().mkpath(source));
        } else if (kind == QLatin1String("sql")) {
            QVERIFY(makeDatabase(source, statements));
        } else if (kind == QLatin1String("free-page count")) {
            // Free pages from deleted rows; the header's count of them (bytes 36-39) one more.
            QStringList filled = vaultStatements(2);
            // Forty rows with notes of 3000 characters fill many pages, and deleting them puts
            // those pages on the free list.
            for (int i = 0; i < 40; ++i)
                filled << QStringLiteral(
                              "INSERT INTO tiles (category, indexNumber, iconCode, name, username, "
                              "password, notes, favorite, selected, editing) VALUES ('C', %1, 1, 'n', "
                              "'u', 'p', printf('%.*c', 3000, 'x'), 0, 0, 0)")
                              .arg(i + 1);
            filled << QStringLiteral("DELETE FROM tiles WHERE indexNumber > 0");
            QVERIFY(makeDatabase(source, filled));
            QByteArray bytes = fileBytes(source);
            // Numbers in the SQLite header are big-endian. The check for more than 10 makes sure
            // that the deletion did leave free pages, before the count is raised by one.
            const quint32 count = qFromBigEndian<quint32>(bytes.constData() + 36);
            QVERIFY(count > 10);
            qToBigEndian<quint32>(count + 1, bytes.data() + 36);
            QVERIFY(writeFile(source, bytes));
        }
        QCOMPARE(tiles().size(), 3); // open the vault: the import must close it itself
        m_fakes.fileChooser.nextPick = source;
        // The refusal is the answer, not an exception.
        const TransferOutcome outcome = awaitTask(DB::importDatabase());
        const bool refused = outcome == TransferOutcome::Refused && outcome.refusal();
        // The details come before the plain check of refused below, so a wrong finding is reported
        // with its text.
        if (refused) {
            const std::string& finding = outcome.refusal()->finding;
            QVERIFY2(QString::fromStdString(finding).contains(reason), finding.c_str());
            // The finding is the exact reason, while the owner reads one of two sentences. Only
            // version 3 is called newer; versions 0 and -5 get the general one.
            QCOMPARE(FailureText::refusal(*outcome.refusal()),
                     reason == QLatin1String("user version 3")
                         ? QStringLiteral(
                               "This vault was made by a newer version of Tessely. Nothing was imported.")
                         : QStringLiteral("This file is not a Tessely vault. Nothing was imported."));
        }
        QVERIFY(refused);
        QVERIFY(!connectionOpen());
        QCOMPARE(fileBytes(DB::databasePath()), vault);
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
        // Reading the tiles opens the vault again: after the refusal it is still usable and not
        // merely unchanged on disk.
        QCOMPARE(tiles().size(), 3);
        QCOMPARE(owners().value(0).username, QStringLiteral("Owner ✓"));
    }

    // A vault in WAL mode whose program was killed with commits still in its -wal only: every
    // committed tile arrives, nothing is left beside the chosen file, and our vault stays in
    // rollback-journal mode (the format every edition reads).
    void walVaultArrivesWhole() {
        seedAndSettle();
        const QString writerFile = out(QStringLiteral("writer.db"));
        const QString source = out(QStringLiteral("wal.db"));
        {
            sqlite3* writer = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(writerFile).constData(), &writer), SQLITE_OK);
            // Without automatic checkpoints the commits stay in the -wal file and are not moved
            // into the main one.
            QStringList statements{QStringLiteral("PRAGMA journal_mode=WAL"),
                                   QStringLiteral("PRAGMA wal_autocheckpoint=0")};
            statements << vaultStatements(2);
            // The tiles get the passwords "001" to "005"; the leading zeros survive because the
            // column is TEXT.
            for (int i = 0; i < 5; ++i)
                statements << QStringLiteral(
                                  "INSERT INTO tiles (category, indexNumber, iconCode, name, username, "
                                  "password, notes, favorite, selected, editing) "
                                  "VALUES ('C', %1, 1, 'late', 'u', '00%1', '', 0, 0, 0)")
                                  .arg(i + 1);
            for (const QString& statement : statements)
                QCOMPARE(sqlite3_exec(writer, statement.toUtf8().constData(), nullptr, nullptr, nullptr),
                         SQLITE_OK);
            // The program "dies" here: its file and its -wal are what it leaves.
            QVERIFY(QFile::copy(writerFile, source));
            // Both copies are taken while the writer is open. Closing the last connection would
            // move the commits into the main file and delete the -wal.
            QVERIFY(QFile::copy(writerFile + QStringLiteral("-wal"), source + QStringLiteral("-wal")));
            QVERIFY(QFileInfo(source + QStringLiteral("-wal")).size() > 0);
            sqlite3_close(writer);
        }
        // Listed after the copies are made, so the -wal belongs to what has to remain.
        const QStringList around = entries(m_out);
        m_fakes.fileChooser.nextPick = source;
        QCOMPARE(awaitTask(DB::importDatabase()), TransferOutcome::Done);
        QCOMPARE(entries(m_out), around);
        // Besides the vault, only the copy of the one it replaced.
        const QStringList kept = entries(vaultDir()).filter(QStringLiteral("replaced-"));
        QCOMPARE(kept.size(), 1);
        QFile::remove(QDir(vaultDir()).filePath(kept.first()));
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
        const QByteArray header = fileBytes(DB::databasePath()).left(20);
        // Bytes 18 and 19 of the header are the write and read format versions: 1 for the rollback
        // journal, 2 for WAL.
        QCOMPARE(int(header.at(18)), 1); // rollback journal, not WAL
        QCOMPARE(int(header.at(19)), 1);
        QCOMPARE(owners().value(0).username, QStringLiteral("Imported"));
        // One tile comes from vaultStatements(2) and five from the -wal, so a reader that missed
        // the -wal would not reach six.
        QCOMPARE(tiles().size(), 6);
        QCOMPARE(tiles().last().password, QStringLiteral("005"));
        DB::shutdown();
        QCOMPARE(query(DB::databasePath(), "PRAGMA journal_mode"), QStringList{QStringLiteral("delete")});
    }

    // A vault whose program was killed in the middle of a transaction carries a hot journal: its
    // main file holds half-written pages. It is refused with its own words; the vault and the
    // chosen file (and its journal) stay as they were.
    void halfWrittenVaultIsRefused() {
        seedAndSettle();
        const QByteArray vault = fileBytes(DB::databasePath());
        const QString writerFile = out(QStringLiteral("writer.db"));
        const QString source = out(QStringLiteral("half.db"));
        {
            sqlite3* writer = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(writerFile).constData(), &writer), SQLITE_OK);
            QStringList statements = vaultStatements(2);
            // A small cache spills the transaction's pages into the main file before the commit.
            statements << QStringLiteral("PRAGMA cache_size=1") << QStringLiteral("BEGIN");
            // Each password is 200 hex digits, so the 500 rows hold about 100,000 characters, much
            // more than the cache of one page.
            for (int i = 0; i < 500; ++i)
                statements << QStringLiteral(
                    "INSERT INTO tiles (name, password, favorite, selected, editing) "
                    "VALUES ('half', hex(randomblob(100)), 0, 0, 0)");
            for (const QString& statement : statements)
                QCOMPARE(sqlite3_exec(writer, statement.toUtf8().constData(), nullptr, nullptr, nullptr),
                         SQLITE_OK);
            // The file and its journal are copied in the middle of the transaction. The rollback
            // further down undoes the writer's own files and leaves the copies half-written.
            QVERIFY(QFile::copy(writerFile, source));
            QVERIFY(
                QFile::copy(writerFile + QStringLiteral("-journal"), source + QStringLiteral("-journal")));
            sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(writer);
        }
        const QByteArray chosen = fileBytes(source);
        const QByteArray journal = fileBytes(source + QStringLiteral("-journal"));
        m_fakes.fileChooser.nextPick = source;
        const TransferOutcome outcome = awaitTask(DB::importDatabase());
        const bool refused = outcome == TransferOutcome::Refused && outcome.refusal();
        if (refused) {
            QCOMPARE(
                FailureText::refusal(*outcome.refusal()),
                QStringLiteral("This vault was left half-written by a program that stopped. Open it once in "
                               "that program, then import it again. Nothing was imported."));
        }
        QVERIFY(refused);
        QCOMPARE(fileBytes(DB::databasePath()), vault);
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
        QCOMPARE(fileBytes(source), chosen);
        // The journal must still be there byte for byte: the program that made the file needs it
        // to recover. Opening the file for writing would have played it back and removed it.
        QCOMPARE(fileBytes(source + QStringLiteral("-journal")), journal);
        QVERIFY(!QFileInfo::exists(source + QStringLiteral("-shm")));
        QCOMPARE(tiles().size(), 3);
    }

    // Reading a file for a transfer (the chosen file of an import, the vault for an export) leaves
    // nothing beside it that the read made, a journal included.
    void transferReadLeavesNoSideFile_data() {
        QTest::addColumn<bool>("import");
        QTest::newRow("import: the chosen file") << true;
        QTest::newRow("export: the vault") << false;
    }

    void transferReadLeavesNoSideFile() {
        QFETCH(bool, import);
        seedAndSettle();
        const QString source = out(QStringLiteral("chosen.db"));
        QVERIFY(makeDatabase(source, vaultStatements(2)));
        const QStringList around = entries(m_out);
        QCOMPARE(tiles().size(), 3); // the vault is open
        {
            // The maker lives for this block only, so the reads in the checks afterwards add no
            // journals of their own.
            const JournalMaker maker(import ? QStringLiteral("chosen.db") : QStringLiteral("database.db"));
            if (import) {
                m_fakes.fileChooser.nextPick = source;
                QCOMPARE(awaitTask(DB::importDatabase()), TransferOutcome::Done);
            } else {
                m_fakes.fileChooser.nextSave = out(QStringLiteral("exported"));
                QCOMPARE(awaitTask(DB::exportDatabase()), TransferOutcome::Done);
            }
            // Shows that the transfer did open the watched file read-only. Without a journal made,
            // the listings below would prove nothing.
            QVERIFY(JournalMaker::made() > 0);
        }
        // An export adds its one file; an import leaves the folder as it was, without the journal
        // made beside the chosen file.
        QCOMPARE(entries(m_out), import ? around : QStringList(around) << QStringLiteral("exported.db"));
        for (const QString& kept : entries(vaultDir()).filter(QStringLiteral("replaced-")))
            QVERIFY(QFile::remove(QDir(vaultDir()).filePath(kept)));
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
        QCOMPARE(owners().value(0).username, import ? QStringLiteral("Imported") : QStringLiteral("Owner ✓"));
    }

    // An export whose place is the vault itself, by any spelling or link, writes nothing: the vault
    // stays whole and writable.
    void exportNeverWritesOverTheVault_data() {
        QTest::addColumn<QString>("chosen"); // ".db" is appended; "@vault" is the vault's path
        QTest::addColumn<QString>("link");   // made first: "<link name>=<target>", or empty
        QTest::newRow("the vault's own path") << QStringLiteral("@vault") << QString();
        // Goes up from the vault's folder and back into it by name, so the text differs while the
        // file is the same.
        QTest::newRow("another spelling") << QStringLiteral("@folder/../databases/./database") << QString();
        QTest::newRow("absolute path") << QStringLiteral("@absolute") << QString();
        // The folder is reached through a link, while the last part of the path is an ordinary
        // name.
        QTest::newRow("through a linked folder")
            << QStringLiteral("@out/linked/database") << QStringLiteral("linked=@folder");
        QTest::newRow("a link to the vault")
            << QStringLiteral("@out/alias") << QStringLiteral("alias.db=@absolute.db");
    }

    void exportNeverWritesOverTheVault() {
        QFETCH(QString, chosen);
        QFETCH(QString, link);
        seedAndSettle();
        const QByteArray vault = fileBytes(DB::databasePath());
        // The last three characters, ".db", are taken off because the export adds them to a name
        // without them. The rows rely on this as well: "@absolute.db" in a link's target gives the
        // full path again.
        const QString absolute = QFileInfo(DB::databasePath()).absoluteFilePath().chopped(3);
        const auto expand = [&](QString path) {
            return path.replace(QStringLiteral("@vault"), DB::databasePath().chopped(3))
                .replace(QStringLiteral("@absolute"), absolute)
                .replace(QStringLiteral("@folder"), QFileInfo(DB::databasePath()).absolutePath())
                .replace(QStringLiteral("@out"), m_out);
        };
        // The text before "=" is the name of the link in the output folder and the text after it
        // is its target, which may hold place names to be filled in.
        if (!link.isEmpty())
            QVERIFY(QFile::link(expand(link.section(QLatin1Char('='), 1)),
                                out(link.section(QLatin1Char('='), 0, 0))));
        // Taken after the link is made, so the link is part of what has to remain.
        const QStringList around = entries(m_out);
        m_fakes.fileChooser.nextSave = expand(chosen);
        const TransferOutcome outcome = awaitTask(DB::exportDatabase());
        const bool refused = outcome == TransferOutcome::Refused && outcome.refusal();
        if (refused) {
            QCOMPARE(FailureText::refusal(*outcome.refusal()),
                     QStringLiteral("Choose another place: this is the vault itself."));
        }
        QVERIFY(refused);
        QCOMPARE(fileBytes(DB::databasePath()), vault);
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
        QCOMPARE(entries(m_out), around);
        // No temporary file for the vault's folder is still recorded: the refusal leaves nothing
        // to be cleaned up later.
        QVERIFY(TemporaryLedger::entries(vaultDir()).isEmpty());
        // Still the vault, still writable.
        awaitTask(DB::changeName(QStringLiteral("Still here")));
        QCOMPARE(owners().value(0).username, QStringLiteral("Still here"));
        QCOMPARE(tiles().size(), 3);
    }
};

TESSELY_TEST_MAIN(TransferTest_)
#include "tst_transfer.moc"
