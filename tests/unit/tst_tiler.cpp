/*
 * Drives TilerState through creating, editing and deleting a tile against a real database, with
 * fake services in place of the device's. A tile marked as editing in the vault decides the mode:
 * the state looks for the mark when it loads, fills the form if it finds one, and otherwise stays
 * an empty create form. The results are read from the stored tiles, the Navigator's stack, the
 * Messenger's history and the count of haptic impulses. Those are shared by the whole process, so
 * init resets them before each test. Errors from work that nobody awaits are collected in
 * m_unhandled, where tests either expect none or exactly one.
 */
#include "Async.h"
#include "DB.h"
#include "FakeServices.h"
#include "IconPicker.h"
#include "IconTable.h"
#include "Messenger.h"
#include "Navigator.h"
#include "PasswordGenerator.h"
#include "Platform.h"
#include "Preferences.h"
#include "TestEnv.h"
#include "Tile.h"
#include "TilerState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
const QString deletedMessage = QStringLiteral("Successfully deleted the account.");

// The texts are built from the name, so "Second" gives "Second_user" and "pw-Second" and a mix-up
// between tiles shows. The icon code differs from 58513, which a create form starts with, so a
// loaded icon can be told from the default.
Tile makeTile(const QString& name, std::optional<QString> category = QStringLiteral("WORK")) {
    Tile t;
    t.category = category;
    t.iconCode = 57898;
    t.name = name;
    t.username = name + QStringLiteral("_user");
    t.password = QStringLiteral("pw-") + name;
    t.notes = QStringLiteral("notes of ") + name;
    return t;
}

// waitFor runs an event loop until the load has finished, so other pending work can move on during
// this call too.
QList<Tile> storedTiles() { return QCoro::waitFor(DB::loadTiles()); }

// An unknown id gives a default Tile, so a missing record shows up in the caller's comparisons.
Tile storedTile(qint64 id) {
    for (const Tile& t : storedTiles())
        if (t.id == id)
            return t;
    return Tile{};
}
} // namespace

