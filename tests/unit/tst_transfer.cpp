/*
 * Runs vault export and import end to end, with fakes standing in for the file chooser and the
 * storage permission. A test scripts the fakes' next answers, awaits the DB task, then looks at
 * the files on disk, at the fakes' recorded calls and at whether the connection is open. The
 * platform kind picks the path: Linux asks for a file, Android asks for permission and exports to
 * the downloads folder, Other does nothing. Byte comparisons have to come before the next load,
 * because loading reopens the vault and may rewrite it.
 */
#include "DB.h"
#include "DbError.h"
#include "ExportCancelled.h"
#include "ExportName.h"
#include "FakeServices.h"
#include "ImportError.h"
#include "Platform.h"
#include "TestEnv.h"
#include "tst_transfer_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QtTest>

using namespace TransferTest;
using Status = StoragePermission::Status;

// Lets the permission table carry its list of answers through QVariant, which addColumn and QFETCH
// rely on.
Q_DECLARE_METATYPE(QList<StoragePermission::Status>)

class TransferTest_ : public QObject {
    Q_OBJECT

    FakeServices m_fakes;
    // Emptied by init() before each test. It also serves as the downloads folder, so exports to a
    // chosen name and phone exports both land here.
    QString m_out; // a directory for exported and chosen files

    QString out(const QString& name) const { return QDir(m_out).filePath(name); }
    QString vaultDir() const { return QFileInfo(DB::databasePath()).absolutePath(); }
    // Loading opens the vault again if it was closed, so calling this or tiles() after
    // DB::shutdown() or an import leaves a connection open.
    QList<User> owners() { return awaitTask(DB::loadUser()); }
    QList<Tile> tiles() { return awaitTask(DB::loadTiles()); }

    // A vault with an owner and awkward tiles, closed, so its bytes are settled.
    void seedAndSettle() {
        seedVault(QStringLiteral("Owner ✓"), awkwardTiles());
        // Without this close, later byte comparisons could read a file that the open connection
        // still has changes for.
        DB::shutdown();
    }

private slots:
    void initTestCase() { m_fakes.install(); }

    // Tests change the platform kind and the fakes' answers freely; this puts them back, so no
    // test depends on the one before. The fakes are reset by assignment, which keeps the installed
    // object in place.
    void init() {
        TestEnv::freshStart();
        Platform::setKind(Platform::Kind::Linux);
        m_fakes.fileChooser = FakeFileChooser();
        m_fakes.permission = FakeStoragePermission();
        m_out = QDir::current().filePath(QStringLiteral("out"));
        // Leftovers would break the tests that compare the exact list of entries in this
        // directory.
        QDir(m_out).removeRecursively();
        QVERIFY(QDir().mkpath(m_out));
        Services::setDownloadsFolder(m_out + QLatin1Char('/'));
    }

    // The clock in twoPhoneExportsGetTwoNames() refers to a local variable. Dropping it here,
    // which also happens after a failed check, keeps later exports from calling it once that
    // variable is gone.
    void cleanup() { ExportName::setClock({}); }
    void cleanupTestCase() { Platform::resetKind(); }

