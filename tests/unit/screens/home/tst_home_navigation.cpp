/*
 * Walks from Home and from the health report to other screens and back, using the real Navigator
 * and stored tiles. The tile to edit is handed over through the store: the opening screen marks
 * one record as editing, and the editor looks for that mark; without one it creates a new tile.
 * Many tests change the stored data while another screen covers Home, close that screen and check
 * which values were read again. Actions run asynchronously, so settle() comes between an action
 * and the checks on its results.
 */
#include "Await.h"
#include "FakeServices.h"
#include "TestEnv.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "models/preferences/Preferences.h"
#include "platform/services/Platform.h"
#include "screens/health/PasswordHealthState.h"
#include "screens/home/tst_home_support.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace HomeTest;

// The ways from Home to the tile editor and to Settings, and what Home reloads when they close.
class TestHomeNavigation : public QObject {
    Q_OBJECT

    FakeServices m_fakes;
    // Progress lines collected by the sink that init installs. The test object lives for the whole
    // run, so the list is emptied before each test.
    QStringList m_lines;

    // Reads the store, not a model, because the stored mark is what decides which tile the editor
    // opens.
    static QStringList editingNames() {
        QStringList result;
        for (const Tile& tile : stored())
            if (tile.editing)
                result << tile.name;
        return result;
    }
    // Writes past Home, so a loaded screen does not know of the mark. This stands for one left
    // over from an earlier edit.
    static void markEditing(const QString& name) {
        Tile tile = storedByName(name);
        tile.editing = true;
        awaitTask(DB::updateTiles(tile));
    }

private slots:
    void init() {
        HomeTest::startAtHome(m_fakes);
        m_lines.clear();
        ProgressLog::setSink([this](const QString& line) { m_lines << line; });
    }
    void cleanup() { HomeTest::leaveHome(); }

    void tapOpensEditorOnThatTile() {
        seed({"A", "B"}, {"MAIL", "MAIL"});
        HomeState state;
        state.initState();
        settle();
        // Both tiles are MAIL, so the filter keeps both. It is turned on here so that closing the
        // editor has a filter to end.
        state.chooseCategory(QStringLiteral("MAIL"));
        settle();
        const Tile b = storedByName("B");
        // The row counts within the list that is passed along, so it is looked up in the filtered
        // list, not in the full one.
        state.tapCard(state.filteredTiles(), rowOf(*state.filteredTiles(), QStringLiteral("B")));
        settle();
        QVERIFY(m_lines.contains(QStringLiteral("Editing Tile %1 with name B").arg(*b.id)));
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        QCOMPARE(editingNames(), QStringList{QStringLiteral("B")});
        // No value means the editor would create a tile. It turns into an empty name here, so the
        // comparison fails with a readable message.
        QCOMPARE(editorOpens().value_or(QString()), QStringLiteral("B"));
        // Progress lines may name a tile but not carry its password; the seeded passwords contain
        // "secret".
        for (const QString& line : m_lines)
            QVERIFY2(!line.contains(QStringLiteral("secret")), qPrintable(line));

        // The editor closes: the mark goes, the filter ends, the lists reload.
        seed({"C"}, {"MAIL"}, {3});
        QVERIFY(Navigator::instance()->back());
        settle();
        QVERIFY(editingNames().isEmpty());
        QCOMPARE(state.flags()->title(), QStringLiteral("HOME"));
        QCOMPARE(state.flags()->bodyView(), HomeFlags::Full);
        QCOMPARE(state.filterCategory(), QStringLiteral("MAIL")); // kept
        QCOMPARE(names(*state.cardList()), (QStringList{"A", "B", "C"}));
        // The filter is off but its category remains; after the reload this list holds all three
        // tiles, each of them MAIL.
        QCOMPARE(names(*state.filteredTiles()), (QStringList{"A", "B", "C"}));
    }

    void leftoverEditingMarkIsClearedAtStart() {
        seed({"A", "B", "C"});
        markEditing(QStringLiteral("C"));
        HomeState state;
        state.initState();
        settle();
        QVERIFY(editingNames().isEmpty());
        // The loaded copy must be clean as well as the stored one, since it was read during the
        // same start.
        QVERIFY(!state.cardList()->tileAt(2).editing);
        state.drawerAdd(); // the editor must create, not edit C
        settle();
        QVERIFY(!editorOpens().has_value());
    }

    void leftoverEditingMarkIsClearedBeforeMarking() {
        seed({"A", "B", "C"});
        HomeState state;
        state.initState();
        settle();
        markEditing(QStringLiteral("C")); // behind Home's back
        // Home loaded C without a mark, so it must clear marks in the store before setting its
        // own. Otherwise A and C would both be marked and the editor could open the wrong tile.
        state.tapCard(state.cardList(), 0);
        settle();
        QCOMPARE(editingNames(), QStringList{QStringLiteral("A")});
        QCOMPARE(editorOpens().value_or(QString()), QStringLiteral("A"));
    }

