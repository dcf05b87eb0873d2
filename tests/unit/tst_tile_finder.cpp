/*
 * Checks a search over a small fixed vault at two levels: TileFinder, which folds the tiles' text
 * and answers a query with ordered positions, and FindState, which turns those answers into model
 * rows with a highlight. Both must be loaded before they are queried, and FindState takes a new
 * list only once it is marked stale. The searches run on the same eight tiles, so an expected list
 * depends on their order and on words hidden in their notes. Passwords are planted in two tiles to
 * prove that they cannot be found.
 */
#include "TestEnv.h"
#include "screens/FindState.h"
#include "screens/TileFinder.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

// The finder's matching and ordering, and the dialog state's rows and highlight.
class TileFinderTest : public QObject {
    Q_OBJECT

    // name, user name, category, notes, password
    static Tile tile(qint64 id, const QString& name, const QString& username, const QString& category,
                     const QString& notes, const QString& password = QStringLiteral("pw")) {
        Tile t;
        t.id = id;
        t.name = name;
        t.username = username;
        t.category = category;
        t.notes = notes;
        t.password = password;
        return t;
    }

    // The vault the table searches, in list order.
    static QList<Tile> vault() {
        // Changing a word here can change several expected lists. "git" alone hits four tiles in
        // different ways: the start of "GitHub" and "gitea", the middle of "Digital", and "GitLab"
        // in the notes of the first.
        return {
            tile(1, "Work mail", "alice", "MAIL", "the GitLab token is in the drawer"),
            tile(2, "GitHub", "alice-dev", "CODE", "", "gitpass"),
            tile(3, "Café Lumière", "bob", "FOOD", "Croissants on Fridays"),
            tile(4, "Digital Ocean", "ops", "CODE", "droplets"),
            tile(5, "Straße Bank", "Ǆemal", "BANK", "ﬁnance"),
            tile(6, "gitea", "root", "CODE", "self-hosted"),
            tile(7, "Bank", "carol", "BANK", "", "hunter2"),
            tile(8, "", "", "", "ΣΊΣΥΦΟΣ notes"),
        };
    }