// The tile editor's state, driven as Home drives it: Home on the navigation stack, the tile to edit
// marked in the vault, then the editor pushed.
class TestTiler : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeServices> m_fakes;
    // Filled by the handler that init installs, with one text for each error that escaped from
    // unawaited work.
    QStringList m_unhandled;

    // Stores `tile` and answers the stored record (with its id).
    Tile store(const Tile& tile) {
        // The id is assigned by the database, so the record is read back. This relies on loadTiles
        // listing the new tile last.
        QCoro::waitFor(DB::createTile(tile));
        return storedTiles().constLast();
    }
    // What Home does before pushing the editor for a card.
    void markEditing(Tile tile) {
        // The parameter is a copy, so the caller's tile stays unmarked. A test that later compares
        // it with the stored record has to set the mark on its own copy first.
        tile.editing = true;
        QCoro::waitFor(DB::updateTiles(tile));
    }
    // Home on the stack with the editor pushed over it.
    void pushEditor() {
        // The push is not awaited. The check that follows needs the editor on top at once, because
        // submit and deleteTile close the editor only from there.
        Navigator::instance()->setRoot(QStringLiteral("Home"));
        Async::fireAndForget(Navigator::instance()->push(QStringLiteral("Tiler")));
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
    }
    // An editor as the screen creates it, after its mode decision has arrived.
    std::unique_ptr<TilerState> openEditor() {
        // Waiting for loadEditingTile itself means the mode and the fields are settled when the
        // caller gets the state. Tests that need the load still running call initState instead.
        pushEditor();
        auto state = std::make_unique<TilerState>();
        QCoro::waitFor(state->loadEditingTile());
        return state;
    }
    // Stands in for the dialog popup: an entry on the Navigator's stack while the state has it open.
    static void mirrorDeleteDialog(TilerState* state) {
        // The id from opening is needed again at closing, in a later call of the same lambda, so
        // it lives in a shared pointer that the lambda holds. With the state as context object,
        // the connection ends when the state is destroyed.
        auto id = std::make_shared<int>(-1);
        QObject::connect(state, &TilerState::deleteDialogOpenChanged, state, [state, id] {
            if (state->deleteDialogOpen()) {
                *id = Navigator::instance()->openDialog(QStringLiteral("deleteAccount"));
            } else {
                Navigator::instance()->closeDialog(*id);
                *id = -1;
            }
        });
    }
    // Makes every later database operation fail: the vault file is replaced by garbage.
    static void breakDatabase() {
        // The database is shut down before its file is overwritten, so the next operation has to
        // open the file again and meets the garbage. The folder may not exist yet if the test has
        // stored nothing, hence the mkpath.
        DB::shutdown();
        QDir().mkpath(QFileInfo(DB::databasePath()).path());
        QFile file(DB::databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
        file.close();
    }
    // Removes the garbage but does not bring the old records back: the next operation starts with
    // an empty vault.
    static void repairDatabase() {
        DB::shutdown();
        QFile::remove(DB::databasePath());
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // tiles, screens or messages left by another.
    void init() {
        TestEnv::freshStart();
        Navigator::instance()->clear();
        Messenger::instance()->clear();
        Platform::resetKind();
        m_fakes = std::make_unique<FakeServices>();
        m_fakes->install();
        m_unhandled.clear();
        // The handler captures this and writes to m_unhandled. It is installed last, after the
        // list is cleared, so only errors from the coming test are counted.
        Async::setUnhandledHandler([this](const QString& d) { m_unhandled << d; });
    }

    void cleanup() {
        // The handler goes first, so that errors raised during the rest of the teardown no longer
        // reach this object's list.
        Async::setUnhandledHandler({});
        Navigator::instance()->clear();
        m_fakes.reset();
    }

    void createModeWithoutMark() {
        // A tile that is stored but not marked must not switch the editor to edit mode.
        store(makeTile(QStringLiteral("Other")));
        auto state = openEditor();
        QVERIFY(!state->editMode());
        QCOMPARE(state->title(), QStringLiteral("CREATE"));
        QCOMPARE(state->confirmTooltip(), QStringLiteral("Add"));
        QCOMPARE(state->confirmIconName(), QStringLiteral("add_box"));
        QVERIFY(state->tileId().isNull());
        QCOMPARE(state->iconCode(), 58513);
        QCOMPARE(state->selectedIcon(), IconTable::glyphFor(58513));
        QVERIFY(state->nameText().isEmpty() && state->usernameText().isEmpty());
        QVERIFY(state->passwordText().isEmpty() && state->categoryText().isEmpty());
        QVERIFY(state->notesText().isEmpty());
        QVERIFY(state->passwordHidden());
        QVERIFY(!state->generatorVisible());
        QVERIFY(state->nameValid() && state->usernameValid());
        // A missing mark is expected, not an error.
        QVERIFY2(m_unhandled.isEmpty(), qPrintable(m_unhandled.join('\n')));
    }

    void editModeLoadsMarkedTile_data() {
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<QString>("shownCategory");
        // A category may be absent in the record, but the form only knows text, so the absent one
        // is shown as an empty string.
        QTest::newRow("category") << std::optional<QString>(QStringLiteral("BANK")) << QStringLiteral("BANK");
        QTest::newRow("no category") << std::optional<QString>() << QString();
    }
    void editModeLoadsMarkedTile() {
        QFETCH(std::optional<QString>, category);
        QFETCH(QString, shownCategory);
        store(makeTile(QStringLiteral("First")));
        Tile stored = store(makeTile(QStringLiteral("Second"), category));
        markEditing(stored);
        pushEditor();
        TilerState state;
        QSignalSpy modeSpy(&state, &TilerState::editModeChanged);
        // initState starts the load and returns, as opposed to openEditor, which waits. The test
        // therefore polls for the mode, and the spy shows that it changes exactly once on the way.
        state.initState();
        QTRY_VERIFY(state.editMode());
        QCOMPARE(modeSpy.count(), 1);
        QCOMPARE(state.title(), QStringLiteral("EDIT"));
        QCOMPARE(state.confirmTooltip(), QStringLiteral("Save"));
        QCOMPARE(state.confirmIconName(), QStringLiteral("save"));
        QCOMPARE(state.tileId().toLongLong(), *stored.id);
        QCOMPARE(state.iconCode(), 57898);
        QCOMPARE(state.selectedIcon(), IconTable::glyphFor(57898));
        QCOMPARE(state.nameText(), QStringLiteral("Second"));
        QCOMPARE(state.usernameText(), QStringLiteral("Second_user"));
        QCOMPARE(state.passwordText(), QStringLiteral("pw-Second"));
        QCOMPARE(state.categoryText(), shownCategory);
        QCOMPARE(state.notesText(), QStringLiteral("notes of Second"));
        QVERIFY(m_unhandled.isEmpty());
    }

    void editorClosedBeforeLoadAnswers() {
        Tile stored = store(makeTile(QStringLiteral("Gone")));
        markEditing(stored);
        // A plain pointer lets the test delete the state while its load is still under way. The
        // load must then notice that the state is gone and neither touch it nor report an error.
        auto* state = new TilerState();
        state->initState();
        delete state;
        // Later statements are answered after the load; by then it has found its state gone.
        QCOMPARE(QCoro::waitFor(DB::getTilesLength()), 1);
        // Gives the event loop a little more time, so a late continuation of the load would still
        // run before the check.
        QTest::qWait(20);
        QVERIFY(m_unhandled.isEmpty());
    }

    // The two fields follow different rules. The name is trimmed and written back to the form, so
    // four spaces become empty and fail. The user name is neither trimmed nor changed, and its
    // spaces count: " a " has three characters and passes, two spaces are too short, and only a
    // truly empty text gets the "required" message.
    void validation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("nameAfter");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("usernameError");
        const QString required = QStringLiteral("This field is required.");
        const QString tooShort = QStringLiteral("Use 3 characters or more for your username.");
        const QString noName = QStringLiteral("Enter a name.");
        QTest::newRow("both empty") << "" << "" << "" << noName << required;
        QTest::newRow("name of spaces") << "    " << "abc" << "" << noName << "";
        QTest::newRow("name trimmed") << "  Bank  " << "abc" << "Bank" << "" << "";
        QTest::newRow("tabs and newline trimmed") << "\tMail\n" << "abc" << "Mail" << "" << "";
        QTest::newRow("one character") << "N" << "a" << "N" << "" << tooShort;
        QTest::newRow("two characters") << "N" << "ab" << "N" << "" << tooShort;
        QTest::newRow("three characters") << "N" << "abc" << "N" << "" << "";
        QTest::newRow("three spaces") << "N" << "   " << "N" << "" << "";
        QTest::newRow("two spaces") << "N" << "  " << "N" << "" << tooShort;
        QTest::newRow("padded short name kept as typed") << "N" << " a " << "N" << "" << "";
    }
    void validation() {
        QFETCH(QString, name);
        QFETCH(QString, username);
        QFETCH(QString, nameAfter);
        QFETCH(QString, nameError);
        QFETCH(QString, usernameError);
        // validate works on the form alone, so neither a loaded tile nor a pushed screen is
        // needed.
        TilerState state;
        state.setNameText(name);
        state.setUsernameText(username);
        state.validate();
        QCOMPARE(state.nameText(), nameAfter);
        QCOMPARE(state.nameValid(), nameError.isEmpty());
        QCOMPARE(state.nameError(), nameError);
        QCOMPARE(state.usernameValid(), usernameError.isEmpty());
        QCOMPARE(state.usernameError(), usernameError);
        QCOMPARE(state.usernameText(), username);
    }

    // The name is trimmed and the category upper-cased but not trimmed, so " work " is stored as "
    // WORK ". Upper-casing can lengthen a text: "ß'x" becomes "SS'X". The remaining fields must
    // come back exactly as typed, including quotes and SQL that would break a statement pasted
    // together from text.
    void createStoresTile_data() {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedCategory");
        QTest::newRow("first tile of an empty vault")
            << 0 << "Bank" << "alice" << "s3cret" << "money" << "n" << "Bank" << "MONEY";
        QTest::newRow("after two tiles, padded name, padded category")
            << 2 << "  Mail  " << " bob " << " pw " << " work " << "line1\nline2" << "Mail" << " WORK ";
        QTest::newRow("empty category, password and notes") << 1 << "X" << "abc" << "" << "" << "" << "X" << "";
        QTest::newRow("quotes, backslashes, SQL and emoji")
            << 1 << "O'Brien \"Q\"" << "a\\b'; DROP TABLE tiles;--" << "p%_'\"\\\U0001F600"
            << "ß'x" << "'); DELETE FROM users; --\n\U0001F44D" << "O'Brien \"Q\"" << "SS'X";
    }
    void createStoresTile() {
        QFETCH(int, existing);
        QFETCH(QString, name);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, category);
        QFETCH(QString, notes);
        QFETCH(QString, storedName);
        QFETCH(QString, storedCategory);
        for (int i = 0; i < existing; ++i)
            store(makeTile(QStringLiteral("T%1").arg(i)));
        auto state = openEditor();
        state->setNameText(name);
        state->setUsernameText(username);
        state->setPasswordText(password);
        state->setCategoryText(category);
        state->setNotesText(notes);
        // submit is awaited to its end, so the editor must already be off the stack on the next
        // line.
        QCoro::waitFor(state->submit());

        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        const QList<Tile> tiles = storedTiles();
        QCOMPARE(tiles.size(), existing + 1);
        const Tile created = tiles.constLast();
        // Positions count from 1: the first tile of an empty vault gets 1, and after two tiles the
        // next one gets 3.
        QCOMPARE(created.indexNumber, existing + 1);
        QCOMPARE(created.iconCode, 58513);
        QCOMPARE(created.name, storedName);
        QCOMPARE(created.username, username);
        QCOMPARE(created.password, password);
        // An empty category field is stored as a present but empty text, not as an absent
        // category.
        QCOMPARE(created.category, std::optional<QString>(storedCategory));
        QCOMPARE(created.notes, notes);
        QVERIFY(!created.favorite && !created.selected && !created.editing);
        // The trimmed name is written back to the form as well, not only to the record.
        QCOMPARE(state->nameText(), storedName);
        QVERIFY(Messenger::instance()->history().isEmpty());
    }

    void rejectedCreateStoresNothing() {
        // Both fields are wrong at once, and both must be flagged: validation does not stop at the
        // first error.
        auto state = openEditor();
        state->setNameText(QStringLiteral("   "));
        state->setUsernameText(QStringLiteral("ab"));
        QCoro::waitFor(state->submit());
        QCOMPARE(storedTiles().size(), 0);
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        QCOMPARE(state->nameText(), QString());
        QVERIFY(!state->nameValid() && !state->usernameValid());
    }

    void doublePressCreatesOneTile() {
        auto state = openEditor();
        state->setNameText(QStringLiteral("Once"));
        state->setUsernameText(QStringLiteral("abc"));
        // The second press arrives while the first save is still running. It must be ignored for
        // saving, yet it still gives its haptic impulse, which is why one tile goes with two
        // impulses.
        state->confirm();
        state->confirm();
        QTRY_COMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        // The screen leaves the stack before the state is necessarily idle again, so the two are
        // awaited one after the other.
        QTRY_VERIFY(!state->busy());
        QCOMPARE(storedTiles().size(), 1);
        QCOMPARE(m_fakes->haptics.impulses, 2);
    }

    void editKeepsIdPositionAndMarks() {
        store(makeTile(QStringLiteral("A")));
        Tile target = makeTile(QStringLiteral("B"));
        target = store(target);
        Tile changed = target;
        // The position and both marks are moved away from what a new tile gets. If the save
        // rebuilt the record from the form alone, these values would be lost and the checks below
        // would fail.
        changed.indexNumber = 7;
        changed.favorite = true;
        changed.selected = true;
        QCoro::waitFor(DB::updateTiles(changed));
        store(makeTile(QStringLiteral("C")));
        // The changed copy is marked, not target: updateTiles would otherwise write the old
        // position and marks back.
        markEditing(changed);
        const QList<Tile> before = storedTiles();

        auto state = openEditor();
        QVERIFY(state->editMode());
        state->setNameText(QStringLiteral(" Renamed "));
        state->setUsernameText(QStringLiteral("new user"));
        state->setPasswordText(QStringLiteral("new'pw"));
        state->setCategoryText(QStringLiteral("home "));
        state->setNotesText(QStringLiteral("fresh"));
        QCoro::waitFor(state->submit());

        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        const QList<Tile> after = storedTiles();
        QCOMPARE(after.size(), before.size());
        // The id ties the saved record to the original, since its name has changed. The editing
        // mark must be gone, or the next editor would open this tile again.
        const Tile saved = storedTile(*target.id);
        QCOMPARE(saved.indexNumber, 7);
        QVERIFY(saved.favorite && saved.selected && !saved.editing);
        QCOMPARE(saved.name, QStringLiteral("Renamed"));
        QCOMPARE(saved.username, QStringLiteral("new user"));
        QCOMPARE(saved.password, QStringLiteral("new'pw"));
        QCOMPARE(saved.category, std::optional<QString>(QStringLiteral("HOME ")));
        QCOMPARE(saved.notes, QStringLiteral("fresh"));
        QCOMPARE(saved.iconCode, 57898);
        // The list was read after the marking, so A and C must match it in full: a save touches
        // its own record only.
        for (const Tile& t : before) {
            if (t.id != target.id)
                QCOMPARE(storedTile(*t.id), t);
        }
        QVERIFY(Messenger::instance()->history().isEmpty());
    }

    void rejectedSaveThenCorrected() {
        Tile target = store(makeTile(QStringLiteral("Mail")));
        store(makeTile(QStringLiteral("Other")));
        markEditing(target);
        auto state = openEditor();
        QVERIFY(state->editMode());
        state->setNameText(QStringLiteral("  "));
        state->setUsernameText(QString());
        QCoro::waitFor(state->submit());
        QVERIFY(!state->nameValid());
        QCOMPARE(state->nameError(), QStringLiteral("Enter a name."));
        QCOMPARE(state->usernameError(), QStringLiteral("This field is required."));
        QCOMPARE(state->nameText(), QString());
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        // target was read before the tile was marked, so the expected record needs the mark added.
        // It has to survive a refused save, because the editor is still open on that tile.
        Tile unchanged = target;
        unchanged.editing = true;
        QCOMPARE(storedTile(*target.id), unchanged); // nothing written, the mark in place

        state->setNameText(QStringLiteral("Webmail"));
        state->setUsernameText(QStringLiteral("carol"));
        QCoro::waitFor(state->submit());
        // The second submit on the same state validates anew, which clears the errors of the
        // first.
        QVERIFY(state->nameValid() && state->usernameValid());
        QVERIFY(state->nameError().isEmpty() && state->usernameError().isEmpty());
        QCOMPARE(storedTiles().size(), 2);
        const Tile saved = storedTile(*target.id);
        QCOMPARE(saved.name, QStringLiteral("Webmail"));
        QCOMPARE(saved.username, QStringLiteral("carol"));
        QVERIFY(!saved.editing);
        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
    }

    void closesOnlyItself_data() {
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("a dialog over the editor")
            << QStringList{QStringLiteral("Home"), QStringLiteral("Tiler"), QStringLiteral("dialog:other")};
        QTest::newRow("another screen on top")
            << QStringList{QStringLiteral("Home"), QStringLiteral("Settings")};
    }
    void closesOnlyItself() {
        // The editor is no longer the top screen when its save ends: nothing else may be popped.
        QFETCH(QStringList, stack);
        auto state = openEditor();
        // Rebuilds the stack that the row describes. In the second row setRoot drops the editor's
        // screen while its state lives on, as when the user has moved elsewhere before the save
        // ends.
        if (stack.last().startsWith(QStringLiteral("dialog:"))) {
            Navigator::instance()->openDialog(QStringLiteral("other"));
        } else {
            Navigator::instance()->setRoot(QStringLiteral("Home"));
            Async::fireAndForget(Navigator::instance()->push(QStringLiteral("Settings")));
        }
        QCOMPARE(Navigator::instance()->stack(), stack);
        state->setNameText(QStringLiteral("Name"));
        state->setUsernameText(QStringLiteral("user"));
        QCoro::waitFor(state->submit());
        // The save itself still counts: one tile is stored although no screen is closed.
        QCOMPARE(storedTiles().size(), 1);
        QCOMPARE(Navigator::instance()->stack(), stack);
    }

    void deleteFlow() {
        Tile keep = store(makeTile(QStringLiteral("Keep")));
        Tile target = store(makeTile(QStringLiteral("Drop")));
        markEditing(target);
        auto state = openEditor();
        mirrorDeleteDialog(state.get());
        const QStringList withDialog{QStringLiteral("Home"), QStringLiteral("Tiler"),
                                     QStringLiteral("dialog:deleteAccount")};

        state->requestDelete();
        QVERIFY(state->deleteDialogOpen());
        QCOMPARE(Navigator::instance()->stack(), withDialog);
        state->declineDelete();
        QVERIFY(!state->deleteDialogOpen());
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        QCOMPARE(storedTiles().size(), 2);

        state->requestDelete();
        // The popup closed by itself, so the state only follows. No control was pressed, so there
        // is no impulse: two requests and one refusal make the 3 checked below.
        state->deleteDialogDismissed(); // a tap outside
        QVERIFY(!state->deleteDialogOpen());
        QCOMPARE(m_fakes->haptics.impulses, 3);

        state->requestDelete();
        QCOMPARE(Navigator::instance()->stack(), withDialog);
        state->acceptDelete();
        // acceptDelete returns before the work is done, so the stack is polled. Both the dialog
        // and the editor must be gone, leaving Home alone.
        QTRY_COMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        QVERIFY(!state->deleteDialogOpen());
        QCOMPARE(Messenger::instance()->history(), QStringList{deletedMessage});
        const QList<Tile> tiles = storedTiles();
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.first(), keep);
        // The 3 from before, one for the last request and one for accepting.
        QCOMPARE(m_fakes->haptics.impulses, 5);
        QVERIFY(m_unhandled.isEmpty());
    }

    void deleteNeedsEditMode() {
        auto state = openEditor();
        // In create mode there is no record to delete. The request opens nothing, and calling
        // deleteTile directly neither closes the editor nor posts a message.
        state->requestDelete();
        QVERIFY(!state->deleteDialogOpen());
        QCoro::waitFor(state->deleteTile());
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        QVERIFY(Messenger::instance()->history().isEmpty());
    }

    void hapticsIgnoreThePreference_data() {
        QTest::addColumn<QString>("control");
        // These strings are method names that are called through the meta-object, so each must
        // stay invokable without arguments. Renaming one in TilerState makes invokeMethod return
        // false and its row fail.
        for (const char* c : {"confirm", "openIconPicker", "toggleHidden", "toggleGenerator", "requestDelete",
                              "declineDelete", "acceptDelete"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void hapticsIgnoreThePreference() {
        QFETCH(QString, control);
        Preferences* prefs = QCoro::waitFor(Preferences::getInstance());
        // With the preference off, a control must still give exactly one impulse: the editor's
        // haptics do not depend on this setting.
        prefs->setBool(Preferences::UseHaptic, false);
        markEditing(store(makeTile(QStringLiteral("H"))));
        auto state = openEditor();
        QVERIFY(state->editMode());
        QVERIFY(QMetaObject::invokeMethod(state.get(), control.toLatin1().constData()));
        QCOMPARE(m_fakes->haptics.impulses, 1);
        // Some of these controls start work that outlasts the call. Waiting for it keeps it from
        // running into the teardown and lets its errors reach the list checked next.
        QTRY_VERIFY(!state->busy());
        QVERIFY(m_unhandled.isEmpty());
    }

    void generatorToggleMasking() {
        TilerState state;
        QSignalSpy focusSpy(&state, &TilerState::clearFocusRequested);
        QCOMPARE(state.generatorTooltip(), QStringLiteral("Password generator"));
        QCOMPARE(state.generatorIconName(), QStringLiteral("apps"));
        state.toggleGenerator();
        QVERIFY(state.generatorVisible());
        QVERIFY(!state.passwordHidden());
        QCOMPARE(state.generatorTooltip(), QStringLiteral("Close"));
        QCOMPARE(state.generatorIconName(), QStringLiteral("close"));
        QCOMPARE(focusSpy.count(), 1);
        // Hiding the password by hand does not close the panel: the two settings are independent
        // until the panel is toggled again.
        state.toggleHidden(); // masked while the panel is open
        QVERIFY(state.passwordHidden());
        state.toggleGenerator();
        QVERIFY(!state.generatorVisible());
        QVERIFY(state.passwordHidden());
        state.toggleHidden();
        QVERIFY(!state.passwordHidden());
        state.toggleGenerator(); // opening always reveals, closing always masks
        QVERIFY(!state.passwordHidden());
        state.toggleGenerator();
        QVERIFY(state.passwordHidden());
        // The generator was toggled four times and each toggle asks for the focus to be cleared.
        // The two toggles of the mask do not, but they do count as impulses, which makes 6.
        QCOMPARE(focusSpy.count(), 4);
        QCOMPARE(m_fakes->haptics.impulses, 6);
    }

    void generateWritesPasswordAndUnmasks_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("default") << 6;
        QTest::newRow("shortest") << 3;
        QTest::newRow("longest") << 32;
    }
    void generateWritesPasswordAndUnmasks() {
        QFETCH(int, length);
        TilerState state;
        QCOMPARE(state.generator()->passwordLength(), 6.0);
        state.generator()->setPasswordLength(length);
        // The old text is 29 characters long and differs in length from every row, so text left
        // over from it would spoil the length check.
        state.setPasswordText(QStringLiteral("old password that is replaced"));
        QSignalSpy focusSpy(&state, &TilerState::clearFocusRequested);
        state.generatePassword();
        QVERIFY(!state.passwordHidden());
        QCOMPARE(state.passwordText().length(), length);
        QCOMPARE(focusSpy.count(), 1);
        // isLetter also accepts letters of other scripts, so the second condition narrows the
        // check to ASCII. No digits or symbols may appear with the generator's initial settings.
        for (const QChar c : state.passwordText())
            QVERIFY(c.isLetter() && c.unicode() < 128);
    }

    void iconChoice_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("tap");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("create, cell tapped") << false << true << qint64(984489);
        QTest::newRow("create, closed without a choice") << false << false << qint64(58513);
        QTest::newRow("edit, cell tapped") << true << true << qint64(984489);
        // Closing without a choice ends at 58513 in edit mode too, although the tile was stored
        // with 57898.
        QTest::newRow("edit, closed without a choice") << true << false << qint64(58513);
    }
    void iconChoice() {
        QFETCH(bool, edit);
        QFETCH(bool, tap);
        QFETCH(qint64, expected);
        Tile target = store(makeTile(QStringLiteral("Icon")));
        if (edit)
            markEditing(target);
        auto state = openEditor();
        QCOMPARE(state->editMode(), edit);
        // Stands in for the dialog: answers when asked to open.
        IconPicker* picker = IconPicker::instance();
        int opened = 0;
        // The picker is one shared instance, and this lambda holds references to local variables.
        // The connection therefore has to be cut before the function ends, or a later request
        // would call it with dangling references.
        auto answer = connect(picker, &IconPicker::openRequested, this, [&] {
            ++opened;
            QVERIFY(picker->pending());
            // finish ends the request in either case; choose comes before it and only when a cell
            // was tapped.
            if (tap)
                picker->choose(984489);
            picker->finish();
        });
        state->openIconPicker();
        // The answer reaches the state through an awaited call, so the new icon may arrive after
        // openIconPicker has returned.
        QTRY_COMPARE(state->iconCode(), expected);
        disconnect(answer);
        QCOMPARE(opened, 1);
        QCOMPARE(state->selectedIcon(), IconTable::glyphFor(expected));
        QCOMPARE(m_fakes->haptics.impulses, 1);

        // The form needs valid names before it can be saved. The save then shows that the chosen
        // icon reaches the record and not just the form.
        state->setNameText(QStringLiteral("Icon"));
        state->setUsernameText(QStringLiteral("user"));
        QCoro::waitFor(state->submit());
        const Tile saved = storedTiles().constLast();
        QCOMPARE(saved.iconCode, expected);
    }

    void notesLinesFollowPlatform() {
        Platform::setKind(Platform::Kind::Android);
        // A new state is made for each platform, so no value can carry over from the first. init
        // resets the kind for the tests that follow.
        QCOMPARE(TilerState().notesLines(), 2);
        Platform::setKind(Platform::Kind::Linux);
        QCOMPARE(TilerState().notesLines(), 6);
    }

    void failedLoadLeavesCreateForm() {
        // Broken before the state exists, so the very first read fails. The error must surface
        // once through the handler, and the editor must stay usable as an empty create form, with
        // no message to the user.
        breakDatabase();
        pushEditor();
        TilerState state;
        state.initState();
        QTRY_COMPARE(m_unhandled.size(), 1);
        QVERIFY(!state.editMode());
        QCOMPARE(state.title(), QStringLiteral("CREATE"));
        QVERIFY(Messenger::instance()->history().isEmpty());
        repairDatabase();
    }

    void failedSaveLeavesEditorOpen_data() {
        QTest::addColumn<bool>("edit");
        QTest::newRow("create") << false;
        QTest::newRow("edit") << true;
    }
    void failedSaveLeavesEditorOpen() {
        QFETCH(bool, edit);
        Tile target = store(makeTile(QStringLiteral("Kept")));
        if (edit)
            markEditing(target);
        auto state = openEditor();
        QCOMPARE(state->editMode(), edit);
        state->setNameText(QStringLiteral("Typed"));
        state->setUsernameText(QStringLiteral("typed user"));
        // Broken only after the editor has loaded, so the mode is settled and just the save fails.
        breakDatabase();
        state->confirm();
        QTRY_COMPARE(m_unhandled.size(), 1);
        // busy must be cleared after a failure as well. If it stayed set, the next save would be
        // ignored like a second press.
        QTRY_VERIFY(!state->busy());
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        QCOMPARE(state->editMode(), edit);
        QCOMPARE(state->nameText(), QStringLiteral("Typed"));
        QVERIFY(Messenger::instance()->history().isEmpty());
        // The database comes back: the same editor can still save.
        repairDatabase();
        // The vault is empty after the repair, so the stack is what is checked: the second submit
        // runs to its end and closes the editor.
        QCoro::waitFor(state->submit());
        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
    }

    void failedDeleteLeavesEditorOpen() {
        Tile target = store(makeTile(QStringLiteral("Stay")));
        markEditing(target);
        auto state = openEditor();
        mirrorDeleteDialog(state.get());
        state->requestDelete();
        // The dialog is already open, so the failure hits the deletion itself.
        breakDatabase();
        state->acceptDelete();
        QTRY_COMPARE(m_unhandled.size(), 1);
        QTRY_VERIFY(!state->busy());
        // A successful delete closes both dialog and editor. After a failed one both stay, in the
        // state and on the Navigator's stack alike, so the user can accept again or decline.
        QVERIFY(state->deleteDialogOpen());
        QCOMPARE(Navigator::instance()->stack(), (QStringList{QStringLiteral("Home"), QStringLiteral("Tiler"),
                                                              QStringLiteral("dialog:deleteAccount")}));
        QVERIFY(Messenger::instance()->history().isEmpty());
        repairDatabase();
    }
};

TESSELY_TEST_MAIN(TestTiler)
#include "tst_tiler.moc"
