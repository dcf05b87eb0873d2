/*
 * Drives Home's delete mode through the calls behind its drawer, cards and question, and checks
 * that only tiles ticked in the current mode are deleted. Tests store tiles first, then start a
 * HomeState, then act and compare the database with what the lists show. Much of the work finishes
 * after a call has returned, so settle() or a polling check stands between an action and its
 * result. Marks written before the start play the part of leftovers, which the first load has to
 * clear.
 */
#include "Await.h"
#include "FakeServices.h"
#include "TestEnv.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "screens/home/tst_home_support.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace HomeTest;

// Delete mode: the marks live in the database; every way out of the mode clears them.
class TestHomeDelete : public QObject {
    Q_OBJECT

    FakeServices m_fakes;

    // Reads the marks from the database and not from the cards, so a tick that was only shown and
    // never stored would be missed here and fail the comparison.
    static QStringList markedNames() {
        QStringList result;
        for (const Tile& tile : stored())
            if (tile.selected)
                result << tile.name;
        return result;
    }
    // Writes the mark straight to the database, past HomeState, as something left from before the
    // start. The tile is looked up by name, so the seeded names have to differ.
    static void mark(const QString& name) {
        Tile tile = storedByName(name);
        tile.selected = true;
        awaitTask(DB::updateTiles(tile));
    }

    // Confirm, the question with its count, and "Yes".
    static void confirmAndAccept(HomeState& state, int count) {
        state.confirmDelete();
        // The question may open only after confirmDelete() has returned, so this polls while
        // events run.
        QTRY_VERIFY(state.deleteQuestionOpen());
        QCOMPARE(state.deleteQuestion(), count == 1 ? QStringLiteral("Delete 1 tile?")
                                                    : QStringLiteral("Delete %1 tiles?").arg(count));
        state.acceptDeleteQuestion();
        settle();
    }

private slots:
    void init() { HomeTest::startAtHome(m_fakes); }
    void cleanup() { HomeTest::leaveHome(); }

    void transitions_data() {
        // A small script: plain words are drawer, banner or question actions, while "tap:" and
        // "check:" are followed by the name of the card they act on.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("deleteMode");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("top");
        const QStringList all{"A", "B", "C", "D"};
        // B and C carry marks from an earlier run (or an imported vault) before Home starts: the
        // first load clears them, so only what this delete mode ticks is ever deleted.
        QTest::newRow("switched on: no earlier marks")
            << QStringList{"delete"} << true << all << QStringList{} << "Home";
        QTest::newRow("tap marks") << QStringList{"delete", "tap:A"} << true << all << QStringList{"A"}
                                   << "Home";
        // B is tapped twice and ends unticked, which leaves only C. Had B's old mark survived the
        // start, the first tap would have removed it and the second set it again.
        QTest::newRow("tap unmarks") << QStringList{"delete", "tap:B", "tap:C", "tap:B"} << true << all
                                     << QStringList{"C"} << "Home";
        QTest::newRow("check box marks")
            << QStringList{"delete", "check:D"} << true << all << QStringList{"D"} << "Home";
        // B and C were marked before the start and still remain, because only A was ticked in this
        // mode.
        QTest::newRow("confirm, yes: deletes the ticked only")
            << QStringList{"delete", "tap:A", "confirm", "yes"} << false << QStringList{"B", "C", "D"}
            << QStringList{} << "Home";
        QTest::newRow("confirm, no: stays with the ticks")
            << QStringList{"delete", "tap:A", "tap:D", "confirm", "no"} << true << all
            << QStringList{"A", "D"} << "Home";
        // Ticks made before the "no" still count: A from the first round and D from the second
        // both go, leaving B and C.
        QTest::newRow("confirm, no, confirm, yes")
            << QStringList{"delete", "tap:A", "confirm", "no", "tap:D", "confirm", "yes"} << false
            << QStringList{"B", "C"} << QStringList{} << "Home";
        QTest::newRow("cancel clears")
            << QStringList{"delete", "tap:A", "cancel"} << false << all << QStringList{} << "Home";
        // The same drawer entry switches the mode on and off, and the second use drops the ticks
        // as Cancel does.
        QTest::newRow("switched off clears")
            << QStringList{"delete", "tap:A", "delete"} << false << all << QStringList{} << "Home";
        QTest::newRow("drawer Add leaves")
            << QStringList{"delete", "tap:A", "add"} << false << all << QStringList{} << "Tiler";
        QTest::newRow("drawer Home leaves")
            << QStringList{"delete", "tap:A", "home"} << false << all << QStringList{} << "Home";
        // Categories stays on the Home page, yet still ends the mode and clears the tick.
        QTest::newRow("drawer Categories leaves")
            << QStringList{"delete", "tap:A", "categories"} << false << all << QStringList{} << "Home";
        QTest::newRow("drawer Settings leaves")
            << QStringList{"delete", "tap:A", "settings"} << false << all << QStringList{} << "Settings";
        QTest::newRow("banner Add leaves")
            << QStringList{"delete", "tap:A", "bannerAdd"} << false << all << QStringList{} << "Tiler";
        // Two taps cancel out, so nothing is ticked. Confirm then simply leaves the mode, without
        // a question and without deleting.
        QTest::newRow("confirm with none ticked: no question")
            << QStringList{"delete", "tap:B", "tap:B", "confirm"} << false << all << QStringList{} << "Home";
    }
    void transitions() {
        QFETCH(QStringList, steps);
        QFETCH(bool, deleteMode);
        QFETCH(QStringList, remaining);
        QFETCH(QStringList, marked);
        QFETCH(QString, top);
        seed({"A", "B", "C", "D"}, {"MAIL", "MAIL", "BANK", ""});
        // Both marks must be stored before initState(), because it is the first load that clears
        // them.
        mark(QStringLiteral("B"));
        mark(QStringLiteral("C"));
        HomeState state;
        state.initState();
        settle();
        QVERIFY(!state.deleteMode()); // every start begins outside delete mode
        // Each step maps to one call, and an unknown word fails the row instead of being passed
        // over. Cards are looked up by name in the current list, so a script does not depend on
        // row numbers.
        for (const QString& step : steps) {
            if (step == QLatin1String("delete"))
                state.drawerDelete();
            else if (step == QLatin1String("confirm"))
                state.confirmDelete();
            else if (step == QLatin1String("yes"))
                state.acceptDeleteQuestion();
            else if (step == QLatin1String("no"))
                state.declineDeleteQuestion();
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
            // Lets each step finish before the next one starts; confirmRightAfterATapAsks() covers
            // the case without this pause.
            settle();
        }
        QCOMPARE(state.deleteMode(), deleteMode);
        // Holds for every row, as each Confirm in the scripts is either answered or has nothing to
        // ask about.
        QVERIFY(!state.deleteQuestionOpen());
        QCOMPARE(names(stored()), remaining);
        QCOMPARE(markedNames(), marked);
        QCOMPARE(Navigator::instance()->top(), top);
        // The cards show the stored marks.
        QCOMPARE(names(*state.cardList()), remaining);
        // Checked in both directions: a ticked card must be in the expected list, and an unticked
        // one must not be.
        for (const Tile& tile : state.cardList()->tiles())
            QCOMPARE(tile.selected, marked.contains(tile.name));
        QCOMPARE(state.tilesLength(), remaining.size());
    }

