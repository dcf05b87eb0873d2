/*
 * Drives TilerState against a real vault database and checks the form, the stored rows, the
 * navigation stack and the messages shown. A test stores its tiles, may mark one as being edited,
 * and opens the editor, which finds its mode by looking for that mark. Setters then play the
 * owner's typing, and submit() or confirm() validates, writes and closes the editor. Work on the
 * database is asynchronous, so tests await the task or poll with QTRY macros before they read the
 * result.
 */
#include "Await.h"
#include "Drain.h"
#include "screens/tiler/tst_tiler_support.h"

#include "RawDb.h"
#include "app/navigation/Navigator.h"
#include "domain/characters/Characters.h"
#include "domain/icons/IconTable.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>

using namespace TilerTest;

// The tile editor: the mode decision, validation, and storing a new or an edited tile.
class TestTiler : public QObject {
    Q_OBJECT

private:
    // Shared by all tests but set up and torn down around each one, data rows included. Its
    // unhandled list collects errors that no caller caught, so tests of normal paths expect it
    // empty and failure tests expect one entry.
    Fixture m_fixture;

private slots:
    void init() { m_fixture.setUp(); }
    void cleanup() { m_fixture.tearDown(); }

    void createModeWithoutMark() {
        // With a tile in the vault, create mode has to follow from the missing mark and not from
        // an empty table.
        store(makeTile(QStringLiteral("Other")));
        auto state = openEditor();
        QVERIFY(!state->editMode());
        QCOMPARE(state->title(), QStringLiteral("CREATE"));
        QCOMPARE(state->confirmTooltip(), QStringLiteral("Add"));
        QCOMPARE(state->confirmIconName(), QStringLiteral("add_box"));
        // A null id, not 0, stands for a tile that has not been stored yet.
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
        QVERIFY2(m_fixture.unhandled.isEmpty(), qPrintable(m_fixture.unhandled.join('\n')));
    }

    // An absent category and an empty one look the same in the form; both show as an empty string.
    void editModeLoadsMarkedTile_data() {
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<QString>("shownCategory");
        QTest::newRow("category") << std::optional<QString>(QStringLiteral("BANK")) << QStringLiteral("BANK");
        QTest::newRow("no category") << std::optional<QString>() << QString();
    }
    void editModeLoadsMarkedTile() {
        QFETCH(std::optional<QString>, category);
        QFETCH(QString, shownCategory);
        store(makeTile(QStringLiteral("First")));
        // Two tiles are stored and the second is marked, so an editor that simply loaded the first
        // row would fail.
        Tile stored = store(makeTile(QStringLiteral("Second"), category));
        markEditing(stored);
        pushEditor();
        // Built by hand here, because the spy must be attached before initState() starts the load.
        TilerState state;
        QSignalSpy modeSpy(&state, &TilerState::editModeChanged);
        state.initState();
        QTRY_VERIFY(state.editMode());
        // The mode flips once, from create to edit, with no return to create on the way.
        QCOMPARE(modeSpy.count(), 1);
        QCOMPARE(state.title(), QStringLiteral("EDIT"));
        QCOMPARE(state.confirmTooltip(), QStringLiteral("Save"));
        QCOMPARE(state.confirmIconName(), QStringLiteral("save"));
        QCOMPARE(state.tileId().toLongLong(), *stored.id);
        // The stored tile's icon must replace 58513, the icon a new tile starts with.
        QCOMPARE(state.iconCode(), 57898);
        QCOMPARE(state.selectedIcon(), IconTable::glyphFor(57898));
        QCOMPARE(state.nameText(), QStringLiteral("Second"));
        QCOMPARE(state.usernameText(), QStringLiteral("Second_user"));
        QCOMPARE(state.passwordText(), QStringLiteral("pw-Second"));
        QCOMPARE(state.categoryText(), shownCategory);
        QCOMPARE(state.notesText(), QStringLiteral("notes of Second"));
        QVERIFY(m_fixture.unhandled.isEmpty());
    }