    void addLeavesDeleteModeAndReloadsAfterEditor() {
        seedOwner(QStringLiteral("Alice"));
        seed({"A"}, {"MAIL"});
        HomeState state;
        state.initState();
        settle();
        state.drawerCategories();
        settle();
        state.drawerDelete(); // hidden in the categories view, but the state still leaves on Add
        QVERIFY(state.deleteMode());
        state.drawerAdd();
        // Checked before settle(): delete mode ends within the call itself, not when the editor
        // opens.
        QVERIFY(!state.deleteMode());
        settle();
        QCOMPARE(Navigator::instance()->stack(), (QStringList{"Home", "Tiler"}));
        // Owner, tile and category change while the editor covers Home, so the new values below
        // can only come from the reload.
        awaitTask(DB::changeName(QStringLiteral("Bob")));
        seed({"B"}, {"BANK"});
        Navigator::instance()->back();
        settle();
        QCOMPARE(state.ownerName(), QStringLiteral("Bob"));
        QCOMPARE(state.tilesLength(), 2);
        QCOMPARE(state.categoryList(), (QStringList{"BANK", "MAIL"}));
        // Unlike a filter, which ends when the editor closes, the categories view survives the
        // reload.
        QVERIFY(state.showCategories()); // the categories view stays
        QCOMPARE(state.flags()->title(), QStringLiteral("CATEGORIES"));
    }

