// The operations of the vault database on a real file: what each statement changes and returns.
#include "Await.h"
#include "RawDb.h"
#include "TestEnv.h"
#include "TileFactory.h"
#include "models/vault/DB.h"

#include <QGuiApplication>
#include <QtTest>

#include <stdexcept>

namespace {

// Each test writes through the DB functions and then checks the result twice: once as the program
// reads it back, with tiles() or DB::loadUser(), and once as the raw rows on disk, with dump() or
// a separate RawDb connection. The two views differ on purpose: tiles() follows the index number,
// while dump() follows the id. The expectations use fixed ids that count up from 1, so they hold
// only because init() starts every test and every data row on a fresh vault.
QList<Tile> tiles() {
    return awaitTask(DB::loadTiles());
}

void create(const Tile& tile) {
    awaitTask(DB::createTile(tile));
}

// The whole tiles table as stored, ordered by id.
QList<QVariantList> dump() {
    // The columns come by position, and the tests below rely on it: 0 is the id, 1 the category, 2
    // the index number, 3 to 7 the icon code, name, username, password and notes, and 8 to 10
    // favorite, selected and editing. A change of column order in the table breaks these checks.
    RawDb raw(DB::databasePath());
    return raw.rows(QStringLiteral("SELECT * FROM tiles ORDER BY id"));
}

} // namespace

class TestDbOps : public QObject {
    Q_OBJECT

private slots:
    void init() { TestEnv::freshStart(); }