    // Turns positions back into names, so the expected lists can be read without counting. A fresh
    // finder per call keeps one query from influencing the next.
    static QStringList namesFor(const QString& query) {
        TileFinder finder;
        finder.load(vault());
        QStringList names;
        for (const int position : finder.find(query))
            names << finder.entry(position).name;
        return names;
    }

private slots:
    void matches_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // Name starts with the query, then other names holding every word, then the rest; each
        // group in list order.
        QTest::newRow("order of the groups")
            << "git" << QStringList{"GitHub", "gitea", "Digital Ocean", "Work mail"};
        QTest::newRow("case") << "GITHUB" << QStringList{"GitHub"};
        QTest::newRow("accent in the name") << "cafe" << QStringList{"Café Lumière"};
        QTest::newRow("accent in the query") << "lumiére" << QStringList{"Café Lumière"};
        // The bytes are a combining acute accent after a plain e, while the stored name is typed
        // with the composed letter. Both must fold to the same text.
        QTest::newRow("decomposed query") << QString::fromUtf8("cafe\xCC\x81") << QStringList{"Café Lumière"};
        QTest::newRow("sharp s") << "strasse" << QStringList{"Straße Bank"};
        QTest::newRow("ligature in notes") << "finance" << QStringList{"Straße Bank"};
        // The user name starts with a single character that folds to the two letters d and z, so
        // folding may lengthen a text.
        QTest::newRow("digraph") << "dzemal" << QStringList{"Straße Bank"};
        // The tile that matches has no name, so the right answer is a list with one empty string,
        // not an empty list. The capitals in its notes carry an accent and end in a sigma, and
        // both must fold to the query's plain form.
        QTest::newRow("greek final sigma") << "σισυφοσ" << QStringList{""};
        QTest::newRow("several words, any fields") << "alice code" << QStringList{"GitHub"};
        // "alice" is found in two tiles and "food" in a third, but no single tile holds both.
        QTest::newRow("every word must match") << "alice food" << QStringList{};
        QTest::newRow("words in any order") << "bank straße" << QStringList{"Straße Bank"};
        QTest::newRow("extra white space") << "  github \t" << QStringList{"GitHub"};
        // The query is split at white space, and both "git" and "hub" are found inside the one
        // word "GitHub".
        QTest::newRow("white space between words") << "  git\t hub " << QStringList{"GitHub"};
        QTest::newRow("notes") << "croissant" << QStringList{"Café Lumière"};
        QTest::newRow("category") << "mail" << QStringList{"Work mail"};
        QTest::newRow("user name") << "carol" << QStringList{"Bank"};
        QTest::newRow("never the password") << "hunter2" << QStringList{};
        QTest::newRow("never the password, part") << "gitpass" << QStringList{};
        // "Straße Bank" comes first in the vault, yet it ranks second because its name only
        // contains the query.
        QTest::newRow("name prefix before other name match") << "bank" << QStringList{"Bank", "Straße Bank"};
        QTest::newRow("whole query as prefix") << "work m" << QStringList{"Work mail"};
        QTest::newRow("no match") << "zzz" << QStringList{};
        QTest::newRow("empty query: everything in list order")
            << " " << QStringList{"Work mail",   "GitHub", "Café Lumière", "Digital Ocean",
                                  "Straße Bank", "gitea",  "Bank",         ""};
    }
    void matches() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QCOMPARE(namesFor(query), expected);
    }

    // Typing on (the narrowing search) answers what a search from scratch answers, and so does
    // deleting back.
    void typingOnAnswersAsAFreshSearch() {
        // This finder keeps what it learned from the previous query, while the one in the loop
        // starts from nothing. Going from "git al" back to "git a" must bring gitea back, which
        // the longer query had dropped, so earlier results may be narrowed only when the query
        // grows.
        TileFinder typing;
        typing.load(vault());
        const QStringList steps{"g",   "gi", "git", "git ", "git a", "git al", "git a",
                                "git", "gi", "",    "c",    "ca",    "caf"};
        for (const QString& query : steps) {
            TileFinder fresh;
            fresh.load(vault());
            QCOMPARE(typing.find(query), fresh.find(query));
        }
    }

    void passwordsAreNotTakenIn() {
        TileFinder finder;
        finder.load(vault());
        for (int i = 0; i < finder.size(); ++i) {
            const TileFinder::Entry& e = finder.entry(i);
            // The two planted passwords are plain lower-case letters and digits, which folding
            // leaves as they are, so a copied password would show up here unchanged.
            for (const QString& text : {e.foldedName, e.foldedUsername, e.foldedCategory, e.foldedNotes})
                QVERIFY(!text.contains(QStringLiteral("hunter2")) &&
                        !text.contains(QStringLiteral("gitpass")));
        }
    }

    // Folded text that folding left alone shares the tile's own text.
    void foldedPlainTextIsShared() {
        TileFinder plain;
        plain.load({tile(1, "abc", "def", "", "lowercase notes")});
        // With lower-case text there is nothing to fold, so the entry itself is the whole cost.
        // The capital C in the second finder forces a folded copy of the notes, which must raise
        // the figure.
        QCOMPARE(plain.dataBytes(), qint64(sizeof(TileFinder::Entry)));
        TileFinder mixed;
        mixed.load({tile(1, "abc", "def", "", "Capital notes")});
        QVERIFY(mixed.dataBytes() > qint64(sizeof(TileFinder::Entry)));
    }

    void stateRowsAndHighlight() {
        FindState state;
        QSignalSpy countChanged(&state, &FindState::countChanged);
        state.load(vault());
        state.setQuery(QStringLiteral("git"));
        QCOMPARE(state.count(), 4);
        QCOMPARE(state.currentIndex(), 0);
        QCOMPARE(state.data(state.index(0), FindState::NameRole).toString(), QStringLiteral("GitHub"));
        QCOMPARE(state.data(state.index(0), FindState::UsernameRole).toString(), QStringLiteral("alice-dev"));
        QCOMPARE(state.data(state.index(0), FindState::CategoryRole).toString(), QStringLiteral("CODE"));
        // Rows are positions in the result, not ids: row 0 is GitHub, whose tile id is 2.
        QCOMPARE(state.idAt(0), 2);
        QVERIFY(!state.roleNames().values().contains("password"));

        state.moveHighlight(1);
        state.moveHighlight(1);
        // Two steps from row 0 reach row 2, Digital Ocean, with id 4. Larger steps stop at the
        // ends, rows 3 and 0, and do not wrap.
        QCOMPARE(state.idAt(state.currentIndex()), 4);
        state.moveHighlight(10);
        QCOMPARE(state.currentIndex(), 3);
        state.moveHighlight(-10);
        QCOMPARE(state.currentIndex(), 0);

        // A new query puts the highlight back on the first row.
        state.moveHighlight(2);
        state.setQuery(QStringLiteral("gi"));
        QCOMPARE(state.currentIndex(), 0);
        // Without rows there is nothing to highlight, so both the index and the id answer -1.
        state.setQuery(QStringLiteral("nothing like it"));
        QCOMPARE(state.count(), 0);
        QCOMPARE(state.currentIndex(), -1);
        QCOMPARE(state.idAt(0), -1);
        QVERIFY(countChanged.count() >= 2);
    }

    // Taken in again only after Home's list changed.
    void loadOnlyWhenStale() {
        FindState state;
        state.load(vault());
        QVERIFY(!state.stale());
        // A state that is not stale ignores the list it is given, even an empty one, and keeps its
        // eight tiles.
        state.load({});
        QCOMPARE(state.finder().size(), vault().size());
        state.markStale();
        state.load({tile(9, "New", "", "", "")});
        QCOMPARE(state.finder().size(), 1);
    }

    void startsQuery_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("starts");
        QTest::newRow("letter") << "g" << true;
        QTest::newRow("digit") << "7" << true;
        QTest::newRow("accented letter") << "é" << true;
        // One letter, but two UTF-16 units, as many as in "ab", which must be refused. The length
        // of the string alone cannot tell them apart.
        QTest::newRow("letter beyond the BMP") << QString::fromUcs4(U"\U0001D400") << true;
        QTest::newRow("space") << " " << false;
        QTest::newRow("punctuation") << "-" << false;
        QTest::newRow("control") << "\t" << false;
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("two letters") << "ab" << false;
    }
    void startsQuery() {
        QFETCH(QString, text);
        QFETCH(bool, starts);
        QCOMPARE(FindState::startsQuery(text), starts);
    }
};

TESSELY_TEST_MAIN(TileFinderTest)
#include "tst_tile_finder.moc"
