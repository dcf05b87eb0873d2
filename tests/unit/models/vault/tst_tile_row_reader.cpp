// Tiles read straight from the engine's rows follow the same rules as Tile::fromJson on the row's
// map form: every storage class in every column, missing columns, and the text round trip.
#include "models/records/RecordError.h"
#include "models/records/RowMap.h"
#include "models/records/Tile.h"
#include "models/vault/DbStatement.h"
#include "models/vault/TileRowReader.h"

#include <QtTest>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The values of a complete, readable row, as SQL literals.
const QStringList kColumns{"id",       "category", "indexNumber", "iconCode", "name",   "username",
                           "password", "notes",    "favorite",    "selected", "editing"};
// Entry i here is the value for entry i of kColumns, so a test that drops, replaces or reorders
// one list must do the same to the other; index 6, for example, is the password in both. Texts
// carry their own SQL quotes because OneRow pastes the literals into the INSERT as they are.
const QStringList kGood{"7",        "'WORK'",       "3", "59530", "'Mail'", "'me@example.org'",
                        "'s3cret'", "'two\nlines'", "1", "0",     "1"};

// One in-memory table holding one row; the statement reads it back with SELECT *.
class OneRow {
public:
    // The columns are declared without a type, so SQLite applies no affinity and stores each
    // literal in its own class: '1' stays text and 1.0 stays a real. With an INTEGER column both
    // would turn into the integer 1 and the storage classes under test would be lost. The INSERT
    // names no columns, so both lists need the same length and order.
    OneRow(const QStringList& columns, const QStringList& literals) {
        sqlite3_open(":memory:", &m_db);
        const QString create = QStringLiteral("CREATE TABLE tiles(%1)").arg(columns.join(", "));
        const QString insert = QStringLiteral("INSERT INTO tiles VALUES(%1)").arg(literals.join(", "));
        exec(create);
        exec(insert);
        sqlite3_prepare_v2(m_db, "SELECT * FROM tiles", -1, &m_stmt, nullptr);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    ~OneRow() {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    void exec(const QString& sql) {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(m_db));
    }
    // Puts the statement on its row and hands it out while OneRow keeps ownership. One call per
    // object: the table has a single row, so a second step would report the end of the results and
    // stop the test program.
    sqlite3_stmt* step() {
        if (sqlite3_step(m_stmt) != SQLITE_ROW)
            qFatal("no row");
        return m_stmt;
    }
    // The row's map form, built the way a row map is (every column to its value).
    QVariantMap map() {
        // Reads the row the statement stands on, so step() has to come first. A column left out of
        // the table gets no key at all, which differs from a key holding a null value.
        QVariantMap result;
        for (int c = 0; c < sqlite3_column_count(m_stmt); ++c)
            result.insert(QString::fromUtf8(sqlite3_column_name(m_stmt, c)), RowMap::columnValue(m_stmt, c));
        return result;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// A tile, or the fact that reading failed.
std::optional<Tile> attempt(const std::function<Tile()>& read) {
    // Only a RecordError counts as a refused row. Another exception type passes through and fails
    // the test instead of looking like agreement between two refusals.
    try {
        return read();
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

} // namespace

// Most checks use the map form as the yardstick, so a rule changed alike in both readers would
// still pass them. The concrete values are pinned by readsACompleteRow.
class TestTileRowReader : public QObject {
    Q_OBJECT

private slots:
    void readsACompleteRow() {
        OneRow row(kColumns, kGood);
        const Tile tile = TileRowReader(row.step()).read();
        QCOMPARE(tile.id, std::optional<qint64>(7));
        QCOMPARE(tile.category, std::optional<QString>(QStringLiteral("WORK")));
        QCOMPARE(tile.indexNumber, 3);
        QCOMPARE(tile.iconCode, 59530);
        QCOMPARE(tile.name, QStringLiteral("Mail"));
        QCOMPARE(tile.username, QStringLiteral("me@example.org"));
        QCOMPARE(tile.password, QStringLiteral("s3cret"));
        QCOMPARE(tile.notes, QStringLiteral("two\nlines"));
        // The flags are stored as 1, 0, 1, so mixing up selected with either of its neighbours
        // shows here.
        QVERIFY(tile.favorite && !tile.selected && tile.editing);
    }

    // Each column holding each storage class (and missing altogether): the engine path and the
    // map form agree on the tile, or both refuse the row.
    void agreesWithTheMapForm_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("literal"); // empty: the column is missing from the table
        const QStringList values{"NULL", "0",   "1",      "2",  "-1",       "1.0",
                                 "2.5",  "'1'", "'text'", "''", "x'616263'"};
        // Eleven columns times eleven values plus the missing case give 132 rows. The SQL empty
        // text is the two-character literal '' and so stays distinct from the empty QString that
        // stands for a missing column.
        for (int c = 0; c < kColumns.size(); ++c) {
            for (const QString& v : values)
                QTest::addRow("%s = %s", qPrintable(kColumns[c]), qPrintable(v)) << c << v;
            QTest::addRow("%s missing", qPrintable(kColumns[c])) << c << QString();
        }
    }
    void agreesWithTheMapForm() {
        QFETCH(int, column);
        QFETCH(QString, literal);
        QStringList columns = kColumns, literals = kGood;
        // Name and value leave at the same index, so the remaining pairs still match: for column 6
        // both password and its literal disappear.
        if (literal.isEmpty()) {
            columns.removeAt(column);
            literals.removeAt(column);
        } else {
            literals[column] = literal;
        }
        OneRow row(columns, literals);
        sqlite3_stmt* stmt = row.step();
        const QVariantMap map = row.map();
        const std::optional<Tile> fromEngine = attempt([&] { return TileRowReader(stmt).read(); });
        const std::optional<Tile> fromMap = attempt([&] { return Tile::fromJson(map); });
        // Has to precede the comparison of the tiles. QCOMPARE leaves the function on a mismatch,
        // so past this line a filled fromEngine means a filled fromMap and both can be
        // dereferenced.
        QCOMPARE(fromEngine.has_value(), fromMap.has_value());
        if (fromEngine)
            QCOMPARE(*fromEngine, *fromMap);
    }

    // The order of the columns in the table does not matter.
    void findsColumnsByName() {
        QStringList columns = kColumns, literals = kGood;
        // Both lists are reversed together, so each value stays with its column: id moves from
        // position 0 to 10 and takes its 7 along. A reader going by position would take the
        // editing value for the id.
        std::reverse(columns.begin(), columns.end());
        std::reverse(literals.begin(), literals.end());
        OneRow row(columns, literals);
        sqlite3_stmt* stmt = row.step();
        QCOMPARE(TileRowReader(stmt).read(), Tile::fromJson(row.map()));
    }

    void textsRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("it's \"quoted\"");
        QTest::newRow("emoji above U+FFFF") << QStringLiteral("pass 🔑 wörd");
        // The explicit length of 3 keeps the NUL and the b; without it the conversion would end at
        // the NUL and the row would only test "a".
        QTest::newRow("embedded NUL") << QString::fromUtf16(u"a\0b", 3);
        QTest::newRow("empty") << QString();
    }
    void textsRoundTrip() {
        QFETCH(QString, text);
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db,
                     "CREATE TABLE tiles(id, category, indexNumber, iconCode, name, username, password, "
                     "notes, favorite, selected, editing)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // The one parameter ?1 stands in five places (category, name, username, password, notes),
        // so a single bind fills every text column.
        sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES(1, ?1, 0, 0, ?1, ?1, ?1, ?1, 0, 0, 0)", -1, &insert,
                           nullptr);
        {
            // The block ends the wrapper's life while the raw statement still exists; the test
            // finalizes the statement itself afterwards.
            DbStatement bound(db, insert);
            bound.bind(1, text).run();
        }
        sqlite3_finalize(insert);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM tiles", -1, &select, nullptr);
        // Declared outside the block because the tiles are compared after the wrapper, the
        // statement and the connection are gone.
        QList<Tile> tiles;
        {
            DbStatement reading(db, select);
            tiles = reading.tiles(4);
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        QCOMPARE(tiles.size(), 1);
        // Category is optional, so the empty row also demands that an empty text comes back as a
        // value and not as a missing one.
        QCOMPARE(tiles[0].category, std::optional<QString>(text));
        for (const QString& field : {tiles[0].name, tiles[0].username, tiles[0].password, tiles[0].notes})
            QCOMPARE(field, text);
    }

    void errorNamesColumnButNotValue() {
        QStringList literals = kGood;
        // Index 6 is the password column. A blob there has to be refused, which gives an error
        // whose wording can be checked.
        literals[6] = "x'68756e74657232'"; // "hunter2" as a blob
        OneRow row(kColumns, literals);
        sqlite3_stmt* stmt = row.step();
        try {
            TileRowReader(stmt).read();
            // Reached only when read() accepts the blob. QFAIL records the failure and returns, so
            // the handler below is not involved.
            QFAIL("no error");
        } catch (const RecordError& e) {
            const QString what = QString::fromUtf8(e.what());
            QVERIFY2(what.contains("password"), qPrintable(what));
            QVERIFY(!what.contains("hunter2"));
        }
    }
};

// No application object is created, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestTileRowReader)
#include "tst_tile_row_reader.moc"
