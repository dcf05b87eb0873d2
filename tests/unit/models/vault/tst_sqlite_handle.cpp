// SqliteHandle: what every raw handle is set up with, failed opens, and the side files a reading
// handle takes away again (only those it made, never another writer's).
#include "TestEnv.h"
#include "models/vault/DbError.h"
#include "models/vault/SqliteHandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtTest>

#include <sqlite3.h>

namespace {

bool run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first value of the first row of `sql`, as an integer (-1 when there is none).
qint64 single(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A database with one table of one row, in rollback-journal or WAL mode.
bool makeDatabase(const QString& path, bool wal) {
    SqliteHandle handle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return handle.isOpen() && (!wal || run(handle.get(), "PRAGMA journal_mode=WAL")) &&
           run(handle.get(), "CREATE TABLE t (x); INSERT INTO t VALUES (1)");
}

} // namespace

class SqliteHandleTest : public QObject {
    Q_OBJECT

    QString m_dir;
    QString file() const { return QDir(m_dir).filePath(QStringLiteral("file.db")); }
    QStringList sideFilesThere() const {
        QStringList there;
        for (const QString& side : SqliteHandle::sideFilesOf(file()))
            if (QFileInfo::exists(side))
                there << QFileInfo(side).fileName();
        return there;
    }

private slots:
    void init() {
        m_dir = QDir::current().filePath(QStringLiteral("handle"));
        QDir(m_dir).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir));
    }

    void sideFilesAreTheJournalTheLogAndItsIndex() {
        QCOMPARE(SqliteHandle::sideFilesOf(QStringLiteral("/a/b.db")),
                 (QStringList{QStringLiteral("/a/b.db-journal"), QStringLiteral("/a/b.db-wal"),
                              QStringLiteral("/a/b.db-shm")}));
    }

    // Every handle reports extended codes and waits for locks; only a file from elsewhere has its
    // schema's functions turned off.
    void everyHandleIsSetUp_data() {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("own") << false;
        QTest::newRow("from elsewhere") << true;
    }

    void everyHandleIsSetUp() {
        QFETCH(bool, elsewhere);
        QVERIFY(makeDatabase(file(), false));
        SqliteHandle::setBusyTimeout(1234);
        const SqliteHandle handle(file(), SQLITE_OPEN_READONLY,
                                  elsewhere ? SqliteHandle::Origin::Elsewhere : SqliteHandle::Origin::Own);
        SqliteHandle::setBusyTimeout(SqliteHandle::defaultBusyTimeoutMs);
        QVERIFY(handle.isOpen());
        QCOMPARE(handle.errorCode(), 0);
        QCOMPARE(single(handle.get(), "PRAGMA trusted_schema"), elsewhere ? 0 : 1);
        QCOMPARE(single(handle.get(), "PRAGMA busy_timeout"), 1234);
        QCOMPARE(single(handle.get(), "SELECT x FROM t"), 1);
        // A refused write answers the extended code, not only its class.
        const SqliteHandle writer(file(), SQLITE_OPEN_READWRITE);
        QVERIFY(run(writer.get(), "CREATE TABLE u (x UNIQUE); INSERT INTO u VALUES (1)"));
        QCOMPARE(sqlite3_exec(writer.get(), "INSERT INTO u VALUES (1)", nullptr, nullptr, nullptr),
                 SQLITE_CONSTRAINT_UNIQUE);
    }

    void aFailedOpenSaysWhyAndThrowsOnlyWhenAsked() {
        const QString missing = QDir(m_dir).filePath(QStringLiteral("none/file.db"));
        SqliteHandle handle(missing, SQLITE_OPEN_READONLY);
        QVERIFY(!handle.isOpen());
        QCOMPARE(handle.get(), nullptr);
        QCOMPARE(handle.errorCode() & 0xff, SQLITE_CANTOPEN);
        QCOMPARE(QString::fromStdString(handle.error()), QStringLiteral("unable to open database file"));
        try {
            handle.fail();
            QFAIL("no exception");
        } catch (const DbError& e) {
            QCOMPARE(e.code(), handle.errorCode());
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("unable to open database file"));
        }
        QVERIFY(!QFileInfo::exists(missing));
    }

    void aMovedHandleClosesOnce() {
        QVERIFY(makeDatabase(file(), false));
        SqliteHandle first(file(), SQLITE_OPEN_READWRITE);
        sqlite3* const db = first.get();
        SqliteHandle second(std::move(first));
        QCOMPARE(first.get(), nullptr);
        QCOMPARE(second.get(), db);
        QCOMPARE(single(second.get(), "SELECT x FROM t"), 1);
        first = std::move(second);
        QCOMPARE(first.get(), db);
        first.close();
        QVERIFY(!first.isOpen());
    }

    // A reading handle takes away the side files that appeared while it was open, when they hold
    // nothing (or are the log's index), and leaves those that were there before or that another
    // writer filled.
    void readingLeavesOnlyWhatWasThere_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("before");  // the side file exists before the open
        QTest::addColumn<bool>("content"); // it holds bytes
        QTest::addColumn<bool>("stays");
        QTest::newRow("-journal made empty while open")
            << QStringLiteral("-journal") << false << false << false;
        QTest::newRow("-journal there before") << QStringLiteral("-journal") << true << true << true;
        QTest::newRow("-journal there before, empty") << QStringLiteral("-journal") << true << false << true;
        QTest::newRow("-wal made empty while open") << QStringLiteral("-wal") << false << false << false;
        QTest::newRow("-wal there before") << QStringLiteral("-wal") << true << true << true;
        QTest::newRow("-wal there before, empty") << QStringLiteral("-wal") << true << false << true;
        QTest::newRow("-shm made empty while open") << QStringLiteral("-shm") << false << false << false;
        QTest::newRow("-shm there before") << QStringLiteral("-shm") << true << true << true;
        QTest::newRow("-shm there before, empty") << QStringLiteral("-shm") << true << false << true;
        QTest::newRow("-journal filled by another writer")
            << QStringLiteral("-journal") << false << true << true;
        QTest::newRow("-wal filled by another writer") << QStringLiteral("-wal") << false << true << true;
        QTest::newRow("-shm made while open") << QStringLiteral("-shm") << false << true << false;
    }

    void readingLeavesOnlyWhatWasThere() {
        QFETCH(QString, suffix);
        QFETCH(bool, before);
        QFETCH(bool, content);
        QFETCH(bool, stays);
        QVERIFY(makeDatabase(file(), false));
        const QString side = file() + suffix;
        const QByteArray bytes = content ? QByteArray("written by someone") : QByteArray();
        if (before)
            QVERIFY(writeFile(side, bytes));
        {
            const SqliteHandle handle(file(), SQLITE_OPEN_READONLY, SqliteHandle::Origin::Elsewhere,
                                      SqliteHandle::SideFiles::RemoveCreated);
            QVERIFY(handle.isOpen());
            if (!before)
                QVERIFY(writeFile(side, bytes));
        }
        QCOMPARE(QFileInfo::exists(side), stays);
        if (stays) {
            QFile kept(side);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), bytes);
        }
    }

    // What the engine itself makes beside a WAL file opened read-only goes again; a handle that
    // keeps its side files leaves them.
    void theEnginesOwnSideFilesGo_data() {
        QTest::addColumn<bool>("remove");
        QTest::newRow("removing") << true;
        QTest::newRow("keeping") << false;
    }

    void theEnginesOwnSideFilesGo() {
        QFETCH(bool, remove);
        QVERIFY(makeDatabase(file(), true));
        QCOMPARE(sideFilesThere(), QStringList());
        {
            const SqliteHandle handle(file(), SQLITE_OPEN_READONLY, SqliteHandle::Origin::Elsewhere,
                                      remove ? SqliteHandle::SideFiles::RemoveCreated
                                             : SqliteHandle::SideFiles::Keep);
            QVERIFY(handle.isOpen());
            QCOMPARE(single(handle.get(), "SELECT x FROM t"), 1);
            QCOMPARE(sideFilesThere(),
                     (QStringList{QStringLiteral("file.db-wal"), QStringLiteral("file.db-shm")}));
        }
        QCOMPARE(sideFilesThere().isEmpty(), remove);
    }
};

TESSELY_TEST_MAIN(SqliteHandleTest)
#include "tst_sqlite_handle.moc"