    // Exports, alters both the tiles and the owner, imports, and expects the first state back.
    // Unlike most transfers here, the export starts while the vault is open.
    void roundTripKeepsEveryValue() {
        seedVault(QStringLiteral("Owner ✓"), awkwardTiles());
        const QList<Tile> before = tiles();
        const QList<User> ownerBefore = owners();
        // Chosen without an extension; the export adds it, giving backup.db.
        m_fakes.fileChooser.nextSave = out(QStringLiteral("backup"));
        QVERIFY(awaitTask(DB::exportDatabase()));

        const QString exported = out(QStringLiteral("backup.db"));
        QCOMPARE(entries(m_out), QStringList{QStringLiteral("backup.db")}); // no temporary left
        QCOMPARE(mode(exported), 0600);
        // A vault the other editions open: same schema text, version 2.
        QCOMPARE(query(exported, "PRAGMA user_version"), QStringList{QStringLiteral("2")});
        // The schema is compared as text, so even a change of spacing in the exported statements
        // fails. Sorting by name puts tiles before users.
        QCOMPARE(
            query(exported, "SELECT sql FROM sqlite_master WHERE name IN ('tiles','users') ORDER BY name"),
            (QStringList{QString::fromUtf8(DbSql::createTiles), QString::fromUtf8(DbSql::createUsers)}));
        QCOMPARE(query(exported, "PRAGMA quick_check"), QStringList{QStringLiteral("ok")});
        QCOMPARE(content(exported).size(), 1 + 3 + 1 + 3); // version, 3 schema objects, owner, tiles
        // An export is compared by its content, whereas the import tests compare bytes, since an
        // imported file becomes the vault unchanged.
        QCOMPARE(content(exported), content(DB::databasePath()));

        // Change the vault, then bring the export back.
        awaitTask(DB::deleteAccounts());
        // The owner is changed as well, otherwise an import that restored only the tiles would
        // pass.
        awaitTask(DB::changeName(QStringLiteral("Someone else")));
        QVERIFY(tiles().isEmpty());
        m_fakes.fileChooser.nextPick = exported;
        QVERIFY(awaitTask(DB::importDatabase()));
        QCOMPARE(owners(), ownerBefore);
        QCOMPARE(tiles(), before);
        // A literal is needed here: a value damaged while seeding would be equally damaged in both
        // lists above. This one has a character that takes two UTF-16 units, and SQL text that
        // must stay plain data.
        QCOMPARE(tiles().at(2).name, QStringLiteral("𝄞 music; DROP TABLE tiles;--"));
    }