    // createUser ignores the id it is given: Ann asks for 42 and gets 1. loadUser answers at most
    // the first user, so Bob has to be looked up with raw SQL to show that he was stored as row 2.
    void ownerIsTheFirstUser() {
        QVERIFY(awaitTask(DB::loadUser()).isEmpty());
        awaitTask(DB::createUser(User{qint64(42), "Ann", "master"}));
        awaitTask(DB::createUser(User{std::nullopt, "Bob", "other"}));
        const QList<User> users = awaitTask(DB::loadUser());
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.first().id, std::optional<qint64>(1));
        QCOMPARE(users.first().username, QStringLiteral("Ann"));
        QCOMPARE(users.first().password, QStringLiteral("master"));
        RawDb raw(DB::databasePath());
        QCOMPARE(raw.value("SELECT username FROM users WHERE id = 2").toString(), QStringLiteral("Bob"));
    }

    // The new name goes to every row of users, not only to the owner's, and the passwords stay as
    // they were.
    void changeNameKeepsPasswords() {
        awaitTask(DB::createUser(User{std::nullopt, "Ann", "master"}));
        awaitTask(DB::createUser(User{std::nullopt, "Bob", "other"}));
        awaitTask(DB::changeName("Cleo"));
        RawDb raw(DB::databasePath());
        const auto rows = raw.rows("SELECT id, username, password FROM users ORDER BY id");
        QCOMPARE(rows,
                 (QList<QVariantList>{{qlonglong(1), "Cleo", "master"}, {qlonglong(2), "Cleo", "other"}}));
    }

    // A new tile gets the next free id (1 here, not 99) and starts with all three marks off,
    // whatever the caller passed; its other fields are stored as given.
    void createTileIgnoresMarksAndId() {
        Tile tile = makeTile("a", 5, "WORK", true);
        tile.id = 99;
        create(tile);
        const QList<Tile> list = tiles();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().id, std::optional<qint64>(1));
        Tile expected = tile;
        expected.id = 1;
        expected.favorite = expected.selected = expected.editing = false;
        QCOMPARE(list.first(), expected);
        // The marks must be stored as the integer 0, not as NULL.
        QCOMPARE(dump().first().mid(8), (QVariantList{qlonglong(0), qlonglong(0), qlonglong(0)}));
    }

    void createTileWithoutCategoryStoresNull() {
        create(makeTile("a", 0, std::nullopt));
        QVERIFY(!tiles().first().category);
        // Column 1 is the category. An invalid QVariant stands for SQL NULL; an empty string would
        // be valid and fail here.
        QVERIFY(!dump().first().at(1).isValid());
    }

    // The first three rows set one mark each, so two swapped columns would show: "f" must be
    // stored as 1, 0, 0.
    void updateTilesWritesMarksAsOneAndZero_data() {
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("editing");
        QTest::newRow("f") << true << false << false;
        QTest::newRow("s") << false << true << false;
        QTest::newRow("e") << false << false << true;
        QTest::newRow("all") << true << true << true;
    }
    void updateTilesWritesMarksAsOneAndZero() {
        QFETCH(bool, favorite);
        QFETCH(bool, selected);
        QFETCH(bool, editing);
        create(makeTile("a", 0));
        // The tile is read back first because updateTiles finds its row by id, which makeTile does
        // not know.
        Tile tile = tiles().first();
        tile.favorite = favorite;
        tile.selected = selected;
        tile.editing = editing;
        awaitTask(DB::updateTiles(tile));
        QCOMPARE(dump().first().mid(8),
                 (QVariantList{qlonglong(favorite), qlonglong(selected), qlonglong(editing)}));
        QCOMPARE(tiles().first(), tile);
    }

    // Only a stored 1 reads as set; 2 and -1, which the program does not write itself, read as not
    // set.
    void storedMarksReadTolerantly() {
        create(makeTile("a", 0));
        RawDb raw(DB::databasePath());
        raw.exec("UPDATE tiles SET favorite = 2, selected = 1, editing = -1");
        const Tile tile = tiles().first();
        QVERIFY(!tile.favorite);
        QVERIFY(tile.selected);
        QVERIFY(!tile.editing);
    }

    void updateTilesSetsEveryColumnOfItsRow() {
        create(makeTile("a", 0));
        create(makeTile("b", 1));
        const QVariantList other = dump().at(1);
        Tile changed = makeTile("z", 9, "HOME", true);
        changed.id = 1;
        awaitTask(DB::updateTiles(changed));
        // With index number 9 the changed tile now sorts after "b" (1), so it is last here, while
        // in dump() "b" stays at position 1 because its id is 2.
        QCOMPARE(tiles().last(), changed);
        QCOMPARE(dump().at(1), other);
    }

    void updateTilesWithoutIdChangesNothing() {
        create(makeTile("a", 0));
        create(makeTile("b", 1));
        const auto before = dump();
        awaitTask(DB::updateTiles(makeTile("z", 9, "HOME", true)));
        QCOMPARE(dump(), before);
    }

    // editTile finds its row by the stored editing mark and ignores the id in its argument: the
    // edit names id 3, yet row 2 changes.
    void editTileUsesTheMark() {
        create(makeTile("a", 0));
        create(makeTile("b", 1));
        create(makeTile("c", 2));
        Tile marked = tiles().at(1);
        marked.editing = true;
        marked.favorite = true;
        awaitTask(DB::updateTiles(marked));
        const auto before = dump();

        Tile edit = makeTile("new", 77, "HOME", false);
        edit.id = 3;
        awaitTask(DB::editTile(edit));

        const auto after = dump();
        QCOMPARE(after.at(0), before.at(0));
        QCOMPARE(after.at(2), before.at(2));
        // The texts, category and icon code come from the edit. The index number stays 1 instead
        // of becoming 77, favorite keeps its 1, and the editing mark is cleared, which ends the
        // edit.
        const QVariantList expected{qlonglong(2), "HOME",        qlonglong(1),  edit.iconCode,
                                    "new",        edit.username, edit.password, edit.notes,
                                    qlonglong(1), qlonglong(0),  qlonglong(0)};
        QCOMPARE(after.at(1), expected);
    }

    void editTileWithoutMarkChangesNothing() {
        create(makeTile("a", 0));
        const auto before = dump();
        awaitTask(DB::editTile(makeTile("new", 7, "HOME")));
        QCOMPARE(dump(), before);
        // With no marked tile there is nothing to return, and callers must expect this exception.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, awaitTask(DB::returnEditingTile()));
    }

    void returnEditingTileGivesTheMarkedTile() {
        // The index numbers run against the ids (3, 2, 1, 0), so position 2 in the list is the
        // tile with id 2 and name "1". A lookup by position or by lowest id would return another
        // tile.
        for (int i = 0; i < 4; ++i)
            create(makeTile(QString::number(i), 3 - i));
        QList<Tile> list = tiles();
        Tile marked = list.at(2);
        marked.editing = true;
        awaitTask(DB::updateTiles(marked));
        QCOMPARE(awaitTask(DB::returnEditingTile()), marked);
        awaitTask(DB::doneEditingTile());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, awaitTask(DB::returnEditingTile()));
        QCOMPARE(RawDb(DB::databasePath()).value("SELECT SUM(editing) FROM tiles").toLongLong(), 0);
    }

    void idsAreNeverReused() {
        awaitTask(DB::createUser(User{std::nullopt, "Ann", "pw"}));
        for (int i = 0; i < 3; ++i)
            create(makeTile(QString::number(i), i));
        // Id 3 is the highest, so a table that took the highest existing id plus one would hand it
        // out again; the next tile must get 4.
        awaitTask(DB::deleteTilesWithID(3));
        create(makeTile("x", 3));
        QCOMPARE(tiles().last().id, std::optional<qint64>(4));
        // This empties the tiles but keeps the user and the id counter, so the next tile gets 5,
        // not 1.
        awaitTask(DB::deleteAccounts());
        QCOMPARE(awaitTask(DB::getTilesLength()), 0);
        create(makeTile("y", 0));
        QCOMPARE(tiles().first().id, std::optional<qint64>(5));
        QCOMPARE(awaitTask(DB::loadUser()).size(), 1);
    }

    void loadTilesOrdersByIndexNumber_data() {
        QTest::addColumn<QList<qint64>>("indexes");
        QTest::newRow("0 2 1") << QList<qint64>{0, 2, 1};
        QTest::newRow("reversed") << QList<qint64>{5, 4, 3, 2, 1};
        // Equal index numbers are allowed. The test checks the sequence of numbers but not which
        // of two equal tiles comes first.
        QTest::newRow("ties and gaps") << QList<qint64>{7, 1, 7, 0, 1, 30};
        QTest::newRow("negative") << QList<qint64>{3, -1, 0};
    }
    void loadTilesOrdersByIndexNumber() {
        QFETCH(QList<qint64>, indexes);
        for (qsizetype i = 0; i < indexes.size(); ++i)
            create(makeTile(QString::number(i), indexes.at(i)));
        const QList<Tile> list = tiles();
        QCOMPARE(list.size(), indexes.size());
        QList<qint64> got;
        QSet<qint64> ids;
        for (const Tile& t : list) {
            got.append(t.indexNumber);
            ids.insert(*t.id);
            // Tiles are named from 0 and ids count from 1 in order of creation, so this shows that
            // sorting kept each name with its own id.
            QCOMPARE(t.name, QString::number(*t.id - 1));
        }
        QList<qint64> sorted = indexes;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(got, sorted);
        // Distinct ids show that no tile was returned twice in place of another.
        QCOMPARE(ids.size(), indexes.size());
    }

    void loadTilesEmpty() { QVERIFY(tiles().isEmpty()); }

    // Case and trailing spaces count, and a tile without a category does not match the empty
    // filter. The result is not sorted by index number: "a" (5) comes before "f" (0).
    void filterIsExactAndInEngineOrder() {
        create(makeTile("a", 5, "WORK"));
        create(makeTile("b", 4, "work"));
        create(makeTile("c", 3, "WORK "));
        create(makeTile("d", 2, std::nullopt));
        create(makeTile("e", 1, "WORKS"));
        create(makeTile("f", 0, "WORK"));
        QCOMPARE(names(awaitTask(DB::loadFilteredTiles("WORK"))), QStringList({"a", "f"}));
        QCOMPARE(names(awaitTask(DB::loadFilteredTiles("work"))), QStringList({"b"}));
        QVERIFY(awaitTask(DB::loadFilteredTiles("Work")).isEmpty());
        QVERIFY(awaitTask(DB::loadFilteredTiles("")).isEmpty());
    }

    void storeOrderTouchesOnlyIndexAndEditing() {
        for (int i = 0; i < 4; ++i)
            create(makeTile(QString::number(i), 10 + i));
        QList<Tile> list = tiles();
        for (Tile& t : list) {
            t.editing = true;
            // Favorites alternate between rows, so a statement that set them all to one value
            // would be noticed.
            t.favorite = (*t.id % 2) == 0;
            t.selected = true;
            awaitTask(DB::updateTiles(t));
        }
        const auto before = dump();
        // Each listed id gets its position as index number: 3 gets 0, 1 gets 1, 2 gets 2. The
        // unknown 99 adds no row. Tile 4 is not listed and keeps both its index number 13 and its
        // editing mark.
        awaitTask(DB::storeOrder({3, 1, 2, 99}));
        const auto after = dump();
        QCOMPARE(after.size(), before.size());
        const QHash<qint64, qint64> expectedIndex{{3, 0}, {1, 1}, {2, 2}};
        for (qsizetype r = 0; r < after.size(); ++r) {
            const qint64 id = after.at(r).at(0).toLongLong();
            QVariantList expected = before.at(r);
            if (expectedIndex.contains(id)) {
                expected[2] = expectedIndex.value(id);
                expected[10] = qlonglong(0);
            }
            QCOMPARE(after.at(r), expected);
        }
        QCOMPARE(names(tiles()), QStringList({"2", "0", "1", "3"}));
    }

    void markOperations() {
        for (int i = 0; i < 4; ++i)
            create(makeTile(QString::number(i), i));
        // The loop copies each tile because it changes the copy before writing it back.
        for (Tile t : tiles()) {
            t.selected = *t.id != 2;
            t.editing = *t.id == 3;
            awaitTask(DB::updateTiles(t));
        }
        awaitTask(DB::doneEditingTile());
        QCOMPARE(RawDb(DB::databasePath()).value("SELECT SUM(editing) FROM tiles").toLongLong(), 0);
        // Tiles 1, 3 and 4 were selected. Once unselected, the delete that follows must remove
        // nothing, so four tiles remain.
        awaitTask(DB::unselectTiles());
        awaitTask(DB::deleteSelectedTiles());
        QCOMPARE(awaitTask(DB::getTilesLength()), 4);
        Tile t = tiles().at(1);
        t.selected = true;
        awaitTask(DB::updateTiles(t));
        awaitTask(DB::deleteSelectedTiles());
        QCOMPARE(names(tiles()), QStringList({"0", "2", "3"}));
        awaitTask(DB::deleteTilesWithID(1));
        // Deleting an id that does not exist is not an error and changes nothing.
        awaitTask(DB::deleteTilesWithID(1000));
        QCOMPARE(names(tiles()), QStringList({"2", "3"}));
        QCOMPARE(awaitTask(DB::getTilesLength()), 2);
    }

    // Each text must reach the engine as a value, never as part of the statement: quotes, comment
    // signs and parameter names such as ?1 or :name have to come back unchanged.
    void trickyTextRoundTrips_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("it's \"quoted\" ''");
        QTest::newRow("injection") << QStringLiteral("x'); DROP TABLE tiles; --");
        QTest::newRow("comment and semicolon") << QStringLiteral("a -- b; c /* d */");
        QTest::newRow("emoji") << QStringLiteral("pw 😀🔐 ok");
        // Each of these characters takes two UTF-16 units in a QString, so both halves must
        // survive the conversion.
        QTest::newRow("above U+FFFF") << QString::fromUcs4(U"\U0001D11E\U00010348\U0010FFFD");
        QTest::newRow("newlines") << QStringLiteral("one\ntwo\r\nthree\r");
        // QStringLiteral keeps the full length of four units, including the last NUL; a QString
        // built from a plain char pointer would end after "a".
        QTest::newRow("embedded NUL") << QString(QStringLiteral("a\0b\0"));
        QTest::newRow("empty") << QString("");
        QTest::newRow("accents and RTL") << QStringLiteral("çåé עברית 漢字");
        QTest::newRow("long") << QString(20000, QChar(u'ß'));
        QTest::newRow("percent and question") << QStringLiteral("%s ?1 :name @x $y");
    }
    void trickyTextRoundTrips() {
        QFETCH(QString, text);
        Tile tile = makeTile(text, 0, text);
        tile.username = text;
        tile.password = text;
        tile.notes = text;
        create(tile);
        const Tile back = tiles().first();
        QCOMPARE(back.name, text);
        QCOMPARE(back.username, text);
        QCOMPARE(back.password, text);
        QCOMPARE(back.notes, text);
        QCOMPARE(back.category, std::optional<QString>(text));
        // The same text is now used in the filter's condition, so matching is tested as well as
        // storing.
        QCOMPARE(names(awaitTask(DB::loadFilteredTiles(text))), QStringList({text}));

        awaitTask(DB::createUser(User{std::nullopt, text, text}));
        QCOMPARE(awaitTask(DB::loadUser()).first(), (User{qint64(1), text, text}));
        awaitTask(DB::changeName(text + text));
        QCOMPARE(awaitTask(DB::loadUser()).first().username, text + text);
        // The table must still exist and hold exactly the one tile after all these statements.
        QCOMPARE(RawDb(DB::databasePath()).value("SELECT COUNT(*) FROM tiles").toLongLong(), 1);
    }
};

TESSELY_TEST_MAIN(TestDbOps)
#include "tst_db_ops.moc"
