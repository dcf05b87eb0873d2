/*
 * Loads generated tiles into a TileListModel, changes them by a second load, a row move or a
 * renumbering, and checks both the resulting rows and the signals a view would receive. Tiles are
 * built from their id alone, so two lists made separately from the same ids compare equal and any
 * difference comes from the model. No database or window is involved. Where rows move, Qt's model
 * tester watches the model and turns inconsistent row signals into test failures.
 */
#include "TestEnv.h"
#include "screens/home/TileListModel.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The card list model: reloads become row operations where that is cheap, a reset otherwise, and
// nothing secret ever leaves it.
class TestHomeModel : public QObject {
    Q_OBJECT

    static Tile tile(qint64 id, bool favorite = false) {
        // Each text carries the id, so mixed-up records show in a comparison. The password and the
        // notes also contain "secret" and "private", the words rolesNeverExposePasswordOrNotes
        // searches for; no other field may contain them.
        Tile t;
        t.id = id;
        t.category = QStringLiteral("MAIL");
        t.indexNumber = id;
        t.iconCode = 58513;
        t.name = QStringLiteral("Tile %1").arg(id);
        t.username = QStringLiteral("user%1").arg(id);
        t.password = QStringLiteral("pw-%1-secret").arg(id);
        t.notes = QStringLiteral("notes-%1-private").arg(id);
        t.favorite = favorite;
        return t;
    }
    static QList<Tile> tiles(const QList<qint64>& ids) {
        QList<Tile> result;
        for (qint64 id : ids)
            result << tile(id);
        return result;
    }
    // Both ends are included: range(1, 5) is 1, 2, 3, 4, 5. A start above the end gives an empty
    // list.
    static QList<qint64> range(qint64 from, qint64 to) {
        QList<qint64> result;
        for (qint64 i = from; i <= to; ++i)
            result << i;
        return result;
    }

private slots:
    // The last three columns are the expected numbers of signals, not of rows. They are compared
    // only where no reset is expected.
    void reloadBecomesRowOperations_data() {
        QTest::addColumn<QList<qint64>>("before");
        QTest::addColumn<QList<qint64>>("after");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("inserts");
        QTest::addColumn<int>("removes");

        QTest::newRow("same order") << range(1, 5) << range(1, 5) << false << 0 << 0 << 0;
        QTest::newRow("appended") << range(1, 5) << range(1, 6) << false << 0 << 1 << 0;
        // Neighbouring new rows go in as one insert.
        QTest::newRow("two appended") << range(1, 5) << range(1, 7) << false << 0 << 1 << 0;
        QTest::newRow("one removed") << range(1, 5) << QList<qint64>{1, 2, 4, 5} << false << 0 << 0 << 1;
        // Ids 1 and 4 are not adjacent, so each needs its own removal.
        QTest::newRow("two apart removed")
            << range(1, 6) << QList<qint64>{2, 3, 5, 6} << false << 0 << 0 << 2;
        // One move of id 1, not four moves of the others.
        QTest::newRow("first moved last")
            << range(1, 5) << QList<qint64>{2, 3, 4, 5, 1} << false << 1 << 0 << 0;
        QTest::newRow("last moved first")
            << range(1, 5) << QList<qint64>{5, 1, 2, 3, 4} << false << 1 << 0 << 0;
        QTest::newRow("middle moved up")
            << range(1, 5) << QList<qint64>{1, 4, 2, 3, 5} << false << 1 << 0 << 0;
        QTest::newRow("neighbours swapped")
            << range(1, 5) << QList<qint64>{1, 3, 2, 4, 5} << false << 1 << 0 << 0;
        QTest::newRow("two swaps") << range(1, 6) << QList<qint64>{2, 1, 3, 4, 6, 5} << false << 2 << 0 << 0;
        // Id 9 standing where id 2 was is a different tile, so it counts as a removal and an
        // insertion, not as changed content.
        QTest::newRow("removed and inserted")
            << range(1, 4) << QList<qint64>{1, 9, 3, 4} << false << 0 << 1 << 1;
        // The tile at row 10, id 11, goes to row 4000. Length or distance alone must not lead to a
        // reset when a single move is enough.
        QTest::newRow("long list, one moved") << range(1, 5000) << [] {
            QList<qint64> ids = range(1, 5000);
            ids.move(10, 4000);
            return ids;
        }() << false << 1 << 0 << 0;
        // Reversing 300 rows one at a time would take 299 moves, so here a reset is expected
        // instead.
        QList<qint64> reversed = range(1, 300);
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("reversed") << range(1, 300) << reversed << true << 0 << 0 << 0;
        // Filling an empty list or emptying a full one is a reset too, although a single insert or
        // removal could express it.
        QTest::newRow("from empty") << QList<qint64>{} << range(1, 3) << true << 0 << 0 << 0;
        QTest::newRow("to empty") << range(1, 3) << QList<qint64>{} << true << 0 << 0 << 0;
    }
    void reloadBecomesRowOperations() {
        QFETCH(QList<qint64>, before);
        QFETCH(QList<qint64>, after);
        QFETCH(bool, reset);
        QFETCH(int, moves);
        QFETCH(int, inserts);
        QFETCH(int, removes);

        TileListModel model;
        // The first load happens before any spy exists, so only the reload below is counted.
        model.setTiles(tiles(before));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy counts(&model, &TileListModel::countChanged);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.setTiles(tiles(after));

        QCOMPARE(model.ids(), after);
        QCOMPARE(model.tiles(), tiles(after));
        QCOMPARE(resets.size(), reset ? 1 : 0);
        if (!reset) {
            QCOMPARE(moved.size(), moves);
            QCOMPARE(inserted.size(), inserts);
            QCOMPARE(removed.size(), removes);
        }
        // Announced once per reload and only if the final count differs: 5 to 7 tiles gives one
        // signal, and replacing one tile out of 4 gives none, although the reload both removes and
        // inserts.
        QCOMPARE(counts.size(), before.size() == after.size() ? 0 : 1);
        // Every tile kept its content: row operations alone carry the change. A wrong move that a
        // content change then repairs would show here; only the position numbers may change.
        for (const QList<QVariant>& emission : changed) {
            // The third argument of dataChanged holds the changed roles. An empty list would mean
            // that any role may have changed, so it fails here as well.
            const auto roles = emission.at(2).value<QList<int>>();
            QCOMPARE(roles, QList<int>{TileListModel::IndexRole});
        }
        // The index role follows the current row, not the tile's stored indexNumber, so every
        // shifted row must report its new place.
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.data(model.index(row), TileListModel::IndexRole).toInt(), row);
    }

    void changedRecordIsOneDataChange() {
        TileListModel model;
        model.setTiles(tiles(range(1, 100)));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QList<Tile> next = tiles(range(1, 100));
        // Row 41 holds id 42. The ids and their order are the same in both lists, so only this
        // record differs, and the signal must span that row alone, not the whole list.
        next[41].favorite = true;
        model.setTiles(next);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 41);
        QCOMPARE(changed[0][1].value<QModelIndex>().row(), 41);
        QCOMPARE(model.data(model.index(41), TileListModel::FavoriteRole).toBool(), true);
        QCOMPARE(model.data(model.index(40), TileListModel::FavoriteRole).toBool(), false);
    }

    // The target is the row where the tile ends up, not a gap between rows: from 0 to 2 turns 1,
    // 2, 3, 4 into 2, 3, 1, 4. With four rows the last valid target is 3, so a target of 4 leaves
    // the list as it was.
    void moveRowMovesLive_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("down") << 0 << 2 << QList<qint64>{2, 3, 1, 4};
        QTest::newRow("up") << 3 << 1 << QList<qint64>{1, 4, 2, 3};
        QTest::newRow("to last") << 0 << 3 << QList<qint64>{2, 3, 4, 1};
        QTest::newRow("in place") << 2 << 2 << QList<qint64>{1, 2, 3, 4};
        QTest::newRow("out of range") << 1 << 4 << QList<qint64>{1, 2, 3, 4};
    }
    void moveRowMovesLive() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<qint64>, expected);
        TileListModel model;
        model.setTiles(tiles(range(1, 4)));
        // Qt itself counts a downward move's destination one row further than the final row. The
        // tester reports a model that announces a move wrongly even if its ids come out right.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.moveRow(from, to);
        QCOMPARE(model.ids(), expected);
    }

    void rolesNeverExposePasswordOrNotes() {
        TileListModel model;
        model.setTiles(tiles(range(1, 3)));
        const QHash<int, QByteArray> roles = model.roleNames();
        for (const QByteArray& name : roles) {
            QVERIFY(!name.contains("password"));
            QVERIFY(!name.contains("notes"));
        }
        for (int row = 0; row < model.rowCount(); ++row) {
            // Starts at 0 to take in Qt's built-in roles such as DisplayRole, and runs a little
            // past the last role checked here, so a role that returns hidden text without having a
            // name is found too.
            for (int role = 0; role < TileListModel::IndexRole + 10; ++role) {
                const QString value = model.data(model.index(row), role).toString();
                QVERIFY2(!value.contains(QStringLiteral("secret")), qPrintable(value));
                QVERIFY2(!value.contains(QStringLiteral("private")), qPrintable(value));
            }
        }
        // The allowed roles must return real values; otherwise a model that answers nothing would
        // pass the loop above.
        QCOMPARE(model.data(model.index(1), TileListModel::IdRole).toLongLong(), 2);
        QCOMPARE(model.data(model.index(1), TileListModel::NameRole).toString(), QStringLiteral("Tile 2"));
        QCOMPARE(model.data(model.index(1), TileListModel::UsernameRole).toString(), QStringLiteral("user2"));
        QCOMPARE(model.data(model.index(1), TileListModel::CategoryRole).toString(), QStringLiteral("MAIL"));
        QCOMPARE(model.data(model.index(1), TileListModel::IconCodeRole).toLongLong(), 58513);
    }

    void numbering() {
        TileListModel model;
        model.setTiles(tiles({7, 3, 9}));
        model.numberByPosition();
        QCOMPARE(model.tileAt(0).indexNumber, 0);
        QCOMPARE(model.tileAt(2).indexNumber, 2);
        // The table pairs a tile id with its number, in any order. Tile 7 gets 1 and tile 9 gets
        // 5, while tile 3 keeps the 1 it had from its position, so two tiles may end up with the
        // same number.
        model.numberByTable({{9, 5}, {7, 1}});
        QCOMPARE(model.tileAt(0).indexNumber, 1);
        QCOMPARE(model.tileAt(1).indexNumber, 1); // id 3 not in the table: unchanged
        QCOMPARE(model.tileAt(2).indexNumber, 5);
        // A row beyond the end yields a default tile.
        QCOMPARE(model.tileAt(5), Tile());
    }
};

TESSELY_TEST_MAIN(TestHomeModel)
#include "tst_home_model.moc"
