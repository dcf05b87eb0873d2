// How the database operations run: off the calling thread, in the order issued, resuming the caller
// on its own thread, with errors re-thrown at the await.
#include "Await.h"
#include "TestEnv.h"
#include "TileFactory.h"
#include "models/vault/DB.h"
#include "models/vault/DbError.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QtTest>

#include <stdexcept>
#include <vector>

namespace {

// Issues database operations as coroutine tasks and checks on which thread, and in which order,
// they take effect. recordThreads awaits three operations in turn and notes the current thread
// after each in a Resumed, which the test compares with its own thread once awaitTask is back.
// threadNames reads the process's threads from /proc, so that the worker can be counted by name.
// Other tests issue operations without awaiting them and tell the order from the ids, positions
// and counts that result. Those exact numbers rest on the fresh start that init makes before each
// test.
struct Resumed {
    QThread* afterFirst = nullptr;
    QThread* afterSecond = nullptr;
    QThread* afterError = nullptr;
    qint64 count = -1;
};

// The result goes through a pointer, so the caller's Resumed must outlive the task. Its fields
// start as null and -1, so a step that was never reached fails the caller's comparisons.
QCoro::Task<void> recordThreads(Resumed* out) {
    auto first = DB::createTile(makeTile("a"));
    co_await first;
    out->afterFirst = QThread::currentThread();
    auto second = DB::getTilesLength();
    out->count = co_await second;
    out->afterSecond = QThread::currentThread();
    try {
        // This one is meant to throw. If it didn't, afterError would stay null and the caller
        // would notice.
        auto failing = DB::returnEditingTile();
        co_await failing;
    } catch (const std::out_of_range&) {
        out->afterError = QThread::currentThread();
    }
}

// Names of this process's threads as the system sees them.
QStringList threadNames() {
    QStringList result;
    const auto tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // A thread may end between the listing and this open; its file is gone by then and it is
        // passed over.
        if (comm.open(QIODevice::ReadOnly))
            result.append(QString::fromUtf8(comm.readAll()).trimmed());
    }
    return result;
}

} // namespace

class TestDbAsync : public QObject {
    Q_OBJECT

private slots:
    void init() { TestEnv::freshStart(); }

    void resumesOnTheCallingThread() {
        Resumed resumed;
        awaitTask(recordThreads(&resumed));
        QThread* ui = QThread::currentThread();
        QCOMPARE(resumed.afterFirst, ui);
        QCOMPARE(resumed.afterSecond, ui);
        QCOMPARE(resumed.afterError, ui);
        QCOMPARE(resumed.count, 1);
    }

    void statementsRunOnTheWorkerThread() {
        // The worker is one named thread of its own that lives until shutdown. (Once Qt has let a
        // thread go, the system may list it for a moment longer: the checks for its absence wait.)
        QTRY_VERIFY(!threadNames().contains("DbWorker"));
        awaitTask(DB::createTile(makeTile("a")));
        QCOMPARE(threadNames().count("DbWorker"), 1);
        awaitTask(DB::loadTiles());
        // Still one after a second operation: the thread is kept, not started again for each call.
        QCOMPARE(threadNames().count("DbWorker"), 1);
        DB::shutdown();
        QTRY_VERIFY(!threadNames().contains("DbWorker"));
    }

    void unawaitedOperationsRunInOrder() {
        std::vector<QCoro::Task<void>> pending;
        for (int i = 0; i < 60; ++i)
            pending.push_back(DB::createTile(makeTile(QString::number(i), 59 - i)));
        // Issued between the creates and the deletions, so it must say 60 although it is awaited
        // after both have run.
        auto countAfterCreates = DB::getTilesLength();
        pending.push_back(DB::deleteTilesWithID(1));
        pending.push_back(DB::deleteAccounts());
        pending.push_back(DB::createTile(makeTile("last", 0)));
        auto final = DB::loadTiles();

        // Awaited first although issued last: the order of the awaits has no influence. The
        // creates took ids 1 to 60, and AUTOINCREMENT never hands out a deleted row's id again, so
        // "last" gets 61.
        const QList<Tile> list = awaitTask(std::move(final));
        QCOMPARE(names(list), QStringList({"last"}));
        QCOMPARE(list.first().id, std::optional<qint64>(61));
        QCOMPARE(awaitTask(std::move(countAfterCreates)), 60);
        // Awaiting the rest brings out an error that any of them may hold.
        for (auto& task : pending)
            awaitTask(std::move(task));
    }