    void switchingFadesOnceOnTwiceOff() {
        seed({"A"});
        HomeState state;
        state.initState();
        settle();
        // The spy is attached after the start has settled, so only fades caused by switching are
        // counted.
        QSignalSpy fades(&state, &HomeState::fadeRequested);
        state.drawerDelete();
        QCOMPARE(fades.size(), 1);
        QVERIFY(state.deleteMode());
        QVERIFY(!state.flags()->heartShown());
        state.drawerDelete();
        // The spy's count runs on: one fade from switching on plus two from switching off.
        QCOMPARE(fades.size(), 3);
        QVERIFY(!state.deleteMode());
        QVERIFY(state.flags()->heartShown());
    }

    void tapInDeleteModeNeverOpensEditor() {
        seed({"A"});
        HomeState state;
        state.initState();
        settle();
        state.drawerDelete();
        state.tapCard(state.cardList(), 0);
        settle();
        // Compares the whole stack and not just its top, so no page may have been opened on top of
        // Home or beneath it.
        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        QVERIFY(!editorOpens().has_value());
        // The tap was not lost: it became a stored tick.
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
        // Row numbers belong to the list that is passed in, so the row is looked up in the
        // filtered list and not in the full one.
        state.tapCard(state.filteredTiles(), rowOf(*state.filteredTiles(), QStringLiteral("A")));
        settle();
        // The tick has to reach the filtered list's own tile, not only the database.
        QVERIFY(state.filteredTiles()->tileAt(rowOf(*state.filteredTiles(), QStringLiteral("A"))).selected);
        confirmAndAccept(state, 1);
        QCOMPARE(state.flags()->title(), QStringLiteral("MAIL"));
        QCOMPARE(names(*state.filteredTiles()), QStringList{QStringLiteral("B")});
        QCOMPARE(names(stored()), (QStringList{"B", "C"}));

        // Deleting the last of the category leaves an empty list, not the banner; its cell goes.
        state.drawerDelete();
        // Row 0 is B, the only MAIL tile left after A was deleted.
        state.tapCard(state.filteredTiles(), 0);
        settle();
        confirmAndAccept(state, 1);
        QCOMPARE(state.filteredTiles()->count(), 0);
        // The vault still holds C, so the view stays on the empty filter; the banner is for a
        // vault without tiles, as the next test shows.
        QCOMPARE(state.flags()->bodyView(), HomeFlags::Filtered);
        QCOMPARE(state.categoryList(), QStringList{QStringLiteral("BANK")});
    }

