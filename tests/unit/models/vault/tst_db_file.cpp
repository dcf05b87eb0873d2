// The vault file: creation, versions, modes, damaged files, deletion, the one connection.
#include "Await.h"
#include "RawDb.h"
#include "TestEnv.h"
#include "TileFactory.h"
#include "models/records/RecordError.h"
#include "models/vault/DB.h"
#include "models/vault/DbError.h"
#include "platform/services/Platform.h"
#include "platform/services/Services.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the vault through DB's operations and checks the SQLite file they leave on disk: schema,
// version stamp, modes, bytes and open descriptors. RawDb and plain file calls reach the same file
// from outside, to prepare an odd vault or to look at the result. DB::shutdown closes the one
// connection, so that the next operation opens the file afresh and meets whatever was changed
// meanwhile. SQLite keeps the text of a CREATE TABLE as it was written, so the line breaks and
// spaces in the schema texts count in the comparison.
const QString kTilesSql = QStringLiteral("CREATE TABLE tiles(\n      id INTEGER PRIMARY KEY AUTOINCREMENT,\n "
                                         "     category TEXT,\n      indexNumber "
                                         "INTEGER,\n      iconCode INTEGER,\n      name TEXT,\n      "
                                         "username TEXT,\n      password TEXT,\n      notes "
                                         "TEXT,\n      favorite INTEGER NOT NULL,\n      selected INTEGER "
                                         "NOT NULL,\n      editing INTEGER NOT NULL\n    "
                                         ")");
// Both texts are also run as they stand to build vaults by hand, which gives those the same tables
// as a vault that DB makes.
const QString kUsersSql =
    QStringLiteral("CREATE TABLE users(\n      id INTEGER PRIMARY KEY AUTOINCREMENT,\n      "
                   "username TEXT NOT NULL,\n      password TEXT NOT NULL\n    )");

// Worked out from the current directory at each call, so it follows a change of directory and fits
// the desktop layout only.
QString vaultDir() {
    return QDir::current().absoluteFilePath(QStringLiteral("databases"));
}

// Gives -1 when the path can't be read, which equals no mode, so a missing file fails a
// comparison. The mask drops the file type and keeps the permission and special bits: 0100600 for
// a regular file becomes 0600.
int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// A file that can't be opened and an empty one both give empty bytes; a test that compares two
// readings must first check that there was something to read.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folder too, for tests that put a file in place before DB has run. The bytes are
// written out when f is destroyed on return, so the next open sees them all. A failed open ends
// this helper only, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Open file descriptors of this process that point at the vault file.
int descriptorsOnVault() {
    int count = 0;
    // The links in /proc/self/fd are absolute and resolved, while databasePath may be relative, so
    // it is resolved before the two are compared.
    const QString target = QFileInfo(DB::databasePath()).canonicalFilePath();
    const auto entries = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo& fd : entries)
        if (fd.symLinkTarget() == target)
            ++count;
    return count;
}

} // namespace

class TestDbFile : public QObject {
    Q_OBJECT

private slots:
    void init() { TestEnv::freshStart(); }

    void firstStartCreatesTheFile() {
        QVERIFY(!QFileInfo::exists(DB::databasePath()));
        const QString path = awaitTask(DB::initDb());
        // Relative to the working folder, whose own name is never decoded and encoded again.
        QCOMPARE(path, QStringLiteral("databases/database.db"));
        QCOMPARE(DB::databasePath(), path);
        QVERIFY(QFileInfo::exists(QDir::current().absoluteFilePath("databases/database.db")));
        QVERIFY(awaitTask(DB::loadUser()).isEmpty());
        QVERIFY(awaitTask(DB::loadTiles()).isEmpty());

        RawDb raw(path);
        QCOMPARE(raw.userVersion(), 2);
        // AUTOINCREMENT makes SQLite keep a table of its own, sqlite_sequence, which the name
        // filter leaves out. Ordering by rowid lists the tables as they were created, tiles before
        // users.
        const auto schema = raw.rows(
            "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid");
        QCOMPARE(schema, (QList<QVariantList>{{"table", "tiles", kTilesSql}, {"table", "users", kUsersSql}}));
    }

