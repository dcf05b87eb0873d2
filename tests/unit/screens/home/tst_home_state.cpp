/*
 * Drives a HomeState directly, without any screen, and checks what it shows and what it stores. A
 * test seeds the vault database or the preferences first, then builds the state, starts loading
 * with initState() or refresh(), and lets detached work finish with settle() before it compares.
 * The data-driven tests describe views as small scripts of steps, which apply() turns into calls
 * on the state. Progress log lines, haptic impulses and the platform kind live outside the state,
 * so init() and cleanup() reset them around each test.
 */
#include "Await.h"
#include "FakeServices.h"
#include "TestEnv.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "models/preferences/Preferences.h"
#include "platform/services/Platform.h"
#include "screens/home/tst_home_support.h"
#include "widgets/controls/Haptic.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace HomeTest;

// Home's loading, categories, views, drawer, filter, favorites and haptic impulses.
class TestHomeState : public QObject {
    Q_OBJECT

    FakeServices m_fakes;
    // Filled by the log sink that init() installs and read by categories(). One test object serves
    // all the tests, so the lines of the previous test would still be here if init() did not clear
    // them.
    QStringList m_lines;

    // Waits for the preferences object before writing. The tests call it before they build the
    // HomeState, so that loading finds the value already there.
    static void setPreference(const QString& key, bool value) {
        Preferences* preferences = awaitTask(Preferences::getInstance());
        preferences->setBool(key, value);
    }

    // Applies one step of a view script to the state.
    static void apply(HomeState& state, const QString& step) {
        // A step is a fixed word or "choose:" followed by a category. That prefix has 7
        // characters, so mid(7) turns "choose:MAIL" into "MAIL". QFAIL returns from this helper
        // alone: an unknown step marks the test as failed, but the calling test runs on.
        if (step == QLatin1String("home"))
            state.drawerHome();
        else if (step == QLatin1String("categories"))
            state.drawerCategories();
        else if (step == QLatin1String("filterOff"))
            state.turnOffFilter();
        else if (step.startsWith(QLatin1String("choose:")))
            state.chooseCategory(step.mid(7));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        // Choosing a category loads its tiles in detached work, so the step is finished here
        // before the next one or a comparison looks at the state.
        settle();
    }

private slots:
    void init() {
        // Must come before setSink below, because startAtHome() installs a silent sink of its own
        // that would replace the collecting one.
        HomeTest::startAtHome(m_fakes);
        Platform::resetKind();
        m_lines.clear();
        // A printed block may come as one text of several lines.
        ProgressLog::setSink([this](const QString& text) { m_lines << text.split(QLatin1Char('\n')); });
    }
    // Runs after a failed test too, so a comparison that returns early from gapsOnPhone() cannot
    // leave its platform kind to the next test. leaveHome() also replaces the sink, which holds a
    // pointer to this object.
    void cleanup() {
        HomeTest::leaveHome();
        Platform::resetKind();
    }

    // No initState() here: these are the values a view sees between construction and the end of
    // the first load.
    void initialValues() {
        HomeState state;
        QCOMPARE(state.ownerName(), QStringLiteral("Stranger"));
        QCOMPARE(state.cardList()->count(), 0);
        QCOMPARE(state.filteredTiles()->count(), 0);
        QVERIFY(state.categoryList().isEmpty());
        QVERIFY(!state.showCategories());
        QVERIFY(!state.filterOn());
        QVERIFY(state.filterCategory().isEmpty());
        QCOMPARE(state.tilesLength(), 0);
        QVERIFY(!state.deleteMode());
        QVERIFY(state.useHaptic());
        QVERIFY(state.showTileIcon());
        QVERIFY(state.showFavoriteButton());
        QCOMPARE(state.flags()->title(), QStringLiteral("HOME"));
        QCOMPARE(state.flags()->bodyView(), HomeFlags::Banner);
    }

