// The full list's order on its own: the drop, the live moves of a held card, which loads may
// show, and storing the order.
#include "Await.h"
#include "TestEnv.h"
#include "screens/home/CardOrder.h"
#include "screens/home/tst_home_support.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace HomeTest;

namespace {

// Tiles A, B, C … with ids 1, 2, 3 … in that order.
QList<Tile> lettered(int n) {
    QList<Tile> tiles;
    for (int i = 0; i < n; ++i) {
        Tile tile = makeTile(QString(QChar('A' + i)));
        tile.id = i + 1;
        tile.indexNumber = 10 * (i + 1);
        tiles << tile;
    }
    return tiles;
}

void show(CardOrder& order, const QList<Tile>& tiles) {
    order.showLoaded(tiles, order.generation());
}

} // namespace

class TestCardOrder : public QObject {
    Q_OBJECT

private slots:
    void drop_data() { addDropRows(); }
    void drop() {
        QFETCH(int, oldIndex);
        QFETCH(int, newIndex);
        QFETCH(QStringList, expected);
        CardOrder order;
        show(order, lettered(4));
        const auto positions = order.drop(oldIndex, newIndex);
        QVERIFY(positions.has_value());
        QCOMPARE(names(*order.cards()), expected);
        // Every tile's new position, by id, and the cards carry it already.
        for (int i = 0; i < expected.size(); ++i) {
            const Tile& tile = order.cards()->tiles()[i];
            QCOMPARE(positions->value(*tile.id, -1), i);
            QCOMPARE(tile.indexNumber, i);
        }
    }

    void dropOfNothingPutsTheListBack_data() {
        QTest::addColumn<int>("oldIndex");
        QTest::newRow("before the list") << -1;
        QTest::newRow("after the list") << 4;
    }
    void dropOfNothingPutsTheListBack() {
        QFETCH(int, oldIndex);
        CardOrder order;
        show(order, lettered(4));
        order.beginDrag();
        order.dragMove(0, 2);
        QCOMPARE(names(*order.cards()), (QStringList{"B", "C", "A", "D"}));
        QVERIFY(!order.drop(oldIndex, 1).has_value());
        QCOMPARE(names(*order.cards()), (QStringList{"A", "B", "C", "D"}));
        QVERIFY(!order.dragging());
    }

    void heldCardMovesLiveAndTheDropMovesNoRow() {
        CardOrder order;
        show(order, lettered(4));
        QSignalSpy dragging(&order, &CardOrder::draggingChanged);
        order.beginDrag();
        QVERIFY(order.dragging());
        order.dragMove(0, 1);
        order.dragMove(1, 2);
        QCOMPARE(names(*order.cards()), (QStringList{"B", "C", "A", "D"}));
        QSignalSpy moved(order.cards(), &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(order.cards(), &QAbstractItemModel::modelReset);
        QVERIFY(order.drop(0, 3).has_value()); // the gap counted over the list before the lift
        QCOMPARE(names(*order.cards()), (QStringList{"B", "C", "A", "D"}));
        QCOMPARE(moved.size(), 0);
        QCOMPARE(reset.size(), 0);
        QVERIFY(!order.dragging());
        QCOMPARE(dragging.size(), 2); // lifted, dropped
    }

    // A load shows unless the order changed here after it started, or a card is held.
    void whichLoadsShow_data() {
        QTest::addColumn<QString>("between"); // what happens between the start and the arrival
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("a drop") << "drop" << false;
        QTest::newRow("a card held") << "hold" << false;
        QTest::newRow("a card lifted and dropped back") << "hold,drop" << false;
    }
    void whichLoadsShow() {
        QFETCH(QString, between);
        QFETCH(bool, shown);
        CardOrder order;
        show(order, lettered(3));
        const quint64 started = order.generation();
        for (const QString& step : between.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("hold"))
                order.beginDrag();
            else
                order.drop(0, 0);
        }
        const QStringList before = names(*order.cards());
        QList<Tile> loaded = lettered(3);
        loaded.move(2, 0); // C A B
        order.showLoaded(loaded, started);
        const QStringList expected = shown ? QStringList{"C", "A", "B"} : before;
        QCOMPARE(names(*order.cards()), expected);
    }

    void storesTheOrderShown() {
        TestEnv::freshStart();
        seed({"A", "B", "C"}, {}, {7, 3, 40}); // stored out of order, with gaps
        CardOrder order;
        show(order, stored());
        QCOMPARE(names(*order.cards()), (QStringList{"B", "A", "C"}));
        order.drop(2, 0); // C B A
        auto storing = order.store();
        order.drop(0, 3); // B A C: shown, but not what the first store took
        awaitTask(std::move(storing));
        QCOMPARE(names(stored()), (QStringList{"C", "B", "A"}));
        QCOMPARE(indexNumbers(stored()), (QList<qint64>{0, 1, 2}));
        awaitTask(order.store());
        QCOMPARE(names(stored()), (QStringList{"B", "A", "C"}));
    }
};

TESSELY_TEST_MAIN(TestCardOrder)
#include "tst_card_order.moc"
