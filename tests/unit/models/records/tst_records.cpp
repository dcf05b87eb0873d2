// Tile and User: the map form, tolerant marks and typed failures on rows that cannot be read.
#include "TestEnv.h"
#include "models/records/RecordError.h"
#include "models/records/RowMap.h"
#include "models/records/Tile.h"
#include "models/records/User.h"
#include "models/vault/DbSql.h"

#include <QGuiApplication>
#include <QtTest>

#include <sqlite3.h>

#include <functional>

namespace {

// A map in which every column is readable. Tests change or remove single keys in it, so an error
// can be put down to the key they touched.
QVariantMap fullTileMap() {
    return {{"id", qlonglong(7)},
            {"category", QStringLiteral("WORK")},
            {"indexNumber", qlonglong(3)},
            {"iconCode", qlonglong(0xe88a)},
            {"name", QStringLiteral("Mail")},
            {"username", QStringLiteral("me@example.org")},
            {"password", QStringLiteral("s3cret")},
            {"notes", QStringLiteral("two\nlines")},
            {"favorite", qlonglong(1)},
            {"selected", qlonglong(0)},
            {"editing", qlonglong(1)}};
}

// Records are read from a QVariantMap or a RowMap (the form rows come in); both must follow the
// same rules. (Tile rows straight from the engine are checked against the map form in the
// TileRowReader test.)
RowMap asRow(const QVariantMap& map) {
    // QVariantMap::keys() is sorted, so the columns come alphabetically, with "category" first,
    // and not in the table's order. A reader that went by position instead of by name would fail.
    // The values are gathered in the same order, so value i belongs to name i.
    auto names = std::make_shared<QStringList>(map.keys());
    QVariantList values;
    for (const QString& key : *names)
        values.append(map.value(key));
    return RowMap(names, values);
}

} // namespace

