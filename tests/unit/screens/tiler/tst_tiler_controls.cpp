/*
 * Drives TilerState, the state behind the tile editor, through its controls without showing a
 * screen. Tests of the edit mode store a tile, mark it as the one being edited and then call
 * openEditor(), which reads that mark, so the order matters. Results are read back from the stack
 * in Navigator, the texts in Messenger, the stored tiles and the impulse count of the fake
 * haptics. Navigator, Messenger and the database are shared by the whole process, so the fixture
 * resets them for each test.
 */
#include "Await.h"
#include "screens/tiler/tst_tiler_support.h"

#include "app/progress/ProgressLog.h"
#include "domain/generator/PasswordGenerator.h"
#include "domain/icons/IconTable.h"
#include "models/preferences/Preferences.h"
#include "widgets/icons/IconPicker.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace TilerTest;

// The tile editor's controls: delete, haptic impulses, the password generator and the icon.
class TestTilerControls : public QObject {
    Q_OBJECT

private:
    // impulses() reads through the fakes this object owns, so it may be called only between
    // setUp() and tearDown().
    Fixture m_fixture;

private slots:
    // Qt Test runs this before each test function and before each data row, so impulse counts
    // start with new fakes in every row.
    void init() { m_fixture.setUp(); }
    void cleanup() { m_fixture.tearDown(); }

