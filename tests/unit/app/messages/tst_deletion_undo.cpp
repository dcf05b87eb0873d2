#include "Await.h"
#include "FakeServices.h"
#include "RawDb.h"
#include "TestEnv.h"
#include "app/lock/LockState.h"
#include "app/messages/DeletionUndo.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "models/vault/DB.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QTest>

#include <functional>

using UndoStep = std::function<void()>;
Q_DECLARE_METATYPE(UndoStep)

// Taking a deletion back: the rows return exactly as stored (every column, its type and bytes),
// with only the marks `selected` and `editing` cleared, and no other row changes.
class DeletionUndoTest : public QObject {
    Q_OBJECT

    FakeServices m_fakes;

public:
    using Rows = QMap<qint64, QString>;
    using Step = UndoStep;

private:
    // Every row of the vault, each value with its type and bytes, by id.
    static Rows dump() {
        QStringList columns;
        for (const char* c : {"category", "indexNumber", "iconCode", "name", "username", "password", "notes",
                              "favorite", "selected", "editing"})
            columns << QStringLiteral("typeof(%1) || ':' || quote(CAST(%1 AS BLOB))").arg(QLatin1String(c));
        RawDb db(DB::databasePath());
        Rows rows;
        for (const QVariantList& row : db.rows(
                 QStringLiteral("SELECT id, %1 FROM tiles").arg(columns.join(QStringLiteral(" || '|' || ")))))
            rows.insert(row.at(0).toLongLong(), row.at(1).toString());
        return rows;
    }
    static void exec(const QString& sql) { RawDb(DB::databasePath()).exec(sql); }
    // The row as it comes back: both marks 0.
    static QString unmarked(QString row) {
        QStringList parts = row.split(QLatin1Char('|'));
        parts[8] = QStringLiteral("integer:X'30'");
        parts[9] = QStringLiteral("integer:X'30'");
        return parts.join(QLatin1Char('|'));
    }

    // Five tiles, ids 1-5, with values of every storage class a file from elsewhere may hold.
    static void seed() {
        awaitTask(DB::initDb());
        exec(QStringLiteral("INSERT INTO tiles VALUES "
                            "(1, 'MAIL', 0, 58513, 'Alpha', 'a@example.org', 'pa', 'n', 0, 0, 0),"
                            "(2, NULL, 1, 58514, 'Beta 🔑', 42, 'p\u0301b', X'00FF10', 1, 1, 1),"
                            "(3, '', 2.5, NULL, 'Gamma', '', '007700', '', 0, 1, 0),"
                            "(4, 'BANK', '3', 58515, 'Delta', 'd', 'pd', 'line1\nline2', 1, 0, 0),"
                            "(5, 'BANK', 4, 58516, 'Epsilon', 'e', 'pe', NULL, 0, 0, 0)"));
    }

    static void waitForRestore() {
        // UNDO writes on the worker; a no-op job issued after it completes when it has.
        awaitTask(DB::getTilesLength());
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        TestEnv::freshStart();
        m_fakes.install();
        Messenger::instance()->clear();
        Messenger::instance()->setActionDurationMs(600000);
        LockState::instance()->reset();
        Navigator::instance()->clear();
        Navigator::instance()->setRoot(Screens::Home);
        ProgressLog::setSink([](const QString&) {});
    }
    void cleanup() {
        DeletionUndo::instance()->forget();
        Messenger::instance()->clear();
        LockState::instance()->reset();
    }