    // The vault's folder is the platform's: a fixed folder below the current directory on desktop,
    // the app's own data folder on every other system. It is made, owner only, at the first open.
    void folderFollowsThePlatform_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("folder");
        const QString belowCurrent = QStringLiteral("databases");
        // TestEnv points XDG_DATA_HOME at <root>/data; the app data folder is <org>/<app> in it.
        const QString appData = TestEnv::root() + QStringLiteral("/data/Tessely/Tessely/databases");
        QTest::newRow("Linux") << int(Platform::Kind::Linux) << belowCurrent;
        QTest::newRow("Windows") << int(Platform::Kind::Windows) << belowCurrent;
        QTest::newRow("Android") << int(Platform::Kind::Android) << appData;
        QTest::newRow("other") << int(Platform::Kind::Other) << appData;
    }

    void folderFollowsThePlatform() {
        QFETCH(int, kind);
        QFETCH(QString, folder);
        Platform::setKind(Platform::Kind(kind));
        Services::reset();
        // Runs also when a check fails and the test returns early, so the assumed platform can't
        // reach the next test. The connection is closed before the folder it has a file open in is
        // removed.
        const auto restore = qScopeGuard([folder] {
            DB::shutdown();
            Platform::resetKind();
            Services::reset();
            QDir(folder).removeRecursively();
        });
        const QString path = folder + QStringLiteral("/database.db");
        QCOMPARE(DB::databasePath(), path);
        // Asking for the path must create nothing; the folder appears with initDb below.
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(awaitTask(DB::initDb()), path);
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(RawDb(path).userVersion(), 2);
    }

    void modesOfDirectoryAndFile() {
        awaitTask(DB::initDb());
        QCOMPARE(modeOf(vaultDir()), 0700);
        QCOMPARE(modeOf(DB::databasePath()), 0600);
        // A write goes through the journal; the file keeps its mode.
        awaitTask(DB::createTile(makeTile("a")));
        QCOMPARE(modeOf(DB::databasePath()), 0600);
        // The default rollback journal: nothing stays beside the file once a write has committed.
        QCOMPARE(QDir(vaultDir()).entryList(QDir::Files | QDir::Hidden), QStringList({"database.db"}));
        // WAL mode is recorded in the file itself, so a second connection would report it. The
        // answer "delete" shows that the file was not switched.
        QCOMPARE(RawDb(DB::databasePath()).value("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
    }

    // A folder and file made looser elsewhere (unpacked, copied in) are made private at the next
    // open; what is tighter already, or belongs to another user, keeps its mode.
    void loosenedModesAreTightened_data() {
        QTest::addColumn<int>("folderBefore");
        QTest::addColumn<int>("fileBefore");
        QTest::addColumn<int>("folderAfter");
        QTest::addColumn<int>("fileAfter");
        // The expected modes are the old ones without the group and other bits: 0644 & 0700 is
        // 0600, and 0440 & 0700 is 0400. No bit is added, so an owner who could not write before
        // still can't.
        QTest::newRow("0755 and 0644") << 0755 << 0644 << 0700 << 0600;
        QTest::newRow("0777 and 0666") << 0777 << 0666 << 0700 << 0600;
        QTest::newRow("already private") << 0700 << 0600 << 0700 << 0600;
        QTest::newRow("read-only file stays read-only") << 0750 << 0440 << 0700 << 0400;
    }

    void loosenedModesAreTightened() {
        QFETCH(int, folderBefore);
        QFETCH(int, fileBefore);
        QFETCH(int, folderAfter);
        QFETCH(int, fileAfter);
        awaitTask(DB::createTile(makeTile("a")));
        // The modes are looked at when the vault is opened, so the connection has to be closed
        // before they are loosened.
        DB::shutdown();
        QCOMPARE(::chmod("databases", mode_t(folderBefore)), 0);
        QCOMPARE(::chmod("databases/database.db", mode_t(fileBefore)), 0);
        // Gives the owner's write bit back, which the read-only row leaves cleared.
        const auto restore = qScopeGuard([] { ::chmod("databases/database.db", 0600); });
        // Loading works on a read-only file too: the vault already has the current version, so
        // opening it has nothing to write.
        QCOMPARE(awaitTask(DB::loadTiles()).size(), 1);
        QCOMPARE(modeOf(vaultDir()), folderAfter);
        QCOMPARE(modeOf(DB::databasePath()), fileAfter);
    }

    // Only what the user owns is changed: another user's shared vault keeps its mode.
    void otherUsersFilesKeepTheirMode() {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        awaitTask(DB::initDb());
        DB::shutdown();
        QCOMPARE(::chmod("databases/database.db", 0644), 0);
        QCOMPARE(::chown("databases/database.db", 12345, 12345), 0);
        QCOMPARE(awaitTask(DB::loadTiles()).size(), 0);
        // Root could have changed the mode all the same, so a kept 0644 shows that the owner was
        // considered, not that the system refused.
        QCOMPARE(modeOf(DB::databasePath()), 0644);
    }

    // A working folder whose name is not valid UTF-8 (a Latin-1 "Müller"): the vault in it is found
    // again at the next start, and no second folder with a replacement character appears.
    void workingFolderOfAnyName() {
        const QByteArray root = QFile::encodeName(TestEnv::root());
        // The byte FC is "ü" in Latin-1 and can't occur in valid UTF-8. The folder is made and
        // entered with plain system calls on these bytes, because a QString could not carry the
        // name unchanged.
        const QByteArray folder = root + "/M\xfcller";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        const QByteArray previous = QFile::encodeName(QDir::currentPath());
        QCOMPARE(::chdir(folder.constData()), 0);
        // The order matters: close the vault, leave the folder, then remove from the inside out,
        // since rmdir takes empty folders only. If the way back fails, the whole run stops,
        // because later tests would work in the wrong folder.
        const auto back = qScopeGuard([previous, folder] {
            DB::shutdown();
            if (::chdir(previous.constData()) != 0)
                qFatal("cannot return to the test's folder");
            // Qt's own removal of the test's folder goes through decoded names: this one it can't.
            ::unlink((folder + "/databases/database.db").constData());
            ::rmdir((folder + "/databases").constData());
            ::rmdir(folder.constData());
        });
        User owner;
        owner.username = QStringLiteral("Müller");
        owner.password = QStringLiteral("pw");
        awaitTask(DB::createUser(owner));
        DB::shutdown();
        struct stat st {};
        QCOMPARE(::stat((folder + "/databases/database.db").constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        // The next start finds the same vault.
        QCOMPARE(awaitTask(DB::loadUser()).value(0).username, QStringLiteral("Müller"));
        DB::shutdown();
        // What decoding and encoding the name again would have made instead:
        QCOMPARE(::stat((root + "/M\xef\xbf\xbdller").constData(), &st), -1);
    }

    void otherVersionsAreOnlyRestamped_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("1") << 1;
        QTest::newRow("3") << 3;
        // SQLite keeps user_version as a signed 32-bit number, so a negative one is possible in a
        // file.
        QTest::newRow("-5") << -5;
    }
    void otherVersionsAreOnlyRestamped() {
        QFETCH(int, version);
        QDir().mkpath(vaultDir());
        {
            // The inner block closes this connection before DB opens the file.
            RawDb raw(DB::databasePath());
            raw.exec(kTilesSql);
            raw.exec(kUsersSql);
            raw.exec("INSERT INTO users (username, password) VALUES ('Old', 'pw')");
            raw.exec("INSERT INTO tiles (category, indexNumber, iconCode, name, username, password, notes, "
                     "favorite, selected, editing) VALUES ('A', 0, 1, 'n', 'u', 'p', 'x', 1, 0, 0)");
            raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        }
        // The rows must come through as they were, older or newer stamp alike; only the stamp
        // becomes 2.
        const QList<Tile> list = awaitTask(DB::loadTiles());
        QCOMPARE(list.size(), 1);
        QVERIFY(list.first().favorite);
        QCOMPARE(awaitTask(DB::loadUser()).first().username, QStringLiteral("Old"));
        QCOMPARE(RawDb(DB::databasePath()).userVersion(), 2);
    }

    void restampNeverCreatesTables() {
        QDir().mkpath(vaultDir());
        {
            RawDb raw(DB::databasePath());
            raw.exec(kUsersSql);
            // A file that SQLite has just made has version 0. With 1 this one counts as an
            // existing vault, so the missing table is not made up for and the read itself fails.
            raw.exec("PRAGMA user_version = 1");
        }
        try {
            awaitTask(DB::loadTiles());
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("no such table: tiles"));
        }
        // The connection stays usable after a failed statement.
        QVERIFY(awaitTask(DB::loadUser()).isEmpty());
        RawDb raw(DB::databasePath());
        // The stamp is changed even though a table is missing: opening does not check the schema.
        QCOMPARE(raw.userVersion(), 2);
        QCOMPARE(raw.value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tiles'").toLongLong(), 0);
    }

    void versionTwoFileIsUntouched() {
        awaitTask(DB::createUser(User{std::nullopt, "Ann", "pw"}));
        awaitTask(DB::createTile(makeTile("a")));
        DB::shutdown();
        // Read after the shutdown, when no connection is open that could still change the file.
        const QByteArray before = bytesOf(DB::databasePath());
        QVERIFY(!before.isEmpty());
        QCOMPARE(awaitTask(DB::loadTiles()).size(), 1);
        QCOMPARE(awaitTask(DB::loadUser()).size(), 1);
        QCOMPARE(awaitTask(DB::getTilesLength()), 1);
        DB::shutdown();
        // SQLite raises a change counter in the file's header when a write commits, so even
        // storing the same version again would show here. Opening and reading must therefore write
        // nothing.
        QCOMPARE(bytesOf(DB::databasePath()), before);
    }

    void notADatabaseFailsUntilRepaired() {
        writeFile(DB::databasePath(), QByteArray("this is not a vault\n").repeated(300));
        // Twice, because a failed open must not leave a connection behind that the second call
        // would take for a working one.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                awaitTask(DB::loadTiles());
                QFAIL("no error");
            } catch (const DbError& e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("file is not a database"));
            }
        }
        QVERIFY_THROWS_EXCEPTION(DbError, awaitTask(DB::initDb()));
        QVERIFY(QFile::remove(DB::databasePath()));
        // No shutdown is needed in between: once the bad file is gone, the next operation starts a
        // new vault.
        QVERIFY(awaitTask(DB::loadTiles()).isEmpty());
        awaitTask(DB::createTile(makeTile("a")));
        QCOMPARE(awaitTask(DB::getTilesLength()), 1);
    }

    void damagedFileFailsWithEngineError() {
        // Names of 200 characters make the file large enough: 300 of them are 60000 bytes, well
        // over the 32768 checked below.
        for (int i = 0; i < 300; ++i)
            awaitTask(DB::createTile(makeTile(QString(200, QChar('a' + i % 26)), i)));
        DB::shutdown();
        QByteArray bytes = bytesOf(DB::databasePath());
        QVERIFY(bytes.size() > 8 * 4096);
        // The first 8192 bytes, which include SQLite's header, stay as they were. The file still
        // passes for a database, and the error comes from reading the pages behind them.
        for (qsizetype i = 4096 * 2; i < bytes.size(); ++i)
            bytes[i] = char(0xA5);
        writeFile(DB::databasePath(), bytes);
        QVERIFY_THROWS_EXCEPTION(DbError, awaitTask(DB::loadTiles()));
        // Still reachable: the file can be deleted and a new vault starts.
        awaitTask(DB::deleteDatabase());
        QVERIFY(awaitTask(DB::loadTiles()).isEmpty());
    }

    void unreadableRowFailsTheWholeRead_data() {
        // These columns accept such values: SQLite's column types are preferences, so 'five' stays
        // text and 1.5 stays a real in an INTEGER column, and a blob stays a blob in a TEXT one.
        // The changed columns have no NOT NULL either.
        QTest::addColumn<QString>("change");
        QTest::newRow("name null") << "UPDATE tiles SET name = NULL WHERE id = 2";
        QTest::newRow("indexNumber text") << "UPDATE tiles SET indexNumber = 'five' WHERE id = 2";
        QTest::newRow("iconCode real") << "UPDATE tiles SET iconCode = 1.5 WHERE id = 2";
        QTest::newRow("password blob") << "UPDATE tiles SET password = x'00ff' WHERE id = 2";
        QTest::newRow("notes null") << "UPDATE tiles SET notes = NULL WHERE id = 2";
    }
    void unreadableRowFailsTheWholeRead() {
        QFETCH(QString, change);
        for (int i = 0; i < 3; ++i)
            awaitTask(DB::createTile(makeTile(QString::number(i), i, "WORK")));
        // A second connection, gone at the end of the statement, changes the row while DB keeps
        // its own open. Id 2 is the tile named "1", the middle one of three, so readable rows lie
        // on both sides of it.
        RawDb(DB::databasePath()).exec(change);
        QVERIFY_THROWS_EXCEPTION(RecordError, awaitTask(DB::loadTiles()));
        // All three tiles are in this category, so the filter also meets the changed row.
        QVERIFY_THROWS_EXCEPTION(RecordError, awaitTask(DB::loadFilteredTiles("WORK")));
        // Other operations go on working.
        QCOMPARE(awaitTask(DB::getTilesLength()), 3);
    }

    void unreadableOwnerFailsLoadUser() {
        awaitTask(DB::createUser(User{std::nullopt, "Ann", "pw"}));
        // The column is NOT NULL, so a blob serves as the unreadable value here.
        RawDb(DB::databasePath()).exec("UPDATE users SET password = x'01'");
        QVERIFY_THROWS_EXCEPTION(RecordError, awaitTask(DB::loadUser()));
    }

    void deleteDatabaseStartsAnew() {
        awaitTask(DB::createUser(User{std::nullopt, "Ann", "pw"}));
        awaitTask(DB::createTile(makeTile("a")));
        awaitTask(DB::createTile(makeTile("b")));
        awaitTask(DB::deleteDatabase());
        // Deleting does not make the next vault; the file returns with the next operation that
        // needs it.
        QVERIFY(!QFileInfo::exists(DB::databasePath()));
        QCOMPARE(descriptorsOnVault(), 0);
        QVERIFY(awaitTask(DB::loadUser()).isEmpty());
        QVERIFY(awaitTask(DB::loadTiles()).isEmpty());
        awaitTask(DB::createTile(makeTile("c")));
        // Id 1 proves a new file. Had only the rows been deleted, AUTOINCREMENT would have gone on
        // with 3.
        QCOMPARE(awaitTask(DB::loadTiles()).first().id, std::optional<qint64>(1));
        QCOMPARE(RawDb(DB::databasePath()).userVersion(), 2);
        QCOMPARE(modeOf(DB::databasePath()), 0600);
    }

    // A reset leaves nothing of the old vault beside its folder's new file: no journal, log or
    // index that the engine could play into the next vault.
    void deleteDatabaseTakesItsSideFiles_data() {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("journal") << QStringLiteral("-journal");
        QTest::newRow("log") << QStringLiteral("-wal");
        QTest::newRow("index") << QStringLiteral("-shm");
    }

    void deleteDatabaseTakesItsSideFiles() {
        QFETCH(QString, suffix);
        awaitTask(DB::createUser(User{std::nullopt, "Ann", "pw"}));
        DB::shutdown();
        // Written after the shutdown, so DB has no connection open that could use or remove it
        // before the deletion.
        writeFile(DB::databasePath() + suffix, QByteArray("left by another program"));
        awaitTask(DB::deleteDatabase());
        // Listing the whole folder, hidden files included, shows that the vault and its side file
        // are both gone and that nothing else was left.
        QCOMPARE(QDir(QFileInfo(DB::databasePath()).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList());
        QVERIFY(awaitTask(DB::loadUser()).isEmpty());
    }

    void deleteDatabaseRemovesAFileThatIsNotADatabase() {
        writeFile(DB::databasePath(), QByteArray("this is not a vault\n").repeated(300));
        // The failed open comes first on purpose: deleting must work when the file could never be
        // opened as a database.
        QVERIFY_THROWS_EXCEPTION(DbError, awaitTask(DB::loadUser()));
        awaitTask(DB::deleteDatabase());
        QVERIFY(!QFileInfo::exists(DB::databasePath()));
        QVERIFY(awaitTask(DB::loadUser()).isEmpty());
    }

    void deleteDatabaseReportsFileSystemError() {
        // A path that cannot be removed as a file, even by the super-user: a non-empty directory.
        DB::shutdown();
        // mkpath makes a directory in the vault's own place, with another inside it. Removing it
        // as a file fails, and so would removing it as an empty folder.
        QDir().mkpath(DB::databasePath() + QStringLiteral("/inside"));
        QVERIFY_THROWS_EXCEPTION(DbError, awaitTask(DB::deleteDatabase()));
        QCOMPARE(descriptorsOnVault(), 0);
        QVERIFY(QDir(DB::databasePath()).removeRecursively());
        // The failed deletion must not block what follows: once the path is free, a new vault is
        // made there.
        QVERIFY(awaitTask(DB::loadUser()).isEmpty());
    }

    void oneSharedConnection() {
        awaitTask(DB::initDb());
        // Only descriptors on the vault's own path are counted, so a journal opened during a write
        // would not add to the number.
        QCOMPARE(descriptorsOnVault(), 1);
        for (int i = 0; i < 20; ++i) {
            awaitTask(DB::createTile(makeTile(QString::number(i), i)));
            awaitTask(DB::loadTiles());
        }
        // A second initDb returns the same path and uses the connection already open; the count
        // after it stays at one.
        QCOMPARE(awaitTask(DB::initDb()), DB::databasePath());
        QCOMPARE(descriptorsOnVault(), 1);
        DB::shutdown();
        QCOMPARE(descriptorsOnVault(), 0);
    }
};

TESSELY_TEST_MAIN(TestDbFile)
#include "tst_db_file.moc"