    // Takes one editor through the three ways out of the delete dialog: decline, dismiss and
    // accept. The first stored tile shows that deleting removes just the marked one.
    void deleteFlow() {
        Tile keep = store(makeTile(QStringLiteral("Keep")));
        Tile target = store(makeTile(QStringLiteral("Drop")));
        markEditing(target);
        auto state = openEditor();
        // Must be connected before the first request: it turns changes of deleteDialogOpen into
        // entries on the stack, which the stack checks below rely on.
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
        state->deleteDialogDismissed(); // a tap outside
        QVERIFY(!state->deleteDialogOpen());
        // Two requests and one decline make three; the dismissal adds no impulse.
        QCOMPARE(m_fixture.impulses(), 3);

        state->requestDelete();
        QCOMPARE(Navigator::instance()->stack(), withDialog);
        state->acceptDelete();
        // Accepting finishes asynchronously, so this waits until both the dialog and the editor
        // have left the stack.
        QTRY_COMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        QVERIFY(!state->deleteDialogOpen());
        QCOMPARE(Messenger::instance()->history(), QStringList{deletedMessage});
        const QList<Tile> tiles = storedTiles();
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.first(), keep);
        // The third request and the accept raise the count from three to five.
        QCOMPARE(m_fixture.impulses(), 5);
        QVERIFY(m_fixture.unhandled.isEmpty());
    }

    // With no tile marked the editor is in create mode. There the request opens no dialog, and
    // even a direct deleteTile() neither leaves the editor nor shows a message.
    void deleteNeedsEditMode() {
        auto state = openEditor();
        state->requestDelete();
        QVERIFY(!state->deleteDialogOpen());
        awaitTask(state->deleteTile());
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        QVERIFY(Messenger::instance()->history().isEmpty());
    }

    // Each row is the name of a method that the test calls through the meta-object system, so a
    // renamed control must be renamed here too.
    void hapticsIgnoreThePreference_data() {
        QTest::addColumn<QString>("control");
        for (const char* c : {"confirm", "openIconPicker", "toggleHidden", "toggleGenerator", "requestDelete",
                              "declineDelete", "acceptDelete"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void hapticsIgnoreThePreference() {
        QFETCH(QString, control);
        Preferences* prefs = awaitTask(Preferences::getInstance());
        // Switched off before the editor exists, so an impulse counted below came in spite of the
        // preference.
        prefs->setBool(Preferences::UseHaptic, false);
        markEditing(store(makeTile(QStringLiteral("H"))));
        auto state = openEditor();
        QVERIFY(state->editMode());
        // invokeMethod() answers false when no invokable method has this name, which makes a
        // misspelt row fail here.
        QVERIFY(QMetaObject::invokeMethod(state.get(), control.toLatin1().constData()));
        QCOMPARE(m_fixture.impulses(), 1);
        // Some controls start asynchronous work; it has to end before the errors are checked and
        // cleanup() takes the fakes away.
        QTRY_VERIFY(!state->busy());
        QVERIFY(m_fixture.unhandled.isEmpty());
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
        state.toggleHidden(); // masked while the panel is open
        QVERIFY(state.passwordHidden());
        // The password is already masked here and stays so, which shows that closing sets the mask
        // instead of flipping it.
        state.toggleGenerator();
        QVERIFY(!state.generatorVisible());
        QVERIFY(state.passwordHidden());
        state.toggleHidden();
        QVERIFY(!state.passwordHidden());
        state.toggleGenerator(); // opening always reveals, closing always masks
        QVERIFY(!state.passwordHidden());
        state.toggleGenerator();
        QVERIFY(state.passwordHidden());
        // Only the four toggles of the generator ask to clear the focus; the impulses also count
        // the two calls of toggleHidden(), which makes six.
        QCOMPARE(focusSpy.count(), 4);
        QCOMPARE(m_fixture.impulses(), 6);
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
        // This text has 29 characters, a length no row uses, and contains spaces, so a password
        // left in place would fail the checks below.
        state.setPasswordText(QStringLiteral("old password that is replaced"));
        QSignalSpy focusSpy(&state, &TilerState::clearFocusRequested);
        QStringList lines;
        ProgressLog::setSink([&lines](const QString& l) { lines << l; });
        state.generatePassword();
        // The sink holds a reference to the local list, so it is removed before the first check
        // that could return from the test.
        ProgressLog::setSink({});
        QVERIFY(!state.passwordHidden());
        QCOMPARE(state.passwordText().length(), length);
        QCOMPARE(focusSpy.count(), 1);
        // One fixed line, never the password.
        QCOMPARE(lines, QStringList{QStringLiteral("Generating Password")});
        // isLetter() accepts letters of any script; the second condition narrows them to ASCII.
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
        QTest::newRow("edit, closed without a choice") << true << false << qint64(58513);
    }
    // Closing without a choice gives 58513 in edit mode too, although the stored tile has 57898:
    // the tile's own icon is not kept.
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
        // Counts the requests, so the test also proves that the picker was asked, and just once.
        int opened = 0;
        auto answer = connect(picker, &IconPicker::openRequested, this, [&] {
            ++opened;
            QVERIFY(picker->pending());
            if (tap)
                picker->choose(984489);
            picker->finish();
        });
        state->openIconPicker();
        QTRY_COMPARE(state->iconCode(), expected);
        // The lambda refers to locals of this function while the picker lives on, so the
        // connection must not outlast the test.
        disconnect(answer);
        QCOMPARE(opened, 1);
        QCOMPARE(state->selectedIcon(), IconTable::glyphFor(expected));
        QCOMPARE(m_fixture.impulses(), 1);

        state->setNameText(QStringLiteral("Icon"));
        state->setUsernameText(QStringLiteral("user"));
        awaitTask(state->submit());
        // In create mode the vault now holds two tiles and the new one is last; in edit mode the
        // changed tile is the only one.
        const Tile saved = storedTiles().constLast();
        QCOMPARE(saved.iconCode, expected);
    }

    void notesLinesFollowPlatform() {
        Platform::setKind(Platform::Kind::Android);
        QCOMPARE(TilerState().notesLines(), 2);
        // The kind is global and stays set after this test; setUp() resets it before the next one.
        Platform::setKind(Platform::Kind::Linux);
        QCOMPARE(TilerState().notesLines(), 6);
    }

    void failedDeleteLeavesEditorOpen() {
        Tile target = store(makeTile(QStringLiteral("Stay")));
        markEditing(target);
        auto state = openEditor();
        mirrorDeleteDialog(state.get());
        state->requestDelete();
        // Broken only now, because storing the tile and opening the editor need a working vault.
        breakDatabase();
        state->acceptDelete();
        QTRY_COMPARE(m_fixture.unhandled.size(), 1);
        QTRY_VERIFY(!state->busy());
        // A failed delete leaves both the dialog and the editor on the stack, so the user can try
        // again or decline.
        QVERIFY(state->deleteDialogOpen());
        QCOMPARE(Navigator::instance()->stack(), (QStringList{QStringLiteral("Home"), QStringLiteral("Tiler"),
                                                              QStringLiteral("dialog:deleteAccount")}));
        QCOMPARE(
            Messenger::instance()->history(),
            QStringList{QStringLiteral("Could not delete: the vault file is damaged or is not a vault.")});
        // Closes the database and removes the garbage file, so that no later test opens it.
        repairDatabase();
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated meta-object code has
// to be included below.
TESSELY_TEST_MAIN(TestTilerControls)
#include "tst_tiler_controls.moc"