    void deletingEverythingShowsBanner() {
        seed({"A", "B"}, {"MAIL", "BANK"});
        HomeState state;
        state.initState();
        settle();
        state.drawerDelete();
        state.tapCard(state.cardList(), 0);
        // Row 1 is still B although the first tap has not settled, since ticking a card moves no
        // rows.
        state.tapCard(state.cardList(), 1);
        settle();
        confirmAndAccept(state, 2);
        QCOMPARE(state.tilesLength(), 0);
        QCOMPARE(state.flags()->bodyView(), HomeFlags::Banner);
        // With no tiles left, the drawer has no entry for deleting or for categories.
        QCOMPARE(state.flags()->drawerEntries(), (QStringList{"Add", "Home", "Settings", "Password health"}));
    }

    // Marks an earlier run left (killed in delete mode or in the editor), or that an imported
    // vault carries, are cleared by the first load: 300 tiles with three old marks, one tick, and
    // Confirm deletes one.
    void marksFromEarlierRunAreClearedAtStart() {
        QStringList all;
        // Numbers are padded to three digits, T000 to T299, so each name is unique and all have
        // the same length.
        for (int i = 0; i < 300; ++i)
            all << QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
        seed(all);
        // One mark near the start, one in the middle and one on the very last tile, so that
        // clearing only part of a long list would be noticed.
        for (const char* name : {"T010", "T150", "T299"})
            mark(QString::fromLatin1(name));
        // The editing flag is a leftover of its own kind, set on a tile without a delete mark, so
        // each flag has to be cleared for itself.
        Tile editing = storedByName(QStringLiteral("T020"));
        editing.editing = true;
        awaitTask(DB::updateTiles(editing));
        HomeState state;
        state.initState();
        settle();
        QCOMPARE(markedNames(), QStringList{});
        for (const Tile& tile : stored())
            QVERIFY2(!tile.editing, qPrintable(tile.name));
        for (const Tile& tile : state.cardList()->tiles())
            QVERIFY(!tile.selected);
        state.drawerDelete();
        state.tapCard(state.cardList(), rowOf(*state.cardList(), QStringLiteral("T000")));
        settle();
        // The expected count of 1 is the real check: with the three old marks still in place the
        // question would speak of 4 tiles.
        confirmAndAccept(state, 1);
        QCOMPARE(stored().size(), 299);
        QVERIFY(!names(stored()).contains(QStringLiteral("T000")));
    }

    // A Confirm right after a tap, before the list was read again, counts that tap: the question
    // is asked and nothing goes before the answer.
    void confirmRightAfterATapAsks() {
        seed({"A", "B", "C"});
        HomeState state;
        state.initState();
        settle();
        state.drawerDelete();
        state.tapCard(state.cardList(), 1);
        // The tap's tick may still be on its way to the database here, and Confirm has to wait for
        // it or count it in; otherwise it would find nothing ticked and leave the mode without
        // asking.
        state.confirmDelete(); // no settling in between
        // Also gives a deletion that did not wait for the answer time to show up in the stored
        // names below.
        settle();
        QVERIFY(state.deleteQuestionOpen());
        QCOMPARE(state.deleteQuestion(), QStringLiteral("Delete 1 tile?"));
        QCOMPARE(names(stored()), (QStringList{"A", "B", "C"}));
        state.acceptDeleteQuestion();
        settle();
        QCOMPARE(names(stored()), (QStringList{"A", "C"}));
    }

    // The question names how many tiles go, as the vault holds the ticks.
    void questionCountsTheTicks_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("question");
        QTest::newRow("one") << 1 << "Delete 1 tile?";
        QTest::newRow("three") << 3 << "Delete 3 tiles?";
        QTest::newRow("twelve") << 12 << "Delete 12 tiles?";
    }
    void questionCountsTheTicks() {
        QFETCH(int, ticks);
        QFETCH(QString, question);
        QStringList all;
        // Fifteen tiles are more than the largest row ticks, so some always remain: 12 ticks leave
        // 3.
        for (int i = 0; i < 15; ++i)
            all << QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
        seed(all);
        HomeState state;
        state.initState();
        settle();
        state.drawerDelete();
        for (int i = 0; i < ticks; ++i) {
            state.tapCard(state.cardList(), i);
            settle();
        }
        // Attached before Confirm, so the signal of the question opening is caught and ticks made
        // earlier are left out.
        QSignalSpy asked(&state, &HomeState::deleteQuestionChanged);
        state.confirmDelete();
        QTRY_VERIFY(state.deleteQuestionOpen());
        QCOMPARE(state.deleteQuestion(), question);
        // The question is announced once, with its final count, and not first with a provisional
        // one.
        QCOMPARE(asked.size(), 1);
        // Without this pause the next check could pass merely because an early deletion had not
        // finished yet.
        settle();
        QCOMPARE(stored().size(), 15); // nothing goes before the answer
        state.acceptDeleteQuestion();
        settle();
        QCOMPARE(stored().size(), 15 - ticks);
        QVERIFY(!state.deleteQuestionOpen());
        QVERIFY(!state.deleteMode());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
TESSELY_TEST_MAIN(TestHomeDelete)
#include "tst_home_delete.moc"
