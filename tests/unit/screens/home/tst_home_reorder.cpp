#include "Await.h"
#include "FakeServices.h"
#include "TestEnv.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "screens/home/tst_home_support.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace HomeTest;

// Drag reordering of the full list: the order shows at once and is stored as 0..n-1.
class TestHomeReorder : public QObject {
    Q_OBJECT

    FakeServices m_fakes;

    static QList<qint64> zeroTo(int n) {
        QList<qint64> result;
        for (int i = 0; i < n; ++i)
            result << i;
        return result;
    }

    // Every order the card list showed, recorded after each change of its rows.
    static void recordOrders(TileListModel* model, QList<QStringList>* orders) {
        const auto record = [model, orders] { orders->append(names(*model)); };
        QObject::connect(model, &QAbstractItemModel::rowsMoved, model, record);
        QObject::connect(model, &QAbstractItemModel::modelReset, model, record);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model, record);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, record);
    }

private slots:
    void init() { HomeTest::startAtHome(m_fakes); }
    void cleanup() { HomeTest::leaveHome(); }

    void reorder_data() { addDropRows(); }
    void reorder() {
        QFETCH(int, oldIndex);
        QFETCH(int, newIndex);
        QFETCH(QStringList, expected);
        // Stored positions with gaps and out of insertion order: the first drop renumbers them all.
        seed({"B", "A", "D", "C"}, {}, {7, 3, 40, 12});
        HomeState state;
        state.initState();
        settle();
        QCOMPARE(names(*state.cardList()), (QStringList{"A", "B", "C", "D"}));

        state.reorderCardList(oldIndex, newIndex);
        QCOMPARE(names(*state.cardList()), expected); // shown at once
        settle();
        const QList<Tile> tiles = stored();
        QCOMPARE(names(tiles), expected);
        QCOMPARE(indexNumbers(tiles), zeroTo(4));
        QCOMPARE(names(*state.cardList()), expected);
        for (const Tile& tile : tiles)
            QVERIFY(!tile.editing);
    }

    void heldCardMovesLiveThenDrops_data() {
        QTest::addColumn<QList<int>>("hops"); // rows the held card passes, one DropArea after another
        QTest::addColumn<int>("gap");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("A down two") << QList<int>{1, 2} << 3 << QStringList{"B", "C", "A", "D"};
        QTest::newRow("A to the end") << QList<int>{1, 2, 3} << 4 << QStringList{"B", "C", "D", "A"};
        QTest::newRow("A out and back") << QList<int>{1, 0} << 0 << QStringList{"A", "B", "C", "D"};
    }
    void heldCardMovesLiveThenDrops() {
        QFETCH(QList<int>, hops);
        QFETCH(int, gap);
        QFETCH(QStringList, expected);
        seed({"A", "B", "C", "D"});
        HomeState state;
        state.initState();
        settle();
        state.order()->beginDrag();
        int at = 0;
        for (int hop : hops) {
            state.order()->dragMove(at, hop);
            at = hop;
        }
        QCOMPARE(names(*state.cardList()), expected); // live
        QSignalSpy moved(state.cardList(), &QAbstractItemModel::rowsMoved);
        state.reorderCardList(0, gap);
        QCOMPARE(moved.size(), 0); // the held card already stands there
        QCOMPARE(names(*state.cardList()), expected);
        settle();
        QCOMPARE(names(stored()), expected);
        QCOMPARE(indexNumbers(stored()), zeroTo(4));
    }

    void overlappingDropsStoreTheLastOrderShown() {
        seed({"A", "B", "C", "D", "E"});
        HomeState state;
        state.initState();
        settle();
        QList<QStringList> orders;
        recordOrders(state.cardList(), &orders);
        state.reorderCardList(0, 5); // B C D E A
        state.reorderCardList(0, 2); // C B D E A
        state.reorderCardList(4, 0); // A C B D E
        const QStringList last{"A", "C", "B", "D", "E"};
        QCOMPARE(names(*state.cardList()), last);
        // A reload started before a drop arrives after it: it must not show an older order.
        Async::fireAndForget(state.refresh());
        state.reorderCardList(1, 0); // C A B D E
        settle();
        const QStringList final{"C", "A", "B", "D", "E"};
        QCOMPARE(names(stored()), final);
        QCOMPARE(indexNumbers(stored()), zeroTo(5));
        QCOMPARE(names(*state.cardList()), final);
        QCOMPARE(orders.last(), final);
        QCOMPARE(orders.size(), 4); // one change per drop, no flicker back to an older order
    }

    void marksSurviveConcurrentRenumbering() {
        seed({"A", "B", "C", "D"});
        HomeState state;
        state.initState();
        settle();
        // Each starts its write without waiting for the previous one.
        state.reorderCardList(0, 4);            // B C D A, renumbering under way
        state.tapFavorite(state.cardList(), 3); // A
        state.drawerDelete();
        state.tapCheckBox(state.cardList(), 0); // B
        state.reorderCardList(1, 0);            // C B D A
        state.tapFavorite(state.cardList(), 2); // D
        settle();
        const QList<Tile> tiles = stored();
        QCOMPARE(names(tiles), (QStringList{"C", "B", "D", "A"}));
        QCOMPARE(indexNumbers(tiles), zeroTo(4));
        QVERIFY(storedByName("A").favorite);
        QVERIFY(storedByName("D").favorite);
        QVERIFY(!storedByName("C").favorite);
        QVERIFY(storedByName("B").selected);
        QVERIFY(state.deleteMode());
        QCOMPARE(names(*state.cardList()), names(tiles));
    }

    void storeOrderAndUpdateStartedTogether() {
        seed({"A", "B", "C"});
        QList<Tile> tiles = stored();
        Tile b = tiles[1];
        b.favorite = true;
        b.selected = true;
        b.indexNumber = 0; // B goes first in the new order as well
        auto storing = DB::storeOrder({*tiles[1].id, *tiles[2].id, *tiles[0].id});
        auto updating = DB::updateTiles(b);
        awaitTask(std::move(storing));
        awaitTask(std::move(updating));
        tiles = stored();
        QCOMPARE(names(tiles), (QStringList{"B", "C", "A"}));
        QCOMPARE(indexNumbers(tiles), zeroTo(3));
        QVERIFY(tiles[0].favorite);
        QVERIFY(tiles[0].selected);
        QCOMPARE(tiles[2].password, QStringLiteral("secret-A"));
    }

    void filteredListFollowsTheNewPositions() {
        seed({"A", "B", "C"}, {"MAIL", "BANK", "MAIL"});
        HomeState state;
        state.initState();
        settle();
        state.chooseCategory(QStringLiteral("MAIL"));
        settle();
        state.turnOffFilter();
        state.reorderCardList(2, 0); // C A B
        // A favorite tapped from a copy loaded before the drop keeps the new position.
        state.tapFavorite(state.filteredTiles(), rowOf(*state.filteredTiles(), QStringLiteral("C")));
        settle();
        QCOMPARE(names(stored()), (QStringList{"C", "A", "B"}));
        QVERIFY(storedByName("C").favorite);
    }
};

TESSELY_TEST_MAIN(TestHomeReorder)
#include "tst_home_reorder.moc"