    void editorClosedBeforeLoadAnswers() {
        Tile stored = store(makeTile(QStringLiteral("Gone")));
        markEditing(stored);
        // A plain pointer, so that the state can be deleted right after initState() while its load
        // is still under way.
        auto* state = new TilerState();
        state->initState();
        delete state;
        // Later statements are answered after the load; by then it has found its state gone.
        QCOMPARE(awaitTask(DB::getTilesLength()), 1);
        // Runs whatever is still pending, so that an answer reaching the deleted state would show
        // up before the test ends.
        QVERIFY(Drain::all());
        QVERIFY(m_fixture.unhandled.isEmpty());
    }

    // An empty error text in a row means that the field is valid; validation() derives the
    // expected nameValid and usernameValid from it.
    void validation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("nameAfter");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("usernameError");
        const QString required = QStringLiteral("This field is required.");
        const QString tooShort = QStringLiteral("Use 3 characters or more for your username.");
        const QString noName = QStringLiteral("Enter a name.");
        // An empty user name gets the "required" message, not the one about three characters.
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "" << noName << required;
        // The name is trimmed before it is judged, so four spaces count as no name and the field
        // is left empty.
        QTest::newRow("name of spaces") << "    "
                                        << "abc"
                                        << "" << noName << "";
        QTest::newRow("name trimmed") << "  Bank  "
                                      << "abc"
                                      << "Bank"
                                      << ""
                                      << "";
        QTest::newRow("tabs and newline trimmed") << "\tMail\n"
                                                  << "abc"
                                                  << "Mail"
                                                  << ""
                                                  << "";
        QTest::newRow("one character") << "N"
                                       << "a"
                                       << "N"
                                       << "" << tooShort;
        QTest::newRow("two characters") << "N"
                                        << "ab"
                                        << "N"
                                        << "" << tooShort;
        QTest::newRow("three characters") << "N"
                                          << "abc"
                                          << "N"
                                          << ""
                                          << "";
        // The user name is not trimmed: three spaces are three characters and pass, while the two
        // spaces in the next row fail.
        QTest::newRow("three spaces") << "N"
                                      << "   "
                                      << "N"
                                      << ""
                                      << "";
        QTest::newRow("two spaces") << "N"
                                    << "  "
                                    << "N"
                                    << "" << tooShort;
        // Each emoji takes two UTF-16 units, so QString::size() gives 4 here; a check on size
        // would let this name through.
        QTest::newRow("two emoji are two characters") << "N"
                                                      << "😀😀"
                                                      << "N"
                                                      << "" << tooShort;
        // Four code points but two characters as the reader sees them, since each mark joins the
        // letter before it.
        QTest::newRow("two letters with marks") << "N"
                                                << "e\u0301a\u0308"
                                                << "N"
                                                << "" << tooShort;
        // One emoji, one flag made of two code points and one family joined by zero-width joiners:
        // 2 + 4 + 8 units, counted as three characters.
        QTest::newRow("three emoji") << "N"
                                     << "😀🇫🇷👨\u200D👩\u200D👧"
                                     << "N"
                                     << ""
                                     << "";
        QTest::newRow("padded short name kept as typed") << "N"
                                                         << " a "
                                                         << "N"
                                                         << ""
                                                         << "";
    }
    void validation() {
        QFETCH(QString, name);
        QFETCH(QString, username);
        QFETCH(QString, nameAfter);
        QFETCH(QString, nameError);
        QFETCH(QString, usernameError);
        // No initState() and no stored tile: validate() works on the fields alone.
        TilerState state;
        state.setNameText(name);
        state.setUsernameText(username);
        state.validate();
        // validate() writes the trimmed name back into the field, so the form shows what would be
        // saved.
        QCOMPARE(state.nameText(), nameAfter);
        QCOMPARE(state.nameValid(), nameError.isEmpty());
        QCOMPARE(state.nameError(), nameError);
        QCOMPARE(state.usernameValid(), usernameError.isEmpty());
        QCOMPARE(state.usernameError(), usernameError);
        // In contrast to the name, the user name must come out exactly as it was typed.
        QCOMPARE(state.usernameText(), username);
    }

    void createStoresTile_data() {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedCategory");
        // The category is stored in upper case, so "money" becomes "MONEY"; the other fields keep
        // their case.
        QTest::newRow("first tile of an empty vault") << 0 << "Bank"
                                                      << "alice"
                                                      << "s3cret"
                                                      << "money"
                                                      << "n"
                                                      << "Bank"
                                                      << "MONEY";
        // Only the name loses its padding. The user name, password and category keep their spaces,
        // and upper-casing leaves those of the category in place.
        QTest::newRow("after two tiles, padded name, padded category") << 2 << "  Mail  "
                                                                       << " bob "
                                                                       << " pw "
                                                                       << " work "
                                                                       << "line1\nline2"
                                                                       << "Mail"
                                                                       << " WORK ";
        // A category left empty on a new tile is stored as an empty text and not as an absent
        // value; the optional compared below tells the two apart.
        QTest::newRow("empty category, password and notes") << 1 << "X"
                                                            << "abc"
                                                            << ""
                                                            << ""
                                                            << ""
                                                            << "X"
                                                            << "";
        // Quotes and SQL in the values must arrive as plain text, with the table and its rows
        // intact. The category also grows: "ß" in upper case is "SS".
        QTest::newRow("quotes, backslashes, SQL and emoji") << 1 << "O'Brien \"Q\""
                                                            << "a\\b'; DROP TABLE tiles;--"
                                                            << "p%_'\"\\\U0001F600"
                                                            << "ß'x"
                                                            << "'); DELETE FROM users; --\n\U0001F44D"
                                                            << "O'Brien \"Q\""
                                                            << "SS'X";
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
        awaitTask(state->submit());

        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        const QList<Tile> tiles = storedTiles();
        QCOMPARE(tiles.size(), existing + 1);
        const Tile created = tiles.constLast();
        // Positions count from 1, and a new tile goes to the end: with two tiles already there it
        // gets 3.
        QCOMPARE(created.indexNumber, existing + 1);
        QCOMPARE(created.iconCode, 58513);
        QCOMPARE(created.name, storedName);
        QCOMPARE(created.username, username);
        QCOMPARE(created.password, password);
        QCOMPARE(created.category, std::optional<QString>(storedCategory));
        QCOMPARE(created.notes, notes);
        QVERIFY(!created.favorite && !created.selected && !created.editing);
        // The form keeps the trimmed name after the save, in line with the stored row.
        QCOMPARE(state->nameText(), storedName);
        // A successful save closes the editor without a message.
        QVERIFY(Messenger::instance()->history().isEmpty());
    }

    void rejectedCreateStoresNothing() {
        auto state = openEditor();
        // Both fields are wrong at once, and both must be marked: a bad name does not end the
        // check before the user name.
        state->setNameText(QStringLiteral("   "));
        state->setUsernameText(QStringLiteral("ab"));
        awaitTask(state->submit());
        QCOMPARE(storedTiles().size(), 0);
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        // The three spaces are already trimmed away although the save was refused.
        QCOMPARE(state->nameText(), QString());
        QVERIFY(!state->nameValid() && !state->usernameValid());
    }

    void doublePressCreatesOneTile() {
        auto state = openEditor();
        state->setNameText(QStringLiteral("Once"));
        state->setUsernameText(QStringLiteral("abc"));
        state->confirm();
        // The second press comes before events can run, so the first save is still busy and this
        // one must not start another.
        state->confirm();
        QTRY_COMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        // The rows are counted after the work has ended; counting earlier could miss a second tile
        // still being written.
        QTRY_VERIFY(!state->busy());
        QCOMPARE(storedTiles().size(), 1);
        // Each press gives its impulse, even the one that stores nothing.
        QCOMPARE(m_fixture.impulses(), 2);
    }

    void editKeepsIdPositionAndMarks() {
        store(makeTile(QStringLiteral("A")));
        Tile target = makeTile(QStringLiteral("B"));
        target = store(target);
        Tile changed = target;
        // A position and marks that differ from those of a fresh tile, so that a save which reset
        // them would be noticed.
        changed.indexNumber = 7;
        changed.favorite = true;
        changed.selected = true;
        awaitTask(DB::updateTiles(changed));
        store(makeTile(QStringLiteral("C")));
        markEditing(changed);
        // Taken after the mark is set, as the reference for the tiles that the save must leave
        // alone.
        const QList<Tile> before = storedTiles();

        auto state = openEditor();
        QVERIFY(state->editMode());
        state->setNameText(QStringLiteral(" Renamed "));
        state->setUsernameText(QStringLiteral("new user"));
        state->setPasswordText(QStringLiteral("new'pw"));
        state->setCategoryText(QStringLiteral("home "));
        state->setNotesText(QStringLiteral("fresh"));
        awaitTask(state->submit());

        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        const QList<Tile> after = storedTiles();
        // An edit writes over its row: the count stays the same, and the tile is found again under
        // its old id.
        QCOMPARE(after.size(), before.size());
        const Tile saved = storedTile(*target.id);
        QCOMPARE(saved.indexNumber, 7);
        // Saving clears the editing mark and leaves the other two marks as they were.
        QVERIFY(saved.favorite && saved.selected && !saved.editing);
        QCOMPARE(saved.name, QStringLiteral("Renamed"));
        QCOMPARE(saved.username, QStringLiteral("new user"));
        QCOMPARE(saved.password, QStringLiteral("new'pw"));
        // Edited text follows the same rules as on a new tile: upper case, with the space at the
        // end kept.
        QCOMPARE(saved.category, std::optional<QString>(QStringLiteral("HOME ")));
        QCOMPARE(saved.notes, QStringLiteral("fresh"));
        QCOMPARE(saved.iconCode, 57898);
        // Every other tile must equal its earlier copy in full. The edited one is skipped, as it
        // was checked field by field.
        for (const Tile& t : before) {
            if (t.id != target.id)
                QCOMPARE(storedTile(*t.id), t);
        }
        QVERIFY(Messenger::instance()->history().isEmpty());
    }

    // Values read from a vault file, however long, are shown whole and an unchanged Save stores
    // exactly the same row: the limits only refuse typing.
    void unchangedSaveStoresSameRow_data() {
        // Each row puts one value into one column of an otherwise ordinary tile, so a failure
        // points to the field that was altered on the way through the editor.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        const QString keys = QStringLiteral("🔑");
        // 1 + 16 characters, but 1 + 32 = 33 UTF-16 units. The leading letter shifts the pairs, so
        // a cut at 32 units would split the last key.
        QTest::newRow("name over the limit, astral")
            << "name" << QVariant(QStringLiteral("a") + keys.repeated(16));
        QTest::newRow("name at the limit, astral") << "name" << QVariant(keys.repeated(32));
        // Forty characters in eighty code points, past the 32 characters that can be typed into a
        // name.
        QTest::newRow("name with marks") << "name" << QVariant(QStringLiteral("e\u0301").repeated(40));
        // A changed name is trimmed on saving; one that was not touched must keep its spaces.
        QTest::newRow("name with spaces around") << "name" << QVariant(QStringLiteral("  Bank "));
        QTest::newRow("username over the limit") << "username" << QVariant(QStringLiteral("u").repeated(50));
        // A Wi-Fi key or a PIN arrives without a user name; a short one is the owner's too.
        QTest::newRow("username empty from an import") << "username" << QVariant(QString(""));
        // Two characters would be refused if typed, yet an untouched value passes.
        QTest::newRow("username of 2 from an import") << "username" << QVariant(QStringLiteral("ab"));
        QTest::newRow("password of 1000") << "password" << QVariant(QStringLiteral("p").repeated(1000));
        QTest::newRow("password astral") << "password" << QVariant(keys.repeated(300));
        QTest::newRow("category of 24") << "category" << QVariant(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"));
        // Upper-casing is for an edited category; an untouched one stays in lower case.
        QTest::newRow("category in lower case") << "category" << QVariant(QStringLiteral("work"));
        // An invalid QVariant is bound as NULL, and the save must leave NULL there instead of an
        // empty text.
        QTest::newRow("category absent") << "category" << QVariant();
        QTest::newRow("category grown by upper-casing")
            << "category" << QVariant(QStringLiteral("SS").repeated(12));
        // 600 characters lie within the 1024 that can be typed, but their 1200 UTF-16 units do
        // not; a limit counted in units would cut them.
        QTest::newRow("notes of 600 keys") << "notes" << QVariant(keys.repeated(600));
        QTest::newRow("notes of 40000") << "notes" << QVariant(QStringLiteral("n").repeated(40000));
        // Too long to edit: shown in part and kept as it is.
        QTest::newRow("notes of 4 MB, astral")
            << "notes" << QVariant((QStringLiteral("n\n") + keys).repeated(700000));
    }
    void unchangedSaveStoresSameRow() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        Tile target = store(makeTile(QStringLiteral("Target")));
        {
            // As another edition would have written it.
            RawDb raw(DB::databasePath());
            // The column name is put into the statement as text because a placeholder can stand
            // for a value but not for a column. The value itself is bound.
            raw.rows(QStringLiteral("UPDATE tiles SET %1 = ? WHERE id = ?").arg(column), {value, *target.id});
        }
        // Read again, since the copy from store() still holds the value from before the raw
        // update.
        target = storedTile(*target.id);
        markEditing(target);
        // hex() compares the stored bytes, so no text conversion can hide a difference. typeof()
        // is needed for the category because hex() gives an empty string for NULL and for empty
        // text alike. The editing mark is left out, as the save is meant to change it.
        const QString rowSql = QStringLiteral(
            "SELECT typeof(category)||hex(category), indexNumber, iconCode, hex(name), hex(username), "
            "hex(password), hex(notes), favorite, selected FROM tiles WHERE id = ?");
        const QList<QVariantList> before = RawDb(DB::databasePath()).rows(rowSql, {*target.id});

        auto state = openEditor();
        QVERIFY(state->editMode());
        QCOMPARE(state->nameText(), target.name);
        QCOMPARE(state->usernameText(), target.username);
        QCOMPARE(state->passwordText(), target.password);
        QCOMPARE(state->categoryText(), target.category.value_or(QString()));
        QCOMPARE(state->notesText(), target.notes);
        // The view writes back what it shows; that is no edit.
        state->setNameText(state->nameText());
        // For notes too long to edit, this call must change nothing, and for the others it must
        // not count as typing.
        state->setNotesText(state->notesText());
        awaitTask(state->submit());
        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
        QCOMPARE(RawDb(DB::databasePath()).rows(rowSql, {*target.id}), before);
        // The one column that does differ: the mark is cleared although no other value was
        // changed.
        QCOMPARE(RawDb(DB::databasePath())
                     .value(QStringLiteral("SELECT editing FROM tiles WHERE id = ?"), {*target.id}),
                 QVariant(qlonglong(0)));
        QVERIFY2(m_fixture.unhandled.isEmpty(), qPrintable(m_fixture.unhandled.join('\n')));
    }

    // A tile that arrived without a user name saves after its notes changed; a user name typed
    // into it, or into a new tile, still follows the rule.
    void emptyImportedUsernameMayStay_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        // An empty typed value means that the user name is not touched at all, not that it is set
        // to an empty text.
        QTest::newRow("left empty") << QString() << true;
        QTest::newRow("two typed") << QStringLiteral("ab") << false;
        QTest::newRow("three typed") << QStringLiteral("abc") << true;
    }
    void emptyImportedUsernameMayStay() {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        Tile target = makeTile(QStringLiteral("Wi-Fi"));
        // Cleared before storing, so the editor loads an empty user name and does not see it being
        // emptied.
        target.username.clear();
        target = store(target);
        markEditing(target);
        auto state = openEditor();
        QVERIFY(state->editMode());
        // A real change elsewhere in the tile, so the save has something to write and the user
        // name rule is put to the test.
        state->setNotesText(QStringLiteral("new notes"));
        if (!typed.isEmpty())
            state->setUsernameText(typed);
        awaitTask(state->submit());
        QCOMPARE(state->usernameValid(), saved);
        // Refusal is for the whole tile: with "ab" typed, the new notes must not reach the row
        // either.
        QCOMPARE(storedTile(*target.id).notes == QStringLiteral("new notes"), saved);
        if (saved)
            QCOMPARE(storedTile(*target.id).username, typed);
    }

    // A note longer than the editor lays out (one from elsewhere) is shown only in part, in whole
    // characters, refuses edits, and is saved as it was read; one at the length the editor takes is
    // an ordinary note.
    void longNotesAreKeptAsTheyAre_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("kept");
        // Taken from TilerState, so the rows stay at the edge if the limit changes.
        const qsizetype limit = TilerState::notesEditableLimit();
        // The limit itself is still editable; one more letter makes the note a kept one.
        QTest::newRow("at the limit") << QStringLiteral("a").repeated(limit) << false;
        QTest::newRow("one over") << QStringLiteral("a").repeated(limit + 1) << true;
        // Clusters of four units across the edge of the part shown: none is cut.
        QTest::newRow("flags") << QStringLiteral("\U0001F1E9\U0001F1EA").repeated(limit) << true;
        // One single character, but limit + 6 UTF-16 units. It is kept as too long, so the length
        // is measured in units and not in characters.
        QTest::newRow("one cluster longer than the part shown")
            << QStringLiteral("e") + QStringLiteral("\u0301").repeated(limit + 5) << true;
    }
    void longNotesAreKeptAsTheyAre() {
        QFETCH(QString, notes);
        QFETCH(bool, kept);
        Tile tile = makeTile(QStringLiteral("Long"));
        tile.notes = notes;
        tile = store(tile);
        markEditing(tile);
        auto state = openEditor();
        QVERIFY(state->editMode());
        // notesKept() separates the two kinds of note: false for one that can be edited, true for
        // one that is held as it was read.
        QCOMPARE(state->notesKept(), kept);
        // notesText() gives the whole note in both cases; it is notesShown() that may be shorter.
        QCOMPARE(state->notesText(), notes);
        if (!kept) {
            QCOMPARE(state->notesShown(), notes);
            return;
        }
        const QString shown = state->notesShown();
        // What is shown has to be the true beginning of the note, with nothing added, such as an
        // ellipsis.
        QVERIFY(notes.startsWith(shown));
        QVERIFY(Characters::count(shown) <= TilerState::notesPreviewLength());
        // The part shown ends between two characters of the note.
        QCOMPARE(Characters::left(notes, Characters::count(shown)), shown);
        // The owner must be told why the field refuses typing, so this text may not be empty.
        QVERIFY(!TilerState::notesKeptText().isEmpty());
        QSignalSpy changed(state.get(), &TilerState::notesTextChanged);
        // Refused silently: no change signal and no change of text. Accepting it would replace a
        // long note with whatever was typed over its visible part.
        state->setNotesText(QStringLiteral("typed over"));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(state->notesText(), notes);
        awaitTask(state->submit());
        // The whole note is stored, not the part that was shown.
        QCOMPARE(storedTile(*tile.id).notes, notes);
    }

    // Typing is refused past each limit, in whole characters; what was kept is what is stored.
    void typingStopsAtTheLimit_data() {
        // The rows fix the limits in characters: 32 for a name or user name, 256 for a password,
        // 12 for a category and 1024 for notes.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QString a11 = QStringLiteral("A").repeated(11);
        // Eleven letters and an emoji are 12 characters but 13 units. The emoji must fit whole,
        // and the "!" after it is the 13th character and is refused.
        QTest::newRow("category, emoji as the 12th") << "category" << a11 + "😀!" << a11 + "😀";
        QTest::newRow("category, 13 letters")
            << "category" << QStringLiteral("A").repeated(13) << QStringLiteral("A").repeated(12);
        QTest::newRow("name, 31 letters and an emoji")
            << "name" << QStringLiteral("a").repeated(31) + "😀😀" << QStringLiteral("a").repeated(31) + "😀";
        QTest::newRow("name, 40 emoji")
            << "name" << QStringLiteral("😀").repeated(40) << QStringLiteral("😀").repeated(32);
        // A flag is one character of four UTF-16 units, so the 32 that are kept take up 128 units.
        QTest::newRow("username, flags")
            << "username" << QStringLiteral("🇫🇷").repeated(33) << QStringLiteral("🇫🇷").repeated(32);
        QTest::newRow("password, 257")
            << "password" << QStringLiteral("p").repeated(257) << QStringLiteral("p").repeated(256);
        // 1030 letters with a mark each: 1024 pairs stay, which is 2048 units, and no letter loses
        // its mark.
        QTest::newRow("notes, marks") << "notes" << QStringLiteral("e\u0301").repeated(1030)
                                      << QStringLiteral("e\u0301").repeated(1024);
    }
    void typingStopsAtTheLimit() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TilerState state;
        using Setter = void (TilerState::*)(const QString&);
        using Getter = QString (TilerState::*)() const;
        // Maps the field name of a data row to its setter and getter, so one body serves all five
        // fields. A row with a name not listed here would get null member pointers from value().
        const QHash<QString, std::pair<Setter, Getter>> fields{
            {"name", {&TilerState::setNameText, &TilerState::nameText}},
            {"username", {&TilerState::setUsernameText, &TilerState::usernameText}},
            {"password", {&TilerState::setPasswordText, &TilerState::passwordText}},
            {"category", {&TilerState::setCategoryText, &TilerState::categoryText}},
            {"notes", {&TilerState::setNotesText, &TilerState::notesText}},
        };
        const auto [set, get] = fields.value(field);
        // Typed one character at a time, as the owner does.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, typed);
        qsizetype from = 0;
        // toNextBoundary() returns -1 after the last boundary, which ends the loop. Each round
        // appends to what the field really holds, so a refused character is not carried into the
        // next one.
        while (finder.toNextBoundary() > 0) {
            (state.*set)((state.*get)() + typed.mid(from, finder.position() - from));
            from = finder.position();
        }
        QCOMPARE((state.*get)(), kept);
        // Pasted at once, the same.
        (state.*set)(QString());
        (state.*set)(typed);
        // A paste that is too long is cut at the limit and not refused as a whole: of 13 letters,
        // 12 remain.
        QCOMPARE((state.*get)(), kept);
    }

    // "ß" is one character typed, "SS" stored: the grown category is stored, and a later Save of
    // the tile (here only its icon changed) keeps it.
    void upperCasingMayGrowTheCategory() {
        auto state = openEditor();
        state->setNameText(QStringLiteral("Straße"));
        state->setUsernameText(QStringLiteral("user"));
        // Twelve characters, exactly the limit for typing. Upper case makes them 24 letters, and
        // this happens on saving, so the form still shows the "ß".
        state->setCategoryText(QStringLiteral("ß").repeated(12));
        QCOMPARE(state->categoryText(), QStringLiteral("ß").repeated(12));
        awaitTask(state->submit());
        Tile saved = storedTiles().constLast();
        QCOMPARE(saved.category, std::optional<QString>(QStringLiteral("SS").repeated(12)));

        markEditing(saved);
        pushEditor();
        TilerState again;
        // The load is awaited directly here, so no polling for the mode is needed before the
        // fields are read.
        awaitTask(again.loadEditingTile());
        // 24 letters are twice what can be typed, but the limit must not cut a value that is
        // loaded.
        QCOMPARE(again.categoryText(), QStringLiteral("SS").repeated(12));
        awaitTask(again.submit());
        QCOMPARE(storedTile(*saved.id).category, std::optional<QString>(QStringLiteral("SS").repeated(12)));
    }

    void rejectedSaveThenCorrected() {
        Tile target = store(makeTile(QStringLiteral("Mail")));
        store(makeTile(QStringLiteral("Other")));
        markEditing(target);
        auto state = openEditor();
        QVERIFY(state->editMode());
        state->setNameText(QStringLiteral("  "));
        // The tile was stored with a user name, so emptying it is an edit and the rule applies; an
        // empty one is accepted where it arrived empty.
        state->setUsernameText(QString());
        awaitTask(state->submit());
        QVERIFY(!state->nameValid());
        QCOMPARE(state->nameError(), QStringLiteral("Enter a name."));
        QCOMPARE(state->usernameError(), QStringLiteral("This field is required."));
        QCOMPARE(state->nameText(), QString());
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        // The expected row is the tile as first stored, plus the editing mark. The mark has to
        // survive a refused save, because the editor is still open on this tile.
        Tile unchanged = target;
        unchanged.editing = true;
        QCOMPARE(storedTile(*target.id), unchanged); // nothing written, the mark in place

        state->setNameText(QStringLiteral("Webmail"));
        state->setUsernameText(QStringLiteral("carol"));
        // The same editor submits again: the first refusal must leave it neither busy nor stuck
        // with old errors.
        awaitTask(state->submit());
        QVERIFY(state->nameValid() && state->usernameValid());
        QVERIFY(state->nameError().isEmpty() && state->usernameError().isEmpty());
        // Still two tiles, so the second attempt updated its row and did not add one.
        QCOMPARE(storedTiles().size(), 2);
        const Tile saved = storedTile(*target.id);
        QCOMPARE(saved.name, QStringLiteral("Webmail"));
        QCOMPARE(saved.username, QStringLiteral("carol"));
        QVERIFY(!saved.editing);
        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
    }

    void closesOnlyItself_data() {
        // The column holds the whole stack, expected both before and after the save; the last
        // entry tells the test how to build it.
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
        if (stack.last().startsWith(QStringLiteral("dialog:"))) {
            // Here the editor stays in the stack, with a dialog above it. Popping the top would
            // close the dialog instead.
            Navigator::instance()->openDialog(QStringLiteral("other"));
        } else {
            // Here the editor's screen is gone altogether while its state lives on, as if the
            // owner had moved away during a save.
            Navigator::instance()->setRoot(Screens::Home);
            Async::fireAndForget(Navigator::instance()->push(Screens::Settings));
        }
        // Checked before the save, so that the comparison at the end starts from the intended
        // stack. It also shows that push() has placed the new screen by the time it returns.
        QCOMPARE(Navigator::instance()->stack(), stack);
        state->setNameText(QStringLiteral("Name"));
        state->setUsernameText(QStringLiteral("user"));
        awaitTask(state->submit());
        // The tile is stored even though the editor cannot close itself.
        QCOMPARE(storedTiles().size(), 1);
        QCOMPARE(Navigator::instance()->stack(), stack);
    }

    void failedLoadLeavesCreateForm() {
        // Broken before the state starts, so it is the search for the marked tile that fails.
        breakDatabase();
        pushEditor();
        TilerState state;
        state.initState();
        // The load fails some time after initState() has returned, so the test waits for the error
        // to be reported.
        QTRY_COMPARE(m_fixture.unhandled.size(), 1);
        QVERIFY(!state.editMode());
        QCOMPARE(state.title(), QStringLiteral("CREATE"));
        // The owner is told exactly once, and the form stays in create mode instead of showing a
        // half-loaded tile.
        QCOMPARE(Messenger::instance()->history(),
                 QStringList{QStringLiteral(
                     "Could not read the tile: the vault file is damaged or is not a vault.")});
        repairDatabase();
    }

    void failedSaveLeavesEditorOpen_data() {
        QTest::addColumn<bool>("edit");
        QTest::newRow("create") << false;
        QTest::newRow("edit") << true;
    }
    void failedSaveLeavesEditorOpen() {
        QFETCH(bool, edit);
        // Stored in both cases; without the mark it is just another tile, and the editor opens to
        // create a new one.
        Tile target = store(makeTile(QStringLiteral("Kept")));
        if (edit)
            markEditing(target);
        auto state = openEditor();
        QCOMPARE(state->editMode(), edit);
        state->setNameText(QStringLiteral("Typed"));
        state->setUsernameText(QStringLiteral("typed user"));
        // Broken after the editor has opened, so the load succeeds and the failure falls on the
        // save.
        breakDatabase();
        // confirm() hands back nothing to await, as when the button is pressed; its error
        // therefore ends up in the unhandled list and in a message.
        state->confirm();
        QTRY_COMPARE(m_fixture.unhandled.size(), 1);
        // busy has to be released after a failure too, or the editor would refuse every later
        // attempt.
        QTRY_VERIFY(!state->busy());
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        QCOMPARE(state->editMode(), edit);
        // The typed text must survive, so that the owner can try again without entering it anew.
        QCOMPARE(state->nameText(), QStringLiteral("Typed"));
        // The first words depend on the mode, save or add; the reason after the colon is the same
        // for both.
        QCOMPARE(Messenger::instance()->history(),
                 QStringList{(edit ? QStringLiteral("Could not save") : QStringLiteral("Could not add")) +
                             QStringLiteral(": the vault file is damaged or is not a vault.")});
        // The database comes back: the same editor can still save.
        repairDatabase();
        // Nothing is typed again: the fields kept from the failed attempt are enough for this
        // save, which then closes the editor.
        awaitTask(state->submit());
        QCOMPARE(Navigator::instance()->stack(), QStringList{QStringLiteral("Home")});
    }
};

TESSELY_TEST_MAIN(TestTiler)
#include "tst_tiler.moc"