    // The extension is appended whatever was typed, so x.db becomes x.db.db and is not taken as
    // finished.
    void exportName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << QStringLiteral("x") << QStringLiteral("x.db");
        QTest::newRow("already .db") << QStringLiteral("x.db") << QStringLiteral("x.db.db");
        QTest::newRow("other extension") << QStringLiteral("vault.bak") << QStringLiteral("vault.bak.db");
    }

    void exportName() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // Taken before the export, so the proposed name must lie between this moment and the check
        // at the end.
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        m_fakes.fileChooser.nextSave = out(typed);
        QVERIFY(awaitTask(DB::exportDatabase()));
        QCOMPARE(entries(m_out), QStringList{written});
        QCOMPARE(m_fakes.fileChooser.saveTitles, QStringList{QStringLiteral("Export Database")});
        // The proposed name is the current time in whole milliseconds, digits only.
        const QString proposed = m_fakes.fileChooser.proposedNames.value(0);
        // Stays false for text that is not a whole number, such as "123.db", and also for the
        // empty string that value(0) gives when no name was proposed.
        bool digits = false;
        const qint64 millis = proposed.toLongLong(&digits);
        QVERIFY2(digits && millis >= start && millis <= QDateTime::currentMSecsSinceEpoch(),
                 qPrintable(proposed));
    }

    void exportReplacesAnExistingFileWhole() {
        seedAndSettle();
        // These bytes are not a database, so the file can match the vault's content only if the
        // export replaced it.
        QVERIFY(writeFile(out(QStringLiteral("old.db")), QByteArray(100000, 'z')));
        m_fakes.fileChooser.nextSave = out(QStringLiteral("old"));
        QVERIFY(awaitTask(DB::exportDatabase()));
        QCOMPARE(content(out(QStringLiteral("old.db"))), content(DB::databasePath()));
        // The mode must be owner-only even though the file existed before with a mode of its own.
        QCOMPARE(mode(out(QStringLiteral("old.db"))), 0600);
        QCOMPARE(entries(m_out), QStringList{QStringLiteral("old.db")});
    }

    // A cancelled export throws, while a cancelled import returns false; callers have to handle
    // the two differently.
    void cancelledExportWritesNothing() {
        seedAndSettle();
        // An empty optional is the fake's way of saying that the user closed the dialog.
        m_fakes.fileChooser.nextSave.reset();
        QVERIFY_THROWS_EXCEPTION(ExportCancelled, awaitTask(DB::exportDatabase()));
        QVERIFY(entries(m_out).isEmpty());
        // No temporary copy or journal may stay beside the vault either.
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
    }

    // The second column names a path that must be absent afterwards. It is empty in the last row,
    // where the destination exists beforehand and has to survive.
    void failedExportLeavesNoFile_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("mustNotExist");
        QTest::newRow("parent is a regular file")
            << QStringLiteral("plain/x") << QStringLiteral("plain/x.db");
        // The export must fail here and not create the directory on its own.
        QTest::newRow("missing directory") << QStringLiteral("missing/x") << QStringLiteral("missing");
        // The name is taken by a directory: the copy is made, the rename fails.
        QTest::newRow("destination is a directory") << QStringLiteral("dir") << QString();
    }

    void failedExportLeavesNoFile() {
        QFETCH(QString, chosen);
        QFETCH(QString, mustNotExist);
        seedAndSettle();
        QVERIFY(writeFile(out(QStringLiteral("plain")), "just text"));
        // The choice "dir" becomes dir.db, which is this directory. Having an entry inside, it
        // cannot be replaced by a rename.
        QVERIFY(QDir().mkpath(out(QStringLiteral("dir.db/inside"))));
        // Taken after the setup, so an equal list later proves that the temporary copy was removed
        // and nothing else was added.
        const QStringList before = entries(m_out);
        m_fakes.fileChooser.nextSave = out(chosen);
        QVERIFY_THROWS_EXCEPTION(DbError, awaitTask(DB::exportDatabase()));
        QCOMPARE(entries(m_out), before);
        QCOMPARE(entries(out(QStringLiteral("dir.db"))), QStringList{QStringLiteral("inside")});
        if (!mustNotExist.isEmpty())
            QVERIFY(!QFileInfo::exists(out(mustNotExist)));
        QCOMPARE(fileBytes(out(QStringLiteral("plain"))), QByteArray("just text"));
    }

    // Each row scripts the answers to successive permission requests, then gives the number of
    // requests made, how often the settings were opened, and the result. Export and import must
    // pass the same gate, so every row is built for both.
    void phonePermissionFlow_data() {
        QTest::addColumn<bool>("import");
        QTest::addColumn<QList<Status>>("answers");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("settingsOpened");
        QTest::addColumn<bool>("done");
        for (const bool import : {false, true}) {
            const char* op = import ? "import: " : "export: ";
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
            // Only a grant at the first request lets the operation go on. With Denied, Granted,
            // Granted, three requests are made, the settings stay closed and the result is still
            // false.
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
        // Set after seeding, so the vault is prepared under the same kind as in the desktop tests.
        Platform::setKind(Platform::Kind::Android);
        m_fakes.permission.answers = answers;
        // Kept outside m_out, so that directory holds nothing but what an export writes: one file
        // when granted, none otherwise.
        QString source = QDir::current().filePath(QStringLiteral("source.db"));
        // A valid vault, so an import in this test can be stopped only by the permission.
        QVERIFY(makeDatabase(source, vaultStatements(2)));
        m_fakes.fileChooser.nextPick = source;

        const bool result = import ? awaitTask(DB::importDatabase()) : awaitTask(DB::exportDatabase());
        QCOMPARE(result, done);
        QCOMPARE(m_fakes.permission.requests, requests);
        QCOMPARE(m_fakes.permission.settingsOpened, settingsOpened);
        QVERIFY(m_fakes.fileChooser.saveTitles.isEmpty()); // phones never ask where to save
        if (import) {
            QVERIFY(!connectionOpen());
            // One recorded call with an empty filter when granted, no call at all when refused.
            // Phones pass no extension, while the desktop passes "db".
            QCOMPARE(m_fakes.fileChooser.pickExtensions,
                     done ? QList<QStringList>{QStringList()} : QList<QStringList>{});
            // Compared while the vault is still closed: the source's bytes after a granted import,
            // the old ones after a refusal.
            QCOMPARE(fileBytes(DB::databasePath()), done ? fileBytes(source) : vault);
            QVERIFY(entries(m_out).isEmpty());
        } else {
            const QStringList written = entries(m_out);
            QCOMPARE(written.size(), done ? 1 : 0);
            if (done) {
                // Current times in milliseconds have 13 digits, as in 1700000000000.db.
                QVERIFY(
                    QRegularExpression(QStringLiteral("^\\d{13,}\\.db$")).match(written.first()).hasMatch());
                QCOMPARE(query(out(written.first()), "SELECT username FROM users"), QStringList{"Owner ✓"});
            }
        }
    }

    // Exports a millisecond apart are two files, each named after its moment.
    void twoPhoneExportsGetTwoNames() {
        Platform::setKind(Platform::Kind::Android);
        qint64 moment = 1700000000000;
        // The clock reads the variable by reference, so the increment below moves it from ...000
        // to ...001. With the real clock the two exports would have unpredictable names.
        ExportName::setClock([&moment] { return moment; });
        QVERIFY(awaitTask(DB::exportDatabase()));
        ++moment;
        QVERIFY(awaitTask(DB::exportDatabase()));
        QCOMPARE(entries(m_out), (QStringList{"1700000000000.db", "1700000000001.db"}));
    }

    void otherSystemsDoNothing() {
        seedAndSettle();
        const QByteArray vault = fileBytes(DB::databasePath());
        Platform::setKind(Platform::Kind::Other);
        // Both answers are scripted, so a false result comes from the platform and not from a
        // dialog that gave nothing.
        m_fakes.fileChooser.nextSave = out(QStringLiteral("x"));
        m_fakes.fileChooser.nextPick = DB::databasePath();
        QVERIFY(!awaitTask(DB::exportDatabase()));
        QVERIFY(!awaitTask(DB::importDatabase()));
        QVERIFY(!connectionOpen());
        QVERIFY(entries(m_out).isEmpty());
        QVERIFY(m_fakes.fileChooser.saveTitles.isEmpty() && m_fakes.fileChooser.pickTitles.isEmpty());
        QCOMPARE(fileBytes(DB::databasePath()), vault);
    }

    void importReplacesTheVaultByteForByte() {
        seedAndSettle();
        const QString source = out(QStringLiteral("other.db"));
        QVERIFY(makeDatabase(source, vaultStatements(2)));
        QVERIFY(connectionOpen() == false);
        // Opened on purpose: the import has to close a live connection before it replaces the
        // file.
        QCOMPARE(tiles().size(), 3); // the vault is open again
        m_fakes.fileChooser.nextPick = source;
        QVERIFY(awaitTask(DB::importDatabase()));
        QCOMPARE(m_fakes.fileChooser.pickTitles, QStringList{QStringLiteral("Import Database")});
        QCOMPARE(m_fakes.fileChooser.pickExtensions, QList<QStringList>{QStringList{QStringLiteral("db")}});
        QVERIFY(!connectionOpen());
        // Checked before owners() opens the imported file.
        QCOMPARE(fileBytes(DB::databasePath()), fileBytes(source));
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
        // The vault must be owner-only whatever mode the chosen file had.
        QCOMPARE(mode(DB::databasePath()), 0600);
        // The next operation opens the imported file.
        QCOMPARE(owners().value(0).username, QStringLiteral("Imported"));
        QVERIFY(connectionOpen());
        QVERIFY(QFileInfo::exists(source)); // the chosen file is left where it was
    }

    void cancelledImportKeepsTheVault() {
        seedAndSettle();
        const QByteArray vault = fileBytes(DB::databasePath());
        // Opens the vault, so the closed connection seen below is the work of the cancelled
        // import.
        QCOMPARE(tiles().size(), 3);
        m_fakes.fileChooser.nextPick.reset();
        QVERIFY(!awaitTask(DB::importDatabase()));
        QVERIFY(!connectionOpen());
        QCOMPARE(fileBytes(DB::databasePath()), vault);
        // The untouched vault must open again by itself after the cancel.
        QCOMPARE(tiles().size(), 3);
    }

    void importAcceptsVaults_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("owner"); // expected after the next open; empty: no owner
        QTest::addColumn<int>("tileCount");
        QTest::newRow("version 2") << vaultStatements(2) << QStringLiteral("Imported") << 1;
        // The import keeps the source's bytes, version 1 included; the next open raises the
        // version to 2.
        QTest::newRow("version 1, re-stamped") << vaultStatements(1) << QStringLiteral("Imported") << 1;
        // Creating and dropping a table makes SQLite write a real file without tables. With no
        // statements the file could stay at zero bytes, which is refused as not being SQLite.
        QTest::newRow("empty database of version 0")
            << QStringList{QStringLiteral("CREATE TABLE t(x)"), QStringLiteral("DROP TABLE t")} << QString()
            << 0;
        // Ordinary tables and indexes are tolerated, unlike the triggers, views and virtual tables
        // refused below.
        QTest::newRow("an extra plain table and index")
            << (vaultStatements(2) << QStringLiteral("CREATE TABLE android_metadata (locale TEXT)")
                                   << QStringLiteral("CREATE INDEX byName ON tiles(name)"))
            << QStringLiteral("Imported") << 1;
        // The needed columns are present, with extra and mail on top, and mostly without types. No
        // row is inserted, hence no owner and no tiles.
        QTest::newRow("extra columns")
            << QStringList{QStringLiteral("CREATE TABLE tiles(id INTEGER PRIMARY KEY, "
                                          "category, indexNumber, iconCode, name, username, "
                                          "password, notes, favorite, selected, editing, extra)"),
                           QStringLiteral("CREATE TABLE users(id INTEGER PRIMARY KEY, "
                                          "username, password, mail)"),
                           QStringLiteral("PRAGMA user_version = 2")}
            << QString() << 0;
    }

    void importAcceptsVaults() {
        QFETCH(QStringList, statements);
        QFETCH(QString, owner);
        QFETCH(int, tileCount);
        seedAndSettle();
        const QString source = out(QStringLiteral("accepted.db"));
        QVERIFY(makeDatabase(source, statements));
        m_fakes.fileChooser.nextPick = source;
        QVERIFY(awaitTask(DB::importDatabase()));
        // Has to precede owners(), since opening a version 1 file changes its version.
        QCOMPARE(fileBytes(DB::databasePath()), fileBytes(source));
        const QList<User> users = owners();
        // For an empty list value(0) is a default User, whose empty name matches the rows without
        // an owner.
        QCOMPARE(users.value(0).username, owner);
        QCOMPARE(tiles().size(), tileCount);
        // Closes the vault so that the query reads a settled file.
        DB::shutdown();
        QCOMPARE(query(DB::databasePath(), "PRAGMA user_version"), QStringList{QStringLiteral("2")});
    }

    // The first column tells the test how to build the file: "bytes:" with literal text,
    // "truncate:" with a size, "sql" with statements, or a single word.
    void importRefusesWhatIsNotAVault_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("reason"); // what the check must have found
        const QStringList none;
        const QString notSqlite = QStringLiteral("not an SQLite database");
        const QString unreadable = QStringLiteral("cannot be read");
        // Nothing follows the prefix, so the file has zero length.
        QTest::newRow("empty file") << "bytes:" << none << notSqlite;
        QTest::newRow("text file named .db") << "bytes:user=alice\npassword=secret\n" << none << notSqlite;
        QTest::newRow("random bytes") << "random" << none << notSqlite;
        // The right first 16 bytes get past the header check, so the refusal must come from
        // reading further.
        QTest::newRow("SQLite header, then garbage") << "header+random" << none << "not a database";
        QTest::newRow("truncated vault (half)") << "truncate:0.5" << none << "malformed";
        QTest::newRow("truncated vault (one page)") << "truncate:4096" << none << "malformed";
        // This word matches no branch in the test, so no file is made and the chosen path does not
        // exist.
        QTest::newRow("vanished file") << "missing" << none << unreadable;
        QTest::newRow("a directory") << "directory" << none << unreadable;
        // Version 2 alone does not make a vault; the tables are required too.
        QTest::newRow("another schema") << "sql"
                                        << QStringList{QStringLiteral("CREATE TABLE notes(id, body)"),
                                                       QStringLiteral("PRAGMA user_version = 2")}
                                        << "no vault tables";
        QTest::newRow("users only") << "sql"
                                    << QStringList{QString::fromUtf8(DbSql::createUsers),
                                                   QStringLiteral("PRAGMA user_version = 2")}
                                    << "one vault table missing";
        QTest::newRow("tiles without a column")
            << "sql"
            << QStringList{QStringLiteral("CREATE TABLE tiles(id, category, indexNumber, iconCode, name, "
                                          "username, password, notes, favorite, selected)"),
                           QString::fromUtf8(DbSql::createUsers), QStringLiteral("PRAGMA user_version = 2")}
            << "lacks the column editing";
        // The tables are complete, yet this trigger would delete the owner at a later tile update,
        // so its presence alone refuses the file.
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
        // Version 0 is accepted only without vault tables, as in the empty database above.
        QTest::newRow("vault tables under version 0") << "sql" << vaultStatements(0) << "user version 0";
        QTest::newRow("empty database of version 5")
            << "sql" << QStringList{QStringLiteral("PRAGMA user_version = 5")} << "no vault tables";
    }

    // Builds the chosen file from the row, opens the vault, and expects an ImportError with the
    // right reason while the old vault stays byte for byte the same and usable.
    void importRefusesWhatIsNotAVault() {
        QFETCH(QString, kind);
        QFETCH(QStringList, statements);
        QFETCH(QString, reason);
        seedAndSettle();
        const QByteArray vault = fileBytes(DB::databasePath());
        const QString source = out(QStringLiteral("chosen.db"));
        if (kind.startsWith(QLatin1String("bytes:"))) {
            QVERIFY(writeFile(source, kind.mid(6).toUtf8()));
        } else if (kind == QLatin1String("random") || kind == QLatin1String("header+random")) {
            QByteArray bytes(8192, Qt::Uninitialized);
            // A fixed seed gives the same bytes on every run, so the outcome cannot vary.
            QRandomGenerator rng(7);
            // Filled as 32-bit words: 8192 bytes make 2048 of them.
            rng.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            if (kind == QLatin1String("header+random"))
                bytes.replace(0, 16, QByteArray("SQLite format 3\0", 16));
            QVERIFY(writeFile(source, bytes));
        } else if (kind.startsWith(QLatin1String("truncate:"))) {
            // Below 1 the number is a share of the file, otherwise a count of bytes: 0.5 keeps
            // 20480 of 40960 bytes, 4096 keeps just the first 4096.
            const double cut = kind.mid(9).toDouble();
            const QByteArray whole = vault.size() > 0 ? vault : QByteArray();
            // Above 8192 bytes, both cuts leave out more than 4096 bytes.
            QVERIFY(whole.size() > 8192);
            QVERIFY(writeFile(source, whole.left(cut < 1 ? qsizetype(whole.size() * cut) : qsizetype(cut))));
        } else if (kind == QLatin1String("directory")) {
            QVERIFY(QDir().mkpath(source));
        } else if (kind == QLatin1String("sql")) {
            QVERIFY(makeDatabase(source, statements));
        }
        QCOMPARE(tiles().size(), 3); // open the vault: the import must close it itself
        m_fakes.fileChooser.nextPick = source;
        // Caught by hand because the exception's texts are examined; without the flag, an import
        // that threw nothing would pass unnoticed.
        bool refused = false;
        try {
            awaitTask(DB::importDatabase());
        } catch (const ImportError& e) {
            refused = true;
            QVERIFY2(QString::fromStdString(e.reason()).contains(reason), e.reason().c_str());
            // The reason differs from row to row, but what() must give the same sentence for each
            // of them.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("This file is not a Tessely vault. Nothing was imported."));
        }
        QVERIFY(refused);
        QVERIFY(!connectionOpen());
        // Compared before tiles() reopens the vault.
        QCOMPARE(fileBytes(DB::databasePath()), vault);
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
        QCOMPARE(tiles().size(), 3);
        QCOMPARE(owners().value(0).username, QStringLiteral("Owner ✓"));
    }

    // A database in WAL mode can get -wal and -shm files beside it when opened, so checking and
    // importing one must not leave such files in the vault's directory.
    void walModeFileIsCheckedWithoutLeftovers() {
        seedAndSettle();
        const QString source = out(QStringLiteral("wal.db"));
        // The mode is set first and is stored in the file, so it still applies when the import
        // opens it.
        QVERIFY(makeDatabase(source,
                             QStringList{QStringLiteral("PRAGMA journal_mode=WAL")} << vaultStatements(2)));
        m_fakes.fileChooser.nextPick = source;
        QVERIFY(awaitTask(DB::importDatabase()));
        // Listed before owners(), whose open could create such side files itself.
        QCOMPARE(entries(vaultDir()), QStringList{QStringLiteral("database.db")});
        QCOMPARE(owners().value(0).username, QStringLiteral("Imported"));
    }
};

TESSELY_TEST_MAIN(TransferTest_)
#include "tst_transfer.moc"