    void initStateLoadsEverything() {
        seedOwner(QStringLiteral("Alice"));
        // The numbers are positions: A has 2, B has 5 and C has 9, so the list must read A, B, C,
        // while the order of insertion would give B, A, C.
        seed({QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}, {}, {5, 2, 9});
        HomeState state;
        QSignalSpy fades(&state, &HomeState::fadeRequested);
        state.initState();
        // Compared before settle(), so the fade has to be requested inside initState() itself and
        // not when the loaded data arrives.
        QCOMPARE(fades.size(), 1);
        settle();
        QCOMPARE(state.ownerName(), QStringLiteral("Alice"));
        QCOMPARE(names(*state.cardList()), (QStringList{"A", "B", "C"}));
        QCOMPARE(state.tilesLength(), 3);
        QCOMPARE(state.flags()->bodyView(), HomeFlags::Full);
        QCOMPARE(state.flags()->title(), QStringLiteral("HOME"));
    }

    // A missing owner must not stop the rest of the load: the name keeps its initial value and the
    // tile is still counted.
    void noOwnerKeepsStranger() {
        seed({QStringLiteral("A")});
        HomeState state;
        state.initState();
        settle();
        QCOMPARE(state.ownerName(), QStringLiteral("Stranger"));
        QCOMPARE(state.tilesLength(), 1);
    }

    void preferences_data() {
        // The keys written as false before the state loads. Keys not listed stay absent, and the
        // expected columns show that an absent key counts as true.
        QTest::addColumn<QStringList>("storedFalse");
        QTest::addColumn<bool>("showTileIcon");
        QTest::addColumn<bool>("showFavoriteButton");
        QTest::addColumn<bool>("useHaptic");
        QTest::newRow("none stored") << QStringList{} << true << true << true;
        QTest::newRow("icons off") << QStringList{Preferences::ShowTileIcon} << false << true << true;
        QTest::newRow("hearts off") << QStringList{Preferences::ShowFavoriteButton} << true << false << true;
        QTest::newRow("haptic off") << QStringList{Preferences::UseHaptic} << true << true << false;
        QTest::newRow("all off") << QStringList{Preferences::ShowTileIcon, Preferences::ShowFavoriteButton,
                                                Preferences::UseHaptic}
                                 << false << false << false;
    }
    void preferences() {
        QFETCH(QStringList, storedFalse);
        QFETCH(bool, showTileIcon);
        QFETCH(bool, showFavoriteButton);
        QFETCH(bool, useHaptic);
        seedOwner(QStringLiteral("Alice"));
        for (const QString& key : storedFalse)
            setPreference(key, false);
        HomeState state;
        state.initState();
        settle();
        QCOMPARE(state.showTileIcon(), showTileIcon);
        QCOMPARE(state.showFavoriteButton(), showFavoriteButton);
        QCOMPARE(state.useHaptic(), useHaptic);
        QCOMPARE(state.flags()->heartShown(), showFavoriteButton);
        // Home only reads: an absent key stays absent.
        Preferences* preferences = awaitTask(Preferences::getInstance());
        // Looks for keys, not values: a state that wrote its defaults back would pass the
        // comparisons above and fail here.
        for (const QString& key :
             {Preferences::ShowTileIcon, Preferences::ShowFavoriteButton, Preferences::UseHaptic})
            QCOMPARE(preferences->containsKey(key), storedFalse.contains(key));
    }