    // The drawer's last entry leads to the health report on desktop and phone alike; Home reloads
    // when it closes.
    void passwordHealthEntry_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("desktop") << int(Platform::Kind::Linux);
        QTest::newRow("phone") << int(Platform::Kind::Android);
    }
    void passwordHealthEntry() {
        QFETCH(int, kind);
        Platform::setKind(static_cast<Platform::Kind>(kind));
        seed({"A"});
        HomeState state;
        state.initState();
        settle();
        QCOMPARE(state.flags()->drawerEntries().last(), QStringLiteral("Password health"));
        // Compared as a difference, so impulses given earlier do not matter.
        const int impulses = m_fakes.haptics.impulses;
        state.drawerPasswordHealth();
        settle();
        // Only the drawer entry itself runs as a phone; closing the report and reloading Home run
        // as desktop in both cases.
        Platform::setKind(Platform::Kind::Linux);
        QCOMPARE(Navigator::instance()->stack(), (QStringList{"Home", "PasswordHealth"}));
        QCOMPARE(m_fakes.haptics.impulses, impulses + 1); // as every drawer entry
        seed({"B"}, {}, {2});
        QVERIFY(Navigator::instance()->back());
        settle();
        QCOMPARE(names(*state.cardList()), (QStringList{"A", "B"}));
    }

    // A row of the report opens its tile in the editor as a card does: only that tile marked, the
    // same progress line; closing the editor clears the mark and checks again.
    void healthRowOpensEditorOnThatTile() {
        seed({"A", "B", "C"});
        // A leftover mark on another tile: opening B from the report has to remove it, just as
        // tapping a card does.
        markEditing(QStringLiteral("A"));
        // The report is the bottom screen here and no HomeState exists, so marking, opening and
        // clearing are all done by the report itself.
        Navigator::instance()->setRoot(Screens::PasswordHealth);
        PasswordHealthState health;
        health.initState();
        settle();
        // The check of the passwords may still be running after settle(), so the test waits for
        // it.
        QTRY_VERIFY(!health.busy());
        QCOMPARE(health.rows()->count(), 3); // "secret-…" passwords are weak
        // Finds B's row by name, so the test does not depend on the order in which the report
        // lists its rows.
        const int row = int(std::find_if(health.rows()->rows().begin(), health.rows()->rows().end(),
                                         [](const HealthRow& r) { return r.name == QLatin1String("B"); }) -
                            health.rows()->rows().begin());
        const Tile b = storedByName("B");
        health.openRow(row);
        settle();
        QVERIFY(m_lines.contains(QStringLiteral("Editing Tile %1 with name B").arg(*b.id)));
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        QCOMPARE(editingNames(), QStringList{QStringLiteral("B")});
        QCOMPARE(editorOpens().value_or(QString()), QStringLiteral("B"));
        // Fixed meanwhile: the report drops the row once the editor has closed.
        Tile fixed = storedByName("B");
        // Read after the editor opened, this record still carries the editing mark. Saving it
        // changes only the password, so clearing the mark is left to the closing of the editor.
        fixed.password = QStringLiteral("qG7#vL9!xP2@mZ5$");
        awaitTask(DB::updateTiles(fixed)); // the mark stays as the editor left it
        QVERIFY(Navigator::instance()->back());
        settle();
        QTRY_VERIFY(!health.busy());
        QCOMPARE(editingNames(), QStringList{});
        QCOMPARE(health.rows()->count(), 2);
        for (const HealthRow& r : health.rows()->rows())
            QVERIFY(r.name != QLatin1String("B"));
        // B no longer needs attention but still counts among the passwords checked: 2 of 3, not 2
        // of 2.
        QCOMPARE(health.summary(), QStringLiteral("2 of 3 passwords need attention."));
    }

    void settingsClosedReloads_data() {
        QTest::addColumn<QString>("close");
        QTest::newRow("back") << "back";
        // Replacing Settings closes it just as going back does, so Home reloads even though Login,
        // not Home, is then on top.
        QTest::newRow("replaced by Login after an import") << "login";
    }
    void settingsClosedReloads() {
        QFETCH(QString, close);
        seedOwner(QStringLiteral("Alice"));
        seed({"A"});
        HomeState state;
        state.initState();
        settle();
        state.drawerSettings();
        settle();
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Settings"));
        awaitTask(DB::changeName(QStringLiteral("Bob")));
        // Together with the owner's name and the new tile, this covers the three things Home must
        // read again: owner, card settings and tiles.
        awaitTask(Preferences::getInstance())->setBool(Preferences::ShowTileIcon, false);
        seed({"B"});
        if (close == QLatin1String("back"))
            QVERIFY(Navigator::instance()->back());
        else
            Navigator::instance()->replace(Screens::Login);
        settle();
        QCOMPARE(state.ownerName(), QStringLiteral("Bob"));
        QVERIFY(!state.showTileIcon());
        QCOMPARE(names(*state.cardList()), (QStringList{"A", "B"}));
    }

    void settingsDialogReplacedDoesNotReload() {
        seedOwner(QStringLiteral("Alice"));
        seed({"A", "B"});
        HomeState state;
        state.initState();
        settle();
        state.drawerSettings();
        settle();
        Navigator::instance()->openDialog(QStringLiteral("deleteAccounts"));
        awaitTask(DB::deleteAccounts());
        awaitTask(DB::changeName(QStringLiteral("Bob")));
        // The dialog is on top, so it alone is replaced. Settings stays open beneath the new Home,
        // and the first Home has no reason to reload.
        Navigator::instance()->replace(Screens::Home);
        settle();
        QCOMPARE(Navigator::instance()->stack(), (QStringList{"Home", "Settings", "Home"}));
        // The store already says Bob and has no tiles; the old values show that the covered Home
        // did not read it again.
        QCOMPARE(state.ownerName(), QStringLiteral("Alice"));
        QCOMPARE(state.tilesLength(), 2);
        QCOMPARE(state.cardList()->count(), 2);
        // Once Settings itself goes back, the Home beneath reloads.
        Navigator::instance()->back();
        // The call before this one removes the upper Home; this one closes Settings, which is what
        // the first Home waits for.
        Navigator::instance()->back();
        settle();
        QCOMPARE(state.ownerName(), QStringLiteral("Bob"));
        QCOMPARE(state.tilesLength(), 0);
    }

    void coveredAndDestroyedStateIsNeverResumed() {
        seed({"A", "B"});
        auto state = std::make_unique<HomeState>();
        // Becomes null when the state is destroyed, which proves below that nothing kept it alive.
        QPointer<HomeState> watch(state.get());
        state->initState();
        settle();
        state->tapCard(state->cardList(), 0); // editTile, then the editor
        // These tasks are started without waiting for them, so they are still unfinished when the
        // state goes away.
        Async::fireAndForget(state->refresh());
        Async::fireAndForget(state->loadSettings());
        state->reorderCardList(0, 2);
        state->drawerSettings();
        state.reset(); // the screen is replaced while all of that is under way
        QVERIFY(watch.isNull());
        QStringList errors;
        // Collects errors from tasks nobody awaits. A continuation that reports one after the
        // state is gone fails the test.
        Async::setUnhandledHandler([&errors](const QString& e) { errors << e; });
        settle();
        // Closes every screen that was opened, so whatever still waits for one to close is woken
        // with its state already destroyed.
        while (Navigator::instance()->back()) {
        }
        settle();
        // Removed before the list it writes to goes out of scope.
        Async::setUnhandledHandler({});
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        // The reorder was under way when the state was destroyed, yet the stored numbers must
        // still be 0 and 1, with no gap or duplicate.
        QCOMPARE(indexNumbers(stored()), (QList<qint64>{0, 1}));
    }
};

TESSELY_TEST_MAIN(TestHomeNavigation)
#include "tst_home_navigation.moc"
