/*
 * Drives a HomeState over a seeded vault and checks what each way through delete mode does to the
 * stored tiles, their marks, the list models and the navigator. Each test seeds first and only
 * then calls initState and settle, so the state loads rows that already exist. Database work
 * started by a step is detached, so results are compared after another settle. The table test
 * takes the ways out one by one; the later tests cover fades, a filtered list, an emptied vault
 * and marks left from before.
 */
#include "FakeServices.h"
#include "TestEnv.h"
#include "app/Navigator.h"
#include "app/ProgressLog.h"
#include "tst_home_support.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace HomeTest;

// Delete mode: the marks live in the database; every way out of the mode clears them.
class TestHomeDelete : public QObject {
    Q_OBJECT

    FakeServices m_fakes;

    // Reads the marks from the database, not from a model, and keeps the order of loadTiles. The
    // rows compare ordered lists, so tapping A when B and C are marked must give A, B, C.
    static QStringList markedNames() {
        QStringList result;
        for (const Tile& tile : stored())
            if (tile.selected)
                result << tile.name;
        return result;
    }
    // Writes the mark straight to the database, past HomeState. The name must have been seeded:
    // for an unknown name storedByName returns a default Tile, and that would be handed to
    // updateTiles.
    static void mark(const QString& name) {
        Tile tile = storedByName(name);
        tile.selected = true;
        QCoro::waitFor(DB::updateTiles(tile));
    }

private slots:
    // Qt Test calls this before each data row as well, so a row never meets tiles, marks or
    // screens left by the row before it.
    void init() { HomeTest::startAtHome(m_fakes); }
    void cleanup() { HomeTest::leaveHome(); }

    void transitions_data() {
        // Steps run in order, and "tap:" and "check:" carry the name of the tile they act on. The
        // other columns hold what is expected after the last step.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("deleteMode");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("top");
        const QStringList all{"A", "B", "C", "D"};
        // B and C are marked in the database before Home starts.
        QTest::newRow("switched on: marks unchanged")
            << QStringList{"delete"} << true << all << QStringList{"B", "C"} << "Home";
        QTest::newRow("tap marks") << QStringList{"delete", "tap:A"} << true << all
                                   << QStringList{"A", "B", "C"} << "Home";
        QTest::newRow("tap unmarks") << QStringList{"delete", "tap:B"} << true << all << QStringList{"C"}
                                     << "Home";
        QTest::newRow("check box marks")
            << QStringList{"delete", "check:D"} << true << all << QStringList{"B", "C", "D"} << "Home";
        // B and C start marked and the tap adds A, so three tiles go and only D remains.
        QTest::newRow("confirm deletes marked") << QStringList{"delete", "tap:A", "confirm"} << false
                                                << QStringList{"D"} << QStringList{} << "Home";
        QTest::newRow("cancel clears")
            << QStringList{"delete", "cancel"} << false << all << QStringList{} << "Home";
        QTest::newRow("switched off clears")
            << QStringList{"delete", "delete"} << false << all << QStringList{} << "Home";
        QTest::newRow("drawer Add leaves")
            << QStringList{"delete", "add"} << false << all << QStringList{} << "Tiler";
        QTest::newRow("drawer Home leaves")
            << QStringList{"delete", "home"} << false << all << QStringList{} << "Home";
        QTest::newRow("drawer Categories leaves")
            << QStringList{"delete", "categories"} << false << all << QStringList{} << "Home";
        QTest::newRow("drawer Settings leaves")
            << QStringList{"delete", "settings"} << false << all << QStringList{} << "Settings";
        // The handler is called directly while four tiles are stored, so it has to end the mode by
        // itself whatever the body shows.
        QTest::newRow("banner Add leaves")
            << QStringList{"delete", "bannerAdd"} << false << all << QStringList{} << "Tiler";
        // The two taps take away both starting marks, so confirm has nothing to delete: all four
        // tiles stay, yet the mode still ends.
        QTest::newRow("confirm with none ticked")
            << QStringList{"delete", "tap:B", "tap:C", "confirm"} << false << all << QStringList{} << "Home";
    }
    void transitions() {
        QFETCH(QStringList, steps);
        QFETCH(bool, deleteMode);
        QFETCH(QStringList, remaining);
        QFETCH(QStringList, marked);
        QFETCH(QString, top);
        seed({"A", "B", "C", "D"}, {"MAIL", "MAIL", "BANK", ""});
        // The marks must be stored before initState, or the state would load tiles without them
        // and the rows that start from B and C would not hold.
        mark(QStringLiteral("B"));
        mark(QStringLiteral("C"));
        HomeState state;
        state.initState();
        settle();
        QVERIFY(!state.deleteMode()); // every start begins outside delete mode
        // Whole words are matched first, then prefixes; mid(4) and mid(6) cut off "tap:" and
        // "check:", so "check:D" acts on D. An unknown step fails the row, so a typing error
        // cannot pass unnoticed.
        for (const QString& step : steps) {
            if (step == QLatin1String("delete"))
                state.drawerDelete();
            else if (step == QLatin1String("confirm"))
                state.confirmDelete();
            else if (step == QLatin1String("cancel"))
                state.cancelDeleteMode();
            else if (step == QLatin1String("add"))
                state.drawerAdd();
            else if (step == QLatin1String("home"))
                state.drawerHome();
            else if (step == QLatin1String("categories"))
                state.drawerCategories();
            else if (step == QLatin1String("settings"))
                state.drawerSettings();
            else if (step == QLatin1String("bannerAdd"))
                state.bannerAdd();
            else if (step.startsWith(QLatin1String("tap:")))
                state.tapCard(state.cardList(), rowOf(*state.cardList(), step.mid(4)));
            else if (step.startsWith(QLatin1String("check:")))
                state.tapCheckBox(state.cardList(), rowOf(*state.cardList(), step.mid(6)));
            else
                QFAIL(qPrintable(step));
            // Settling inside the loop lets one step finish before the next looks up its row or
            // reads the marks, as in "tap:B", "tap:C", "confirm".
            settle();
        }
        QCOMPARE(state.deleteMode(), deleteMode);
        QCOMPARE(names(stored()), remaining);
        QCOMPARE(markedNames(), marked);
        QCOMPARE(Navigator::instance()->top(), top);
        // The cards show the stored marks.
        QCOMPARE(names(*state.cardList()), remaining);
        for (const Tile& tile : state.cardList()->tiles())
            QCOMPARE(tile.selected, marked.contains(tile.name));
        // The length is kept apart from the card model, so it is checked too: after A, B and C are
        // deleted it must be 1.
        QCOMPARE(state.tilesLength(), remaining.size());
    }