// Two kinds of strictness are checked. Marks accept anything and read as clear when in doubt; the
// other columns throw RecordError on a wrong type. Of those, only id and category may be null or
// absent.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void tileFromFullMap() {
        for (const Tile& tile : {Tile::fromJson(fullTileMap()), Tile::fromJson(asRow(fullTileMap()))}) {
            QCOMPARE(tile.id, std::optional<qint64>(7));
            QCOMPARE(tile.category, std::optional<QString>(QStringLiteral("WORK")));
            QCOMPARE(tile.indexNumber, 3);
            QCOMPARE(tile.iconCode, 0xe88a);
            QCOMPARE(tile.name, QStringLiteral("Mail"));
            QCOMPARE(tile.username, QStringLiteral("me@example.org"));
            QCOMPARE(tile.password, QStringLiteral("s3cret"));
            QCOMPARE(tile.notes, QStringLiteral("two\nlines"));
            QVERIFY(tile.favorite);
            QVERIFY(!tile.selected);
            QVERIFY(tile.editing);
        }
    }

    void tileOptionalValues_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("present");
        // Null comes in two forms, a variant holding nullptr and an invalid variant; both must
        // read as no value.
        QTest::newRow("id null") << "id" << QVariant::fromValue(nullptr) << false;
        QTest::newRow("id invalid") << "id" << QVariant() << false;
        QTest::newRow("id int") << "id" << QVariant(int(4)) << true;
        QTest::newRow("category null") << "category" << QVariant::fromValue(nullptr) << false;
        // An empty text is still a value: the category is present and empty, not missing.
        QTest::newRow("category empty text") << "category" << QVariant(QString("")) << true;
    }
    void tileOptionalValues() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, present);
        QVariantMap map = fullTileMap();
        map.insert(key, value);
        const Tile tile = Tile::fromJson(map);
        // The key picks which of the two optionals is checked.
        QCOMPARE(key == "id" ? tile.id.has_value() : tile.category.has_value(), present);
        // Leaving the key out altogether must read the same as null, whatever value the row had
        // put there.
        map.remove(key);
        const Tile absent = Tile::fromJson(map);
        QVERIFY(key == "id" ? !absent.id : !absent.category);
    }

    void tileMarks_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("set");
        QTest::newRow("integer 1") << QVariant(qlonglong(1)) << true;
        QTest::newRow("int 1") << QVariant(int(1)) << true;
        QTest::newRow("0") << QVariant(qlonglong(0)) << false;
        // Only the integer 1 sets a mark. A test for "not zero" would wrongly accept 2 and -1.
        QTest::newRow("2") << QVariant(qlonglong(2)) << false;
        QTest::newRow("-1") << QVariant(qlonglong(-1)) << false;
        QTest::newRow("null") << QVariant::fromValue(nullptr) << false;
        QTest::newRow("invalid") << QVariant() << false;
        // QVariant could convert the text "1" to a number, so the stored type has to be looked at,
        // not just the converted value.
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << false;
        QTest::newRow("real 1.5") << QVariant(1.5) << false;
    }
    void tileMarks() {
        QFETCH(QVariant, stored);
        QFETCH(bool, set);
        for (const char* mark : {"favorite", "selected", "editing"}) {
            QVariantMap map = fullTileMap();
            // The full map has favorite and editing set, so all three are cleared before one
            // receives the value. With 1 stored in "selected", the expected result is false, true,
            // false, which also catches a mark read from another mark's column.
            map.insert("favorite", qlonglong(0));
            map.insert("selected", qlonglong(0));
            map.insert("editing", qlonglong(0));
            map.insert(mark, stored);
            for (const Tile& tile : {Tile::fromJson(map), Tile::fromJson(asRow(map))}) {
                QCOMPARE(tile.favorite, set && QLatin1String(mark) == "favorite");
                QCOMPARE(tile.selected, set && QLatin1String(mark) == "selected");
                QCOMPARE(tile.editing, set && QLatin1String(mark) == "editing");
            }
        }
    }

    void tileAbsentMarksReadClear() {
        QVariantMap map = fullTileMap();
        // Missing marks raise no error, unlike a missing name or iconCode.
        map.remove("favorite");
        map.remove("selected");
        map.remove("editing");
        const Tile tile = Tile::fromJson(map);
        QVERIFY(!tile.favorite && !tile.selected && !tile.editing);
    }

    void tileUnreadable_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value"); // invalid QVariant with remove=true means: key absent
        QTest::addColumn<bool>("remove");
        const QVariant null = QVariant::fromValue(nullptr);
        for (const char* key : {"indexNumber", "iconCode"}) {
            QTest::addRow("%s absent", key) << key << QVariant() << true;
            QTest::addRow("%s null", key) << key << null << false;
            // The text "5", the real 5.0 and the boolean true would all convert to an integer
            // through QVariant. They must be refused all the same, so the reader has to check the
            // type and not whether a conversion works.
            QTest::addRow("%s text digits", key) << key << QVariant(QStringLiteral("5")) << false;
            QTest::addRow("%s real", key) << key << QVariant(5.0) << false;
            QTest::addRow("%s bool", key) << key << QVariant(true) << false;
        }
        for (const char* key : {"name", "username", "password", "notes"}) {
            QTest::addRow("%s absent", key) << key << QVariant() << true;
            QTest::addRow("%s null", key) << key << null << false;
            // The same holds for text columns: 5 would convert to "5", and the blob to "abc".
            QTest::addRow("%s integer", key) << key << QVariant(qlonglong(5)) << false;
            QTest::addRow("%s blob", key) << key << QVariant(QByteArray("abc")) << false;
        }
        // An id or category may be absent, but one of the wrong type is an error and must not pass
        // for a missing one.
        QTest::newRow("id text") << "id" << QVariant(QStringLiteral("3")) << false;
        QTest::newRow("id real") << "id" << QVariant(3.0) << false;
        QTest::newRow("category integer") << "category" << QVariant(qlonglong(3)) << false;
    }
    void tileUnreadable() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, remove);
        QVariantMap map = fullTileMap();
        if (remove)
            map.remove(key);
        else
            map.insert(key, value);
        QVERIFY_THROWS_EXCEPTION(RecordError, Tile::fromJson(map));
        // When the key was removed, the row form lacks that column entirely, so a result set
        // without a needed column is covered too.
        QVERIFY_THROWS_EXCEPTION(RecordError, Tile::fromJson(asRow(map)));
    }

    void errorNamesColumnButNotValue() {
        QVariantMap map = fullTileMap();
        // The blob makes the password unreadable. Error texts tend to end up in logs, so the
        // message may name the column but must not carry its content.
        map.insert("password", QVariant(QByteArray("hunter2")));
        try {
            Tile::fromJson(map);
            // Reached only when nothing was thrown. The plain try block is used because the
            // message itself has to be examined.
            QFAIL("no error");
        } catch (const RecordError& e) {
            const QString what = QString::fromUtf8(e.what());
            QVERIFY2(what.contains("password"), qPrintable(what));
            QVERIFY(!what.contains("hunter2"));
        }
    }

    void tileToJson_data() {
        QTest::addColumn<bool>("marks");
        QTest::newRow("all marks set") << true;
        QTest::newRow("no mark set") << false;
    }
    void tileToJson() {
        QFETCH(bool, marks);
        Tile tile = Tile::fromJson(fullTileMap());
        tile.favorite = tile.selected = tile.editing = marks;
        const RowMap map = tile.toJson();
        // The keys in the table's order, each once.
        QCOMPARE(map.columns(), Tile::columns());
        // A map holds each key once, so a repeated column would make this count smaller than the
        // number of columns.
        QCOMPARE(map.toMap().size(), 11);
        for (const char* mark : {"favorite", "selected", "editing"}) {
            // Marks go out as 64-bit integers 1 and 0, not as booleans, since the integer 1 is
            // what the reader takes as set.
            QCOMPARE(map.value(mark).typeId(), QMetaType::LongLong);
            QCOMPARE(map.value(mark).toLongLong(), marks ? 1 : 0);
        }
        QCOMPARE(map.value("id").toLongLong(), 7);
        QCOMPARE(map.value("indexNumber").toLongLong(), 3);
        QCOMPARE(map.value("password").toString(), QStringLiteral("s3cret"));
        // Writing and reading must cancel out in both forms, the ordered row and the plain map.
        QCOMPARE(Tile::fromJson(map), tile);
        QCOMPARE(Tile::fromJson(map.toMap()), tile);
    }

    void tileToJsonNulls() {
        // Id and category stay unset. Their columns must still be written, holding null, so that
        // each row has the full set of columns.
        Tile tile;
        tile.name = "n";
        const RowMap map = tile.toJson();
        QVERIFY(map.columns().contains("id") && map.columns().contains("category"));
        QVERIFY(map.value("id").isNull());
        QVERIFY(map.value("category").isNull());
        // The texts left unset must have been written as empty text: a null there would make
        // fromJson() throw.
        QCOMPARE(Tile::fromJson(map), tile);
    }

    void tileColumnsInDeclarationOrder() {
        QCOMPARE(Tile::columns(),
                 QStringList({"id", "category", "indexNumber", "iconCode", "name", "username", "password",
                              "notes", "favorite", "selected", "editing"}));
        // The very columns, in the very order, of the table the creation statement makes.
        sqlite3* db = nullptr;
        // A private database in memory lets the real creation statement run, so the column list is
        // compared with an actual table and not with a second copy of the names.
        QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, DbSql::createTiles, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('tiles') ORDER BY cid", -1, &info,
                           nullptr);
        QStringList created;
        // If preparing failed, no row arrives and the final comparison fails on an empty list.
        // Each name is copied at once, because SQLite's text is valid only until the next step.
        while (sqlite3_step(info) == SQLITE_ROW)
            created << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        // The statement goes first, since sqlite3_close() refuses while one is open. The
        // comparison comes last because a failing QCOMPARE returns at once and would skip both
        // calls.
        sqlite3_finalize(info);
        sqlite3_close(db);
        QCOMPARE(created, Tile::columns());
    }

    void userFromJson() {
        const QVariantMap map{{"id", qlonglong(1)}, {"username", "Ann"}, {"password", "pw 'x'"}};
        // Unlike Tile, whose fromJson() takes both forms, User reads rows through fromRow(); the
        // two must agree.
        for (const User& user : {User::fromJson(map), User::fromRow(asRow(map))}) {
            QCOMPARE(user.id, std::optional<qint64>(1));
            QCOMPARE(user.username, QStringLiteral("Ann"));
            QCOMPARE(user.password, QStringLiteral("pw 'x'"));
        }
        QVariantMap noId = map;
        noId.remove("id");
        QVERIFY(!User::fromJson(noId).id);
        const QVariantMap back = User::fromJson(map).toJson();
        // toJson() gives a QVariantMap here, so the keys come sorted and not in a table's order.
        QCOMPARE(back.keys(), QStringList({"id", "password", "username"}));
        QCOMPARE(User::fromJson(back), User::fromJson(map));
        User anonymous{std::nullopt, "a", "b"};
        QVERIFY(anonymous.toJson().value("id").isNull());
    }

    void userUnreadable_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("remove");
        for (const char* key : {"username", "password"}) {
            QTest::addRow("%s absent", key) << key << QVariant() << true;
            QTest::addRow("%s null", key) << key << QVariant::fromValue(nullptr) << false;
            QTest::addRow("%s integer", key) << key << QVariant(qlonglong(1)) << false;
        }
        // As with tiles, a missing id is allowed, but the text "1" is not converted into one.
        QTest::newRow("id text") << "id" << QVariant(QStringLiteral("1")) << false;
    }
    void userUnreadable() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, remove);
        QVariantMap map{{"id", qlonglong(1)}, {"username", "Ann"}, {"password", "pw"}};
        if (remove)
            map.remove(key);
        else
            map.insert(key, value);
        QVERIFY_THROWS_EXCEPTION(RecordError, User::fromJson(map));
        QVERIFY_THROWS_EXCEPTION(RecordError, User::fromRow(asRow(map)));
    }
};

TESSELY_TEST_MAIN(TestRecords)
#include "tst_records.moc"