    void insertionOrderMatchesIssueOrder() {
        std::vector<QCoro::Task<void>> pending;
        for (int i = 0; i < 40; ++i)
            pending.push_back(DB::createTile(makeTile(QString::number(i), 0)));
        // Ids 40 down to 1. Position 0 then holds id 40, the tile named "39", and position 39
        // holds id 1, named "0".
        QList<qint64> reversed;
        for (qint64 id = 40; id >= 1; --id)
            reversed.append(id);
        pending.push_back(DB::storeOrder(reversed));
        const QList<Tile> list = awaitTask(DB::loadTiles());
        QCOMPARE(list.size(), 40);
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Ids follow the order the creates were issued in, and the order applies to all of them.
            QCOMPARE(list.at(i).name, QString::number(39 - i));
            QCOMPARE(*list.at(i).id, 40 - i);
            QCOMPARE(list.at(i).indexNumber, i);
        }
    }

    void shutdownRunsWhatWasIssued() {
        std::vector<QCoro::Task<void>> pending;
        for (int i = 0; i < 25; ++i)
            pending.push_back(DB::createTile(makeTile(QString::number(i), i)));
        DB::shutdown();
        // A second shutdown with nothing left to stop must be harmless.
        DB::shutdown();
        for (auto& task : pending)
            awaitTask(std::move(task));
        QCOMPARE(awaitTask(DB::getTilesLength()), 25);
    }

    void engineErrorReachesTheAwait() {
        awaitTask(DB::initDb());
        // Closes the connection, so that the next operation has to open the garbage put in the
        // file's place.
        DB::shutdown();
        QVERIFY(QFile::remove(DB::databasePath()));
        QFile garbage(DB::databasePath());
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();

        QString message;
        int code = 0;
        try {
            awaitTask(DB::createUser(User{std::nullopt, "Ann", "pw"}));
        } catch (const DbError& e) {
            message = QString::fromUtf8(e.what());
            code = e.code();
        }
        QCOMPARE(message, QStringLiteral("file is not a database"));
        QCOMPARE(code, 26); // SQLITE_NOTADB

        // The failed open must leave nothing behind: with the garbage gone, the same call makes a
        // new vault.
        QVERIFY(QFile::remove(DB::databasePath()));
        awaitTask(DB::createUser(User{std::nullopt, "Ann", "pw"}));
        QCOMPARE(awaitTask(DB::loadUser()).size(), 1);
    }

    void errorDoesNotStopLaterOperations() {
        auto failing = DB::returnEditingTile();
        auto create = DB::createTile(makeTile("a"));
        auto count = DB::getTilesLength();
        // All three were issued before this await, so the later two were already queued behind the
        // failing one.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, awaitTask(std::move(failing)));
        awaitTask(std::move(create));
        QCOMPARE(awaitTask(std::move(count)), 1);
    }

    void followsTheCurrentDirectory() {
        awaitTask(DB::createTile(makeTile("a")));
        const QString first = DB::databasePath();
        QTemporaryDir other;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(other.path());
        // The path is relative to the current directory. Closing the connection makes the next
        // operation open it anew, below the other folder.
        DB::shutdown();
        QVERIFY(awaitTask(DB::loadTiles()).isEmpty());
        QVERIFY(QFileInfo::exists(other.path() + "/databases/database.db"));
        DB::shutdown();
        QDir::setCurrent(previous);
        QCOMPARE(DB::databasePath(), first);
        QCOMPARE(awaitTask(DB::getTilesLength()), 1);
    }
};

TESSELY_TEST_MAIN(TestDbAsync)
#include "tst_db_async.moc"