    void categories_data() {
        // The optional keeps an absent category apart from an empty one, since the log prints them
        // differently. The column "printed" holds the lines that follow the two heading lines: one
        // per tile in tile order, then the finished list in brackets.
        QTest::addColumn<QList<std::optional<QString>>>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("printed");
        using C = QList<std::optional<QString>>;
        // Four tiles print four raw lines, the empty one included. The finished list drops the
        // repeat and the empty text and is sorted, which leaves BANK and MAIL.
        QTest::newRow("repeats and empty")
            << C{QStringLiteral("MAIL"), QStringLiteral("BANK"), QStringLiteral("MAIL"), QStringLiteral("")}
            << QStringList{"BANK", "MAIL"} << QStringList{"MAIL", "BANK", "MAIL", "", "[BANK, MAIL]"};
        QTest::newRow("absent prints null") << C{std::nullopt, QStringLiteral("WORK")} << QStringList{"WORK"}
                                            << QStringList{"null", "WORK", "[WORK]"};
        // Upper-casing has to come before repeats are removed, otherwise "Mail" and "MAIL" would
        // give two equal entries. The raw lines keep the stored spelling.
        QTest::newRow("lower case shown upper")
            << C{QStringLiteral("Mail"), QStringLiteral("MAIL")} << QStringList{"MAIL"}
            << QStringList{"Mail", "MAIL", "[MAIL]"};
        // É is U+00C9 and Z is U+005A, so ÉMAIL sorts after ZIP. A locale-aware comparison would
        // usually put it between BANK and ZIP.
        QTest::newRow("code unit order")
            << C{QStringLiteral("zip"), QStringLiteral("\u00e9mail"), QStringLiteral("bank")}
            << QStringList{"BANK", "ZIP", QStringLiteral("\u00c9MAIL")}
            << QStringList{"zip", QStringLiteral("\u00e9mail"), "bank",
                           QStringLiteral("[BANK, ZIP, \u00c9MAIL]")};
        QTest::newRow("none") << C{QStringLiteral(""), QStringLiteral("")} << QStringList{}
                              << QStringList{"", "", "[]"};
    }
    void categories() {
        QFETCH(QList<std::optional<QString>>, stored);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, printed);
        // Tiles are created directly because seed() takes plain strings and could not pass an
        // absent category. The index i as position fixes the order in which the categories are
        // printed.
        for (int i = 0; i < stored.size(); ++i)
            awaitTask(DB::createTile(makeTile(QStringLiteral("T%1").arg(i), stored[i], i)));
        HomeState state;
        // Awaiting refresh() gives one complete load. The log is compared as a whole below, so
        // lines from a further load would make the test fail.
        awaitTask(state.refresh());
        QCOMPARE(state.categoryList(), expected);
        QCOMPARE(m_lines, QStringList({"---", "Printing the default list."}) + printed);
        QCOMPARE(state.flags()->drawerEntries().contains(QStringLiteral("Categories")), !expected.isEmpty());
        // Tiles without a category get the last cell of the categories view.
        const bool uncategorized = std::any_of(
            stored.begin(), stored.end(), [](const std::optional<QString>& c) { return !c || c->isEmpty(); });
        // The extra cell needs at least one real category beside it. In the row "none" both tiles
        // are uncategorized, yet no cell at all is expected.
        QCOMPARE(state.categoryCells(),
                 expected +
                     (uncategorized && !expected.isEmpty() ? QStringList{"NO CATEGORY"} : QStringList{}));
    }

    // "NO CATEGORY" filters to the tiles without one (absent or empty), as a category does.
    void noCategoryFilter() {
        // Gives T0 MAIL, T1 no category, T2 an empty one and T3 BANK, so both kinds of
        // uncategorized tile must be found by the same filter.
        const QList<std::optional<QString>> stored{QStringLiteral("MAIL"), std::nullopt, QStringLiteral(""),
                                                   QStringLiteral("BANK")};
        for (int i = 0; i < stored.size(); ++i)
            awaitTask(DB::createTile(makeTile(QStringLiteral("T%1").arg(i), stored[i], i)));
        HomeState state;
        awaitTask(state.refresh());
        QCOMPARE(state.categoryCells(), (QStringList{"BANK", "MAIL", "NO CATEGORY"}));
        // Cells are counted from 0 in the sorted order BANK, MAIL, NO CATEGORY, so 2 is the extra
        // cell and 1, used further down, is MAIL.
        state.chooseCategoryAt(2);
        // The filtered tiles arrive later from the database, so the count is polled. The check of
        // MAIL below can wait on the count as well, because it changes from 2 to 1.
        QTRY_COMPARE(state.filteredTiles()->count(), 2);
        QCOMPARE(state.filterCategory(), QStringLiteral("NO CATEGORY"));
        QVERIFY(state.filterOn());
        QStringList names;
        for (const Tile& tile : state.filteredTiles()->tiles())
            names << tile.name;
        // Sorted because the test is about which tiles are found, not their order.
        names.sort();
        QCOMPARE(names, (QStringList{"T1", "T2"}));
        // A category chosen after it filters by that category again.
        state.chooseCategoryAt(1);
        QTRY_COMPARE(state.filteredTiles()->count(), 1);
        QCOMPARE(state.filteredTiles()->tileAt(0).name, QStringLiteral("T0"));
    }

    void drawerEntries_data() {
        QTest::addColumn<QStringList>("categories");
        // One step for apply(), or empty to stay in the view that follows loading.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty vault") << QStringList{} << ""
                                     << QStringList{"Add", "Home", "Settings", "Password health"};
        // Delete depends on there being tiles, Categories on there being a category that is not
        // empty. Here two tiles exist, both with an empty category, so only Delete is added to the
        // entries of an empty vault.
        QTest::newRow("tiles without categories")
            << QStringList{"", ""} << ""
            << QStringList{"Add", "Delete", "Home", "Settings", "Password health"};
        QTest::newRow("one category is enough")
            << QStringList{"MAIL", ""} << ""
            << QStringList{"Add", "Delete", "Home", "Categories", "Settings", "Password health"};
        QTest::newRow("categories view hides Delete")
            << QStringList{"MAIL"} << "categories"
            << QStringList{"Add", "Home", "Categories", "Settings", "Password health"};
        QTest::newRow("filtered list keeps Delete")
            << QStringList{"MAIL"} << "choose:MAIL"
            << QStringList{"Add", "Delete", "Home", "Categories", "Settings", "Password health"};
    }
    void drawerEntries() {
        QFETCH(QStringList, categories);
        QFETCH(QString, view);
        QFETCH(QStringList, entries);
        QStringList tileNames;
        // One tile per listed category, so an empty list of categories means an empty vault.
        for (int i = 0; i < categories.size(); ++i)
            tileNames << QStringLiteral("T%1").arg(i);
        seed(tileNames, categories);
        HomeState state;
        state.initState();
        settle();
        if (!view.isEmpty())
            apply(state, view);
        QCOMPARE(state.flags()->drawerEntries(), entries);
    }

    void views_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<HomeFlags::Body>("body");
        QTest::addColumn<QString>("filterCategory");
        QTest::newRow("start") << QStringList{} << "HOME" << HomeFlags::Full << "";
        QTest::newRow("categories") << QStringList{"categories"} << "CATEGORIES" << HomeFlags::Categories
                                    << "";
        QTest::newRow("category chosen")
            << QStringList{"categories", "choose:MAIL"} << "MAIL" << HomeFlags::Filtered << "MAIL";
        QTest::newRow("filter off") << QStringList{"categories", "choose:MAIL", "filterOff"} << "HOME"
                                    << HomeFlags::Full << "";
        QTest::newRow("home ends filter")
            << QStringList{"categories", "choose:BANK", "home"} << "HOME" << HomeFlags::Full << "";
        // Chooses BANK straight from the full list, then opens the categories, which must clear
        // the filter category as well as change the body.
        QTest::newRow("categories ends filter")
            << QStringList{"choose:BANK", "categories"} << "CATEGORIES" << HomeFlags::Categories << "";
        QTest::newRow("back home") << QStringList{"categories", "home"} << "HOME" << HomeFlags::Full << "";
    }
    void views() {
        QFETCH(QStringList, steps);
        QFETCH(QString, title);
        QFETCH(HomeFlags::Body, body);
        QFETCH(QString, filterCategory);
        seed({QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("MAIL"), QStringLiteral("BANK")});
        HomeState state;
        state.initState();
        settle();
        // Created after loading, so the fade that initState() requests is not counted and the
        // total can be compared with the number of steps.
        QSignalSpy fades(&state, &HomeState::fadeRequested);
        for (const QString& step : steps)
            apply(state, step);
        QCOMPARE(state.flags()->title(), title);
        QCOMPARE(state.flags()->bodyView(), body);
        QCOMPARE(state.filterCategory(), filterCategory);
        // The filter and categories switches are checked against the expected body, so no row can
        // end with both on or with one that disagrees with the view.
        QCOMPARE(state.filterOn(), body == HomeFlags::Filtered);
        QCOMPARE(state.showCategories(), body == HomeFlags::Categories);
        QCOMPARE(fades.size(), steps.size()); // every change of view fades
    }

    // The banner is also the view before loading, so this checks that a finished load of no tiles
    // keeps it.
    void emptyVaultShowsBanner() {
        HomeState state;
        state.initState();
        settle();
        QCOMPARE(state.flags()->bodyView(), HomeFlags::Banner);
        QCOMPARE(state.flags()->title(), QStringLiteral("HOME"));
        QCOMPARE(state.flags()->drawerEntries(), (QStringList{"Add", "Home", "Settings", "Password health"}));
    }

    void filterIsExactAndTurningItOffReloadsNothing() {
        // "Mail" is merged into MAIL in the category list, but the filter compares the stored
        // text, so choosing MAIL finds A and D and leaves C out.
        seed({"A", "B", "C", "D"}, {"MAIL", "BANK", "Mail", "MAIL"});
        HomeState state;
        state.initState();
        settle();
        QCOMPARE(state.categoryList(), (QStringList{"BANK", "MAIL"}));
        state.chooseCategory(QStringLiteral("MAIL"));
        // Read before settle(): the title must change at once, without waiting for the filtered
        // tiles.
        QCOMPARE(state.flags()->title(), QStringLiteral("MAIL"));
        settle();
        QCOMPARE(names(*state.filteredTiles()), (QStringList{"A", "D"})); // "Mail" is not found
        QCOMPARE(state.flags()->heartGap(), 0);

        // Stored behind the state's back. If turning the filter off loaded the tiles again, E
        // would appear in the card list and the length would be 5.
        seed({"E"}, {"MAIL"});
        state.turnOffFilter();
        settle();
        QCOMPARE(state.flags()->title(), QStringLiteral("HOME"));
        QCOMPARE(state.flags()->bodyView(), HomeFlags::Full);
        QCOMPARE(state.flags()->heartGap(), 10);
        QCOMPARE(names(*state.cardList()), (QStringList{"A", "B", "C", "D"})); // as last loaded
        QCOMPARE(state.tilesLength(), 4);
    }

    void gapsOnPhone() {
        Platform::setKind(Platform::Kind::Android);
        HomeState state;
        QCOMPARE(state.flags()->heartGap(), 0);
        QCOMPARE(state.flags()->checkBoxGap(), 0);
        Platform::setKind(Platform::Kind::Linux);
        // A new state is built after the switch, so the test does not depend on an existing state
        // noticing a change of platform kind.
        HomeState desktop;
        QCOMPARE(desktop.flags()->heartGap(), 10);
        QCOMPARE(desktop.flags()->checkBoxGap(), 10);
    }

    void favoriteFlipsStoredMark() {
        seed({"A", "B"}, {"MAIL", "MAIL"});
        HomeState state;
        state.initState();
        settle();
        const Tile before = storedByName("B");
        state.tapFavorite(state.cardList(), 1);
        settle();
        Tile after = storedByName("B");
        QVERIFY(after.favorite);
        QVERIFY(state.cardList()->tileAt(1).favorite);
        // Sets the one expected difference back, so that the comparison of whole tiles covers
        // every other field that Tile compares.
        after.favorite = false;
        QCOMPARE(after, before); // nothing else changed
        // The second tap works on the row as reloaded. Had the list kept the old mark, the tap
        // could store true again instead of turning it off.
        state.tapFavorite(state.cardList(), 1);
        settle();
        QVERIFY(!storedByName("B").favorite);
        QVERIFY(!state.cardList()->tileAt(1).favorite);
    }

    void favoriteInFilteredListReloadsIt() {
        seed({"A", "B"}, {"MAIL", "BANK"});
        HomeState state;
        state.initState();
        settle();
        state.chooseCategory(QStringLiteral("BANK"));
        settle();
        // The row counts within the list passed along: B is row 0 of the filtered list but row 1
        // of the full one. Tapping by the wrong list would mark A.
        state.tapFavorite(state.filteredTiles(), 0);
        settle();
        QVERIFY(state.filteredTiles()->tileAt(0).favorite);
        QVERIFY(storedByName("B").favorite);
        QCOMPARE(state.flags()->title(), QStringLiteral("BANK"));
    }

    void haptics_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("impulses");
        // The number is the count of impulses expected from one use of the control. Controls with
        // 0 must stay silent even when haptic is on.
        const QList<QPair<const char*, int>> controls = {
            {"drawerAdd", 1},        {"drawerDelete", 1},  {"drawerHome", 1},  {"drawerCategories", 1},
            {"drawerSettings", 1},   {"tapCard", 1},       {"tapFavorite", 1}, {"tapCheckBox", 1},
            {"chooseCategory", 1},   {"turnOffFilter", 1}, {"bannerAdd", 0},   {"confirmDelete", 0},
            {"cancelDeleteMode", 0}, {"drag", 0}};
        for (const auto& [control, count] : controls) {
            QTest::addRow("%s, haptic on", control) << QString::fromLatin1(control) << count;
            // -1 is a mark, not a count: haptics() then stores the preference as false and expects
            // std::max(-1, 0), which is 0 impulses.
            QTest::addRow("%s, haptic off", control) << QString::fromLatin1(control) << -1;
        }
    }
    void haptics() {
        QFETCH(QString, control);
        QFETCH(int, impulses);
        if (impulses < 0)
            setPreference(Preferences::UseHaptic, false);
        seed({"A", "B"}, {"MAIL", "BANK"});
        HomeState state;
        state.initState();
        settle();
        // Starts at -1 so that a drawer control which never asks for closing fails the last check
        // too. A plain 0 would look like a close before the impulse.
        int atClose = -1;
        connect(&state, &HomeState::drawerCloseRequested, this, [&] { atClose = m_fakes.haptics.impulses; });
        QSignalSpy throughHaptic(Haptic::instance(), &Haptic::impulse);
        if (control == QLatin1String("tapCard") || control == QLatin1String("tapFavorite") ||
            control == QLatin1String("tapCheckBox")) {
            // The control's name in the table is the method's name. invokeMethod() returns false
            // when no invokable method matches the name and arguments, so a renamed method fails
            // here and is not skipped.
            QVERIFY(QMetaObject::invokeMethod(&state, control.toLatin1(),
                                              Q_ARG(TileListModel*, state.cardList()), Q_ARG(int, 0)));
        } else if (control == QLatin1String("chooseCategory")) {
            state.chooseCategory(QStringLiteral("MAIL"));
        } else if (control == QLatin1String("drag")) {
            // A complete drag of A: it moves live from row 0 to row 1, then drops into gap 2, just
            // behind B, where it already stands.
            state.order()->beginDrag();
            state.order()->dragMove(0, 1);
            state.reorderCardList(0, 2);
        } else {
            QVERIFY(QMetaObject::invokeMethod(&state, control.toLatin1()));
        }
        settle();
        // The fake service's count and the signal's count must agree. An impulse sent to the
        // service without passing through Haptic would raise only the first.
        QCOMPARE(m_fakes.haptics.impulses, std::max(impulses, 0));
        QCOMPARE(throughHaptic.count(), std::max(impulses, 0)); // the one path every screen takes
        if (control.startsWith(QLatin1String("drawer")))
            QCOMPARE(atClose, 0); // the drawer closes before the impulse
    }
};

TESSELY_TEST_MAIN(TestHomeState)
#include "tst_home_state.moc"
