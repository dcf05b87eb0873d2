/*
 * Checks a container that keeps tiles as encoded bytes and a set that looks tiles up by identity.
 * Tiles are appended, then read back by index, by iteration, as a raw record and as a list. The
 * set is built over a batch: it is given row numbers and is asked with identity bytes.
 */
#include "TestEnv.h"
#include "models/records/TileBatch.h"
#include "models/records/TileIdentitySet.h"

#include <QtTest>

// Tiles kept encoded: each read back as it went in, identities compared by their bytes.
class TileBatchTest : public QObject {
    Q_OBJECT

    static QList<Tile> samples() {
        // The order matters, as tests pick samples by index: 0 has no category, 1 fills every
        // field, 2 has an empty category and 3 holds ill-formed text.
        QList<Tile> tiles;
        Tile plain;
        plain.name = QStringLiteral("Mail");
        plain.username = QStringLiteral("ann");
        plain.password = QStringLiteral("pw");
        tiles << plain;
        Tile full;
        // This is 2^53 + 1, which a double cannot hold: a detour through one would return a number
        // ending in 992.
        full.id = 9007199254740993LL;
        full.category = QStringLiteral("WÖRK");
        // Too large for 32 bits, so a narrowed field would show.
        full.indexNumber = 123456789012LL;
        full.iconCode = 58513;
        full.name = QStringLiteral("𝄞 Ünïcødé 📬");
        // Each of these characters takes two bytes in UTF-8, so 300 characters become 600 bytes
        // and the two counts cannot be confused.
        full.username = QString(300, QChar(0x00E9));
        full.password = QStringLiteral("p\"a,ss\nword");
        // Longer than 65535, the most a 16-bit length could express.
        full.notes = QString(70000, QLatin1Char('n'));
        full.favorite = true;
        full.selected = true;
        full.editing = true;
        tiles << full;
        Tile emptyCategory;
        // The optional is set but its text is null; it must come back as present and empty. The id
        // 0 is likewise a real id, not a missing one.
        emptyCategory.category = QString();
        emptyCategory.id = 0;
        emptyCategory.indexNumber = -5;
        emptyCategory.iconCode = -1;
        tiles << emptyCategory;
        // Text that is not well-formed UTF-16 is kept as the vault would store it.
        Tile loneSurrogate;
        loneSurrogate.name = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
        tiles << loneSurrogate;
        return tiles;
    }

private slots:
    void readsBackWhatWentIn() {
        TileBatch batch;
        QVERIFY(batch.isEmpty());
        const QList<Tile> tiles = samples();
        for (const Tile& tile : tiles)
            batch << tile;
        QCOMPARE(batch.size(), tiles.size());
        // Stops before the fourth sample: its lone surrogate does not survive encoding, so that
        // name is compared in UTF-8 form below.
        for (qsizetype i = 0; i < 3; ++i)
            QCOMPARE(batch.at(i), tiles[i]);
        QCOMPARE(batch[3].name.toUtf8(), tiles[3].name.toUtf8());
        QVERIFY(batch[2].category.has_value());
        QVERIFY(!batch[0].category.has_value());
        const TileBatch::Record r = batch.record(1);
        QCOMPARE(r.password, QByteArrayView("p\"a,ss\nword"));
        // A record's fields are compared as bytes; these are 70000 ASCII letters, so the byte
        // count equals the character count.
        QCOMPARE(r.notes.size(), 70000);
        QCOMPARE(r.category, QByteArrayView("WÖRK"));
        QVERIFY(r.favorite && r.selected && r.editing && r.hasCategory);
        QList<Tile> iterated;
        for (const Tile& tile : batch)
            iterated << tile;
        QCOMPARE(iterated.size(), tiles.size());
        QCOMPARE(iterated[1], tiles[1]);
        const QList<Tile> list = batch;
        QCOMPARE(list.size(), tiles.size());
        QCOMPARE(list[1], tiles[1]);
        QCOMPARE(batch.toList().first(), tiles.first());
    }

    void resizeAndClear() {
        TileBatch batch;
        for (const Tile& tile : samples())
            batch << tile;
        batch.resize(2);
        QCOMPARE(batch.size(), 2);
        QCOMPARE(batch.at(1), samples()[1]);
        // Appending after a shrink must land at index 2, with nothing left of the records cut off
        // there.
        batch << samples()[0];
        QCOMPARE(batch.at(2), samples()[0]);
        // Growing from 3 to 5 fills the new places with default tiles.
        batch.resize(5);
        QCOMPARE(batch.size(), 5);
        QCOMPARE(batch.at(4), Tile());
        batch.clear();
        QVERIFY(batch.isEmpty());
    }

    // A copy keeps its records when the original goes (the bytes are zeroed by their last owner).
    void copiesAreIndependent() {
        TileBatch copy;
        {
            TileBatch batch;
            for (const Tile& tile : samples())
                batch << tile;
            copy = batch;
            // Both the original and the batch moved from it end with this scope, before the copy
            // is read.
            TileBatch moved = std::move(batch);
            QCOMPARE(moved.size(), 4);
        }
        QCOMPARE(copy.size(), 4);
        QCOMPARE(copy.at(1), samples()[1]);
    }

    // Name, user name and password decide; the lengths keep "ab"+"c" apart from "a"+"bc".
    void identities() {
        auto make = [](const QString& name, const QString& user, const QString& password,
                       const QString& notes) {
            Tile t;
            t.name = name;
            t.username = user;
            t.password = password;
            t.notes = notes;
            return t;
        };
        TileBatch batch;
        // Rows 0 and 1 both join up to "abcp". Rows 0 and 2 differ only in their notes, which do
        // not count, and row 3 differs in its password.
        batch << make("ab", "c", "p", "one") << make("a", "bc", "p", "two") << make("ab", "c", "p", "three")
              << make("ab", "c", "q", "");
        QVERIFY(batch.identity(0) != batch.identity(1));
        QCOMPARE(batch.identity(0), batch.identity(2));
        QVERIFY(batch.identity(0) != batch.identity(3));
        // An identity computed from a loose tile must match the stored bytes, so a tile can be
        // looked up without being added to a batch.
        QCOMPARE(batch.identity(0), QByteArrayView(TileBatch::identityOf(make("ab", "c", "p", "x"))));
        QCOMPARE(batch.record(0).identity, batch.identity(0));

        TileIdentitySet seen(batch, 1);
        QVERIFY(!seen.contains(batch.identity(0)));
        seen.add(0);
        // Only row 0 was added, yet row 2 is found, because equal identity bytes count and not the
        // row number.
        QVERIFY(seen.contains(batch.identity(2)));
        QVERIFY(!seen.contains(batch.identity(1)));
        QVERIFY(!seen.contains(batch.identity(3)));
        // Past its first size the table grows and still finds every record added.
        TileBatch many;
        for (int i = 0; i < 5000; ++i)
            many << make(QString::number(i), "u", "p", "");
        TileIdentitySet all(many, 10);
        // Only even rows are added, 2500 in all against a first size of 10. The odd ones must stay
        // unknown, so false hits are caught as well as lost records.
        for (int i = 0; i < 5000; i += 2)
            all.add(i);
        for (int i = 0; i < 5000; ++i)
            QCOMPARE(all.contains(many.identity(i)), i % 2 == 0);
    }
};

TESSELY_TEST_MAIN(TileBatchTest)
#include "tst_tile_batch.moc"
