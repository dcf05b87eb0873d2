/*
 * Catches Home in the moment between its two loading steps and acts on it there. A handler on the
 * card list's countChanged runs one action from the data table while only the first cards are in,
 * and checks that nothing happens yet. The test then waits for the full list and checks the
 * outcome: a mode, filter or search asked for early has taken effect, while a drop or drag has
 * changed nothing stored. A second test loads two tiles and expects a single count change.
 */
#include "FakeServices.h"
#include "TestEnv.h"
#include "screens/home/tst_home_support.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace HomeTest;

// A vault larger than a screen opens in two steps: the first cards, then, after the frame that
// shows them, the whole list. Nothing that acts on the list acts on the first cards alone.
class TestHomeFirstCards : public QObject {
    Q_OBJECT

    FakeServices m_fakes;
    // Every third tile is MAIL, so the whole list holds 150 / 3 = 50 of them but the first 120
    // cards only 40. A filter built from the first cards alone would therefore show the wrong
    // count.
    static constexpr int kTiles = 150;
    // Must equal the number of cards Home shows in its first step, because the test compares that
    // step with exactly this many stored names.
    static constexpr int kFirstCards = 120;

private slots:
    void init() {
        HomeTest::startAtHome(m_fakes);
        QStringList names, categories;
        for (int i = 0; i < kTiles; ++i) {
            names << QStringLiteral("Tile %1").arg(i);
            categories << (i % 3 == 0 ? QStringLiteral("MAIL") : QStringLiteral("BANK"));
        }
        seed(names, categories);
    }
    void cleanup() { HomeTest::leaveHome(); }

    void actsOnTheWholeList_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("delete mode") << "delete";
        QTest::newRow("categories") << "categories";
        QTest::newRow("filter") << "filter";
        QTest::newRow("finder") << "find";
        QTest::newRow("drop") << "drop";
        QTest::newRow("held card") << "drag";
    }
    void actsOnTheWholeList() {
        QFETCH(QString, action);
        const QStringList all = names(stored());
        QQuickWindow window;
        window.resize(400, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem page(window.contentItem());
        auto* state = new HomeState(&page);

        // Runs the action the moment the first cards are shown, before any frame could follow.
        bool acted = false;
        QStringList firstShown;
        // The slot runs inside the signal's emission, so the action lands before initState can go
        // on. A failed check in here returns from the lambda only; the test function carries on
        // with the failure recorded.
        connect(state->cardList(), &TileListModel::countChanged, state, [&] {
            if (acted || state->order()->complete())
                return;
            // Set before the action, so that a count change caused by the action itself cannot run
            // it a second time.
            acted = true;
            firstShown = names(*state->cardList());
            if (action == QLatin1String("delete")) {
                state->drawerDelete();
                QVERIFY(!state->deleteMode());
            } else if (action == QLatin1String("categories")) {
                state->drawerCategories();
                QVERIFY(!state->showCategories());
            } else if (action == QLatin1String("filter")) {
                state->chooseCategory(QStringLiteral("MAIL"));
                QVERIFY(!state->filterOn());
            } else if (action == QLatin1String("find")) {
                state->startFind(QStringLiteral("Tile 145"));
                QCOMPARE(state->finder()->query(), QStringLiteral("Tile 145")); // kept as typed
                // The query is accepted at once, but no result is given until the whole list can
                // be searched.
                QCOMPARE(state->finder()->count(), 0);
            } else if (action == QLatin1String("drop")) {
                state->reorderCardList(0, 3);
            } else {
                state->order()->beginDrag();
                state->order()->dragMove(0, 1);
                QVERIFY(!state->order()->dragging());
            }
            QCOMPARE(names(*state->cardList()), firstShown); // nothing moved
        });
        state->initState();
        // Spins the event loop until the second step has brought in the remaining 30 tiles.
        QTRY_COMPARE(state->cardList()->count(), kTiles);
        settle();
        QVERIFY(acted);
        QCOMPARE(firstShown, all.mid(0, kFirstCards));
        QVERIFY(state->order()->complete());
        // The screen ends up showing what a single load shows.
        QCOMPARE(names(*state->cardList()), all);
        QCOMPARE(state->tilesLength(), kTiles);

        if (action == QLatin1String("delete")) {
            QVERIFY(state->deleteMode());
        } else if (action == QLatin1String("categories")) {
            QVERIFY(state->showCategories());
            QCOMPARE(state->categoryList(), (QStringList{"BANK", "MAIL"}));
        } else if (action == QLatin1String("filter")) {
            QVERIFY(state->filterOn());
            QCOMPARE(state->filteredTiles()->count(), kTiles / 3);
        } else if (action == QLatin1String("find")) {
            // Tile 145 is beyond the first cards.
            QCOMPARE(state->finder()->count(), 1);
        } else {
            // The refused drop stored nothing.
            QCOMPARE(names(stored()), all);
        }
        // Deleted by hand while the locals captured by reference still exist. Left to its parent
        // page, which was declared earlier, the state would outlive them.
        delete state;
    }

    void aSmallVaultLoadsInOneStep() {
        // init has already seeded 150 tiles, so the test starts over to get a vault of just two.
        HomeTest::startAtHome(m_fakes);
        seed({"A", "B"});
        HomeState state;
        QList<int> counts;
        connect(state.cardList(), &TileListModel::countChanged, &state,
                [&] { counts << state.cardList()->count(); });
        state.initState();
        settle();
        // One emission, already at the final count: a partial step would have added another entry.
        QCOMPARE(counts, QList<int>{2});
        QVERIFY(state.order()->complete());
    }
};

QTEST_MAIN(TestHomeFirstCards)
#include "tst_home_first_cards.moc"