    void undo_data() {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<Step>("between");
        QTest::addColumn<QString>("message");
        // The ids that UNDO brings back.
        QTest::addColumn<QList<qint64>>("back");
        const Step nothing = [] {};
        QTest::newRow("one (marked, editing)") << "id:2" << nothing << "Tile deleted." << QList<qint64>{2};
        QTest::newRow("one plain") << "id:5" << nothing << "Tile deleted." << QList<qint64>{5};
        QTest::newRow("several selected")
            << "selected" << nothing << "2 tiles deleted." << QList<qint64>{2, 3};
        QTest::newRow("all") << "all" << nothing << "All tiles deleted." << QList<qint64>{1, 2, 3, 4, 5};
        // The rows left were renumbered meanwhile; they keep their new numbers.
        QTest::newRow("after a reorder") << "selected" << Step([] {
            awaitTask(DB::storeOrder({5, 4, 1}));
        }) << "2 tiles deleted." << QList<qint64>{2, 3};
        QTest::newRow("after the snack bar") << "selected" << Step([] { Messenger::instance()->dismiss(); })
                                             << "2 tiles deleted." << QList<qint64>{};
        QTest::newRow("lock while shown") << "all" << Step([] {
            // A lock waits for database work under way to end.
            LockState::instance()->lock();
            QTRY_VERIFY(LockState::instance()->isLocked());
        }) << "All tiles deleted." << QList<qint64>{};
        // Only the newest deletion can be taken back.
        QTest::newRow("another deletion replaces it")
            << "id:2" << Step([] { DeletionUndo::instance()->offer(awaitTask(DB::takeTileWithID(1))); })
            << "Tile deleted." << QList<qint64>{1};
    }
    void undo() {
        QFETCH(QString, deletion);
        QFETCH(Step, between);
        QFETCH(QString, message);
        QFETCH(QList<qint64>, back);
        seed();
        const Rows before = dump();

        RemovedTiles::Ptr removed;
        if (deletion == QLatin1String("selected"))
            removed = awaitTask(DB::takeSelectedTiles());
        else if (deletion == QLatin1String("all"))
            removed = awaitTask(DB::takeAllTiles());
        else
            removed = awaitTask(DB::takeTileWithID(deletion.mid(3).toLongLong()));
        const RemovedTiles::Ptr watched = removed;
        const qsizetype count = removed->size();
        QVERIFY(count > 0);
        DeletionUndo::instance()->offer(std::move(removed));
        QCOMPARE(Messenger::instance()->current(), message);
        QCOMPARE(Messenger::instance()->actionText(), QStringLiteral("UNDO"));
        QVERIFY(DeletionUndo::instance()->pending());
        QCOMPARE(qsizetype(before.size() - dump().size()), count);

        between();
        const Rows beforeUndo = dump();
        Messenger::instance()->triggerAction();
        waitForRestore();

        // Every row brought back is as it was stored, byte for byte, with its marks cleared; every
        // other row is as it was just before UNDO.
        Rows expected = beforeUndo;
        for (qint64 id : back)
            expected.insert(id, unmarked(before.value(id)));
        QCOMPARE(dump(), expected);
        QVERIFY(!DeletionUndo::instance()->pending());
        QCOMPARE(Messenger::instance()->actionText(), QString());
        // Restored or forgotten, the rows kept in memory are wiped.
        QTRY_VERIFY(watched->isEmpty());
    }

    // A write that fails restores nothing, says why and offers UNDO again, which then works.
    void failedWriteOffersAgain() {
        seed();
        const Rows before = dump();
        DeletionUndo::instance()->offer(awaitTask(DB::takeAllTiles()));
        // The fourth row written back fails: the first three must not stay.
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tiles WHEN NEW.id = 4 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        Messenger::instance()->triggerAction();
        QTRY_VERIFY(DeletionUndo::instance()->pending());
        QCOMPARE(dump(), Rows());
        QVERIFY(Messenger::instance()->current().startsWith(QStringLiteral("Could not restore the tiles: ")));
        QCOMPARE(Messenger::instance()->actionText(), QStringLiteral("UNDO"));

        exec(QStringLiteral("DROP TRIGGER refuse"));
        Messenger::instance()->triggerAction();
        QTRY_COMPARE(dump().size(), before.size());
        Rows expected;
        for (auto it = before.begin(); it != before.end(); ++it)
            expected.insert(it.key(), unmarked(it.value()));
        QCOMPARE(dump(), expected);
    }

    // A row whose id was taken meanwhile comes back under a new one, never over the other row.
    void takenIdGetsANewOne() {
        seed();
        const Rows before = dump();
        DeletionUndo::instance()->offer(awaitTask(DB::takeTileWithID(2)));
        exec(QStringLiteral("INSERT INTO tiles VALUES (2, 'X', 9, 1, 'Other', 'o', 'po', 'no', 0, 0, 0)"));
        const QString other = dump().value(2);
        Messenger::instance()->triggerAction();
        QTRY_VERIFY(!Messenger::instance()->current().isEmpty());
        const Rows after = dump();
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.value(2), other);
        const qint64 newId = after.lastKey();
        QVERIFY(newId > 5);
        QCOMPARE(after.value(newId), unmarked(before.value(2)));
        QCOMPARE(Messenger::instance()->current(),
                 QStringLiteral("Restored under new ids: the old ones were taken meanwhile."));
    }

    // The message's texts, and one that times out forgets its rows.
    void texts_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << false << "Tile deleted.";
        QTest::newRow("three") << 3 << false << "3 tiles deleted.";
        QTest::newRow("all") << 1 << true << "All tiles deleted.";
    }
    void texts() {
        QFETCH(int, count);
        QFETCH(bool, all);
        QFETCH(QString, text);
        QCOMPARE(DeletionUndo::deletedText(count, all), text);
    }

    // Wiping zeroes a value's bytes in place before they are let go.
    void zeroInPlace() {
        QByteArray bytes("hunter2-secret");
        bytes.detach();
        const char* data = bytes.constData();
        StoredValue::zero(bytes);
        QCOMPARE(bytes.constData(), data);
        QCOMPARE(bytes, QByteArray(14, '\0'));
    }
};

TESSELY_TEST_MAIN(DeletionUndoTest)
#include "tst_deletion_undo.moc"