    // The spy keeps a running total: 1 after switching on and 3 after switching off, so leaving
    // accounts for two. Nothing settles in between, so the signals, the mode and the heart must
    // all change within the call.
    void switchingFadesOnceOnTwiceOff() {
        seed({"A"});
        HomeState state;
        state.initState();
        settle();
        QSignalSpy fades(&state, &HomeState::fadeRequested);
        state.drawerDelete();
        QCOMPARE(fades.size(), 1);
        QVERIFY(state.deleteMode());
        QVERIFY(!state.view()->heartShown());
        state.drawerDelete();
        QCOMPARE(fades.size(), 3);
        QVERIFY(!state.deleteMode());
        QVERIFY(state.view()->heartShown());
    }

    // An opened editor could show as a second screen on the stack or as an editing mark in the
    // database, so both are ruled out. The last check proves that the tap did mark the tile.
    void tapInDeleteModeNeverOpensEditor() {
        seed({"A"});
        HomeState state;
        state.initState();
        settle();
        state.drawerDelete();
        state.tapCard(state.cardList(), 0);
        settle();
        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        QVERIFY(!editorOpens().has_value());
        QVERIFY(storedByName(QStringLiteral("A")).selected);
    }

    void confirmInFilteredListKeepsFilter() {
        seed({"A", "B", "C"}, {"MAIL", "MAIL", "BANK"});
        HomeState state;
        state.initState();
        settle();
        state.chooseCategory(QStringLiteral("MAIL"));
        settle();
        state.drawerDelete();
        // The row is looked up in the filtered model because a row number belongs to one list and
        // may name another tile in cardList.
        state.tapCard(state.filteredTiles(), rowOf(*state.filteredTiles(), QStringLiteral("A")));
        settle();
        QVERIFY(state.filteredTiles()->tileAt(rowOf(*state.filteredTiles(), QStringLiteral("A"))).selected);
        state.confirmDelete();
        settle();
        QCOMPARE(state.view()->title(), QStringLiteral("MAIL"));
        QCOMPARE(names(*state.filteredTiles()), QStringList{QStringLiteral("B")});
        QCOMPARE(names(stored()), (QStringList{"B", "C"}));

        // Deleting the last of the category leaves an empty list, not the banner; its cell goes.
        state.drawerDelete();
        // Row 0 is now B, the only MAIL tile left. C still keeps the vault from being empty.
        state.tapCard(state.filteredTiles(), 0);
        settle();
        state.confirmDelete();
        settle();
        QCOMPARE(state.filteredTiles()->count(), 0);
        QCOMPARE(state.view()->bodyView(), HomeView::Filtered);
        QCOMPARE(state.categoryList(), QStringList{QStringLiteral("BANK")});
    }

    void deletingEverythingShowsBanner() {
        seed({"A", "B"}, {"MAIL", "BANK"});
        HomeState state;
        state.initState();
        settle();
        state.drawerDelete();
        // The second tap comes before the first has settled; both marks must still be stored, or a
        // tile would survive the confirm.
        state.tapCard(state.cardList(), 0);
        state.tapCard(state.cardList(), 1);
        settle();
        state.confirmDelete();
        settle();
        QCOMPARE(state.tilesLength(), 0);
        QCOMPARE(state.view()->bodyView(), HomeView::Banner);
        // The whole ordered list is compared, so an extra entry, such as one for deleting, would
        // fail.
        QCOMPARE(state.view()->drawerEntries(), (QStringList{"Add", "Home", "Settings", "Password health"}));
    }

    // Nothing is tapped here: confirm must act on the mark it finds stored, so A goes and B stays.
    void markLeftFromEarlierRunShowsWhenSwitchedOn() {
        seed({"A", "B"});
        mark(QStringLiteral("A"));
        HomeState state;
        state.initState();
        settle();
        QVERIFY(!state.deleteMode());
        QVERIFY(state.cardList()->tileAt(0).selected); // stored mark, shown ticked once the mode is on
        state.drawerDelete();
        state.confirmDelete();
        settle();
        QCOMPARE(names(stored()), QStringList{QStringLiteral("B")});
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output is included after it; without that
// its meta-object code would not be linked.
TESSELY_TEST_MAIN(TestHomeDelete)
#include "tst_home_delete.moc"
