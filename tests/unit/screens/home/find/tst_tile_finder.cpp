/*
 * Checks TileFinder, which folds the text of the loaded tiles and answers a query with their
 * positions, and FindState, which shows such answers as a list model with a highlight.
 * Hand-written tables, many over the small vault(), fix the expected answers, while two tests
 * compare a finder kept through many queries with an independent answer, from a fresh finder or a
 * plain search. Tiles are loaded before a query is made, and FindState takes a new list in only
 * when it is stale.
 */
#include "TestEnv.h"
#include "screens/home/find/FindState.h"
#include "screens/home/find/TileFinder.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <random>

// The finder's matching and ordering, and the dialog state's rows and highlight.
class TileFinderTest : public QObject {
    Q_OBJECT

    // name, user name, category, notes, password
    static Tile tile(qint64 id, const QString& name, const QString& username, const QString& category,
                     const QString& notes, const QString& password = QStringLiteral("pw")) {
        // The category is set even when its text is empty, so the plain search below may
        // dereference it.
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
        // Ids are one more than the positions: tile 2 is at position 1. The passwords, "pw" by
        // default, occur in no other field, so a hit on one could only come from the password.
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

    static QStringList namesFor(const QString& query) {
        TileFinder finder;
        finder.load(vault());
        QStringList names;
        for (const int position : finder.find(query))
            names << finder.entry(position).name;
        return names;
    }

private slots:
    // For "git", GitHub and gitea start with it, Digital Ocean holds it inside its name, and Work
    // mail only has GitLab in its notes.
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
        // The query is a plain e followed by a combining acute accent (U+0301), which must fold to
        // the same text as the single character é.
        QTest::newRow("decomposed query") << QString::fromUtf8("cafe\xCC\x81") << QStringList{"Café Lumière"};
        QTest::newRow("sharp s") << "strasse" << QStringList{"Straße Bank"};
        QTest::newRow("ligature in notes") << "finance" << QStringList{"Straße Bank"};
        QTest::newRow("digraph") << "dzemal" << QStringList{"Straße Bank"};
        // The stored word is in capitals with an accent and ends in a sigma, which has its own
        // small final form; folding must bring it to the plain one typed here. The tile found has
        // no name, hence the one empty string.
        QTest::newRow("greek final sigma") << "σισυφοσ" << QStringList{""};
        QTest::newRow("several words, any fields") << "alice code" << QStringList{"GitHub"};
        QTest::newRow("every word must match") << "alice food" << QStringList{};
        QTest::newRow("words in any order") << "bank straße" << QStringList{"Straße Bank"};
        QTest::newRow("extra white space") << "  github \t" << QStringList{"GitHub"};
        QTest::newRow("white space between words") << "  git\t hub " << QStringList{"GitHub"};
        QTest::newRow("notes") << "croissant" << QStringList{"Café Lumière"};
        QTest::newRow("category") << "mail" << QStringList{"Work mail"};
        QTest::newRow("user name") << "carol" << QStringList{"Bank"};
        QTest::newRow("never the password") << "hunter2" << QStringList{};
        QTest::newRow("never the password, part") << "gitpass" << QStringList{};
        // Straße Bank is earlier in the list, but only Bank starts with the query, so its group
        // puts it first.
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

    // Plain ASCII text is folded by its own path: every capital from A to Z, anywhere in the text.
    void asciiCapitalsFold_data() {
        // The rows sit at both ends of the range, A and Z, where a bound off by one would leave a
        // capital unfolded.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("query");
        QTest::newRow("Z first") << "Zoom"
                                 << "zoom";
        QTest::newRow("A first") << "Apple"
                                 << "apple";
        QTest::newRow("Z last") << "jazZ"
                                << "jazz";
        QTest::newRow("only capitals") << "AZ"
                                       << "az";
        QTest::newRow("capital query") << "zebra"
                                       << "ZEBRA";
        QTest::newRow("after lower-case ASCII") << "my Zone"
                                                << "zone";
    }
    void asciiCapitalsFold() {
        QFETCH(QString, stored);
        QFETCH(QString, query);
        // The stored text goes into one field at a time and the others hold x, which is in none of
        // the queries, so a hit proves that this field is folded and searched.
        for (const int field : {0, 1, 2, 3}) { // name, user name, category, notes
            TileFinder finder;
            const QString other = QStringLiteral("x");
            finder.load({tile(1, field == 0 ? stored : other, field == 1 ? stored : other,
                              field == 2 ? stored : other, field == 3 ? stored : other)});
            QVERIFY2(finder.find(query).size() == 1, qPrintable(QString::number(field)));
        }
    }

    // The rows a view shows, kept only through the model's signals, are the rows the state holds
    // after every key: a row whose tile changed is told so, also the last of the rows both lists
    // share (else Enter or Ctrl+C would act on a tile other than the one shown).
    void viewFollowsEveryChange_data() {
        QTest::addColumn<QStringList>("queries");
        QTest::newRow("narrowing") << QStringList{"", "g", "gi", "git", "gith"};
        QTest::newRow("widening") << QStringList{"github", "git", "gi", "", "bank"};
        // alice and bank both find two tiles, 1 and 2, then 7 and 5. The count stays the same, so
        // the view depends on being told that the contents changed.
        QTest::newRow("same count, other rows") << QStringList{"alice", "bank", "code", "mail", "bob"};
        // From "git" to "o" the fourth row goes from tile 1 to tile 3 while three more rows appear
        // below it: news of the added rows alone would leave that row wrong.
        QTest::newRow("last shared row changes") << QStringList{"git", "o", "a", "al", "b", "ban"};
        QTest::newRow("to nothing and back") << QStringList{"git", "zzz", "git", "o"};
    }
    void viewFollowsEveryChange() {
        QFETCH(QStringList, queries);
        FindState state;
        state.load(vault());
        QList<qint64> shown; // what a view would show: the id of each row
        const auto readRows = [&](int first, int last) {
            for (int row = first; row <= last; ++row)
                shown[row] = state.data(state.index(row), FindState::IdRole).toLongLong();
        };
        // New rows start as -1, the id that stands for no tile, and are then read, so the state
        // must already hold them when it emits.
        connect(&state, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex&, int first, int last) {
                    for (int row = first; row <= last; ++row)
                        shown.insert(row, -1);
                    readRows(first, last);
                });
        connect(&state, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex&, int first, int last) { shown.remove(first, last - first + 1); });
        connect(&state, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex& from, const QModelIndex& to) { readRows(from.row(), to.row()); });
        connect(&state, &QAbstractItemModel::modelReset, this, [&] {
            shown = QList<qint64>(state.count(), -1);
            readRows(0, state.count() - 1);
        });
        state.setQuery(QString());
        // The first rows are read directly, as a view does when it is attached; from here on shown
        // changes through the signals alone.
        shown = QList<qint64>(state.count(), -1);
        readRows(0, state.count() - 1);
        for (const QString& query : queries) {
            state.setQuery(query);
            QList<qint64> held;
            for (int row = 0; row < state.count(); ++row)
                held << state.idAt(row);
            QVERIFY(!held.contains(-1));
            QCOMPARE(shown, held);
        }
    }

    // Typing on (the narrowing search) answers what a search from scratch answers, and so does
    // deleting back.
    void typingOnAnswersAsAFreshSearch() {
        TileFinder typing;
        typing.load(vault());
        // "git " adds no word and "git a" adds a second one; going back to "git" must bring rows
        // back, and "c" after the empty query starts anew.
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
        QCOMPARE(finder.size(), vault().size());
        for (int i = 0; i < finder.size(); ++i) {
            const QByteArray text = finder.searchedText(i);
            QVERIFY(!text.isEmpty());
            QVERIFY(!text.contains("hunter2") && !text.contains("gitpass") && !text.contains("pw"));
        }
    }

    // Each tile's folded fields are kept once, as UTF-8, each ending with a line break: plain text
    // costs about its own length, not a copy per field in UTF-16.
    void searchedTextIsKeptOnceAsUtf8() {
        TileFinder plain;
        const QString notes(1000, QLatin1Char('n'));
        plain.load({tile(1, "Abc", "def", "", notes)});
        // The empty category leaves only its line break. 4 + 4 + 1 + 1001 bytes make 1010, which
        // fits the bounds below, while the notes in UTF-16 would take 2000 bytes alone.
        QCOMPARE(plain.searchedText(0), QByteArray("abc\ndef\n\n") + notes.toUtf8() + '\n');
        QVERIFY(plain.dataBytes() >= qint64(sizeof(TileFinder::Entry)) + 1000);
        QVERIFY(plain.dataBytes() < qint64(sizeof(TileFinder::Entry)) + 1000 + 200);
        TileFinder accents;
        accents.load({tile(1, "Café", "", "", "")});
        QCOMPARE(accents.searchedText(0), QByteArray("cafe\n\n\n\n"));
    }

    // The answers equal a plain search (each word in one folded field), for many tiles and queries
    // typed, extended and deleted back in any order, so no earlier answer is reused wrongly.
    void answersEqualAPlainSearch() {
        // Several of these fold to the same text (Café and CAFE, ﬁle and file) or lie inside one
        // another (x, xy and xyz; git and hub in GitHub), so the queries meet many near misses.
        const QStringList words{"Mail",    "mailbox", "Café",   "CAFE", "bank",  "bänk",  "Straße",
                                "strasse", "git",     "GitHub", "hub",  "ocean", "océan", "ﬁle",
                                "file",    "x",       "xy",     "xyz",  "a"};
        QRandomGenerator random(7);
        auto text = [&](int count) {
            QStringList parts;
            for (int i = 0; i < count; ++i)
                parts << words[random.bounded(int(words.size()))];
            // A line break inside a field is also what ends a field in the searched text, so the
            // finder must cope with both.
            return parts.join(random.bounded(2) ? QStringLiteral(" ") : QStringLiteral("\n"));
        };
        QList<Tile> tiles;
        for (int i = 0; i < 400; ++i)
            tiles << tile(i + 1, text(1 + random.bounded(3)), text(random.bounded(2)),
                          text(random.bounded(2)), text(random.bounded(6)), QStringLiteral("secret"));
        TileFinder finder;
        finder.load(tiles);
        // The reference answer, with nothing carried from one query to the next. It folds with
        // TileFinder's own functions, so it checks matching and order; folding itself is checked
        // by the tables above.
        auto plain = [&](const QString& query) {
            const QString folded = TileFinder::foldQuery(query);
            const QStringList queryWords = folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QList<int> first, second, third;
            for (int i = 0; i < tiles.size(); ++i) {
                const QStringList fields{TileFinder::fold(tiles[i].name), TileFinder::fold(tiles[i].username),
                                         TileFinder::fold(*tiles[i].category),
                                         TileFinder::fold(tiles[i].notes)};
                // Both start true, so a query without words takes in each tile; the isEmpty()
                // checks below then send them to the third group, which keeps list order.
                bool all = true, inName = true;
                for (const QString& word : queryWords) {
                    // A word must lie whole within one field, but each word may be in another
                    // field.
                    all = all && std::any_of(fields.cbegin(), fields.cend(),
                                             [&](const QString& f) { return f.contains(word); });
                    inName = inName && fields[0].contains(word);
                }
                if (!all)
                    continue;
                // The prefix is the whole folded query, not its first word. For "hub git" a tile
                // named GitHub holds both words in its name but does not start with the query, so
                // it goes in the second group.
                if (!queryWords.isEmpty() && fields[0].startsWith(folded))
                    first << i;
                else if (!queryWords.isEmpty() && inName)
                    second << i;
                else
                    third << i;
            }
            return first + second + third;
        };
        // The queries grow and shrink by a letter, add words, and turn "x a" round to "a x", which
        // does not extend the query before it.
        const QStringList queries{
            "m",   "ma",  "mai", "mail", "mail ", "mail c", "mail ca", "mail caf", "mail",   "mai",
            "",    "x",   "xy",  "xyz",  "xy",    "x",      "x a",     "a x",      "straße", "strasse b",
            "ban", "bän", "fi",  "ﬁl",   "oce",   "océ",    "hub git", "github",   "zzz",    "g"};
        for (int round = 0; round < 3; ++round) {
            for (const QString& query : queries)
                QCOMPARE(finder.find(query), plain(query));
            // And in a shuffled order: each answer must not depend on the ones before.
            QStringList shuffled = queries;
            std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(round));
            for (const QString& query : std::as_const(shuffled))
                QCOMPARE(finder.find(query), plain(query));
        }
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
        QCOMPARE(state.idAt(0), 2);
        QVERIFY(!state.roleNames().values().contains("password"));

        state.moveHighlight(1);
        state.moveHighlight(1);
        QCOMPARE(state.idAt(state.currentIndex()), 4);
        // The highlight stops at the ends instead of wrapping: 2 + 10 gives 3, the last row, and 3
        // - 10 gives 0.
        state.moveHighlight(10);
        QCOMPARE(state.currentIndex(), 3);
        state.moveHighlight(-10);
        QCOMPARE(state.currentIndex(), 0);

        // A new query puts the highlight back on the first row.
        state.moveHighlight(2);
        state.setQuery(QStringLiteral("gi"));
        // "gi" finds the same four tiles as "git", so the highlight goes back even when the rows
        // stay the same.
        QCOMPARE(state.currentIndex(), 0);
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
        // The state is not stale now, so this empty list is passed over and the eight tiles stay;
        // after markStale() the next load() replaces them.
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
        // One character but two UTF-16 units, so the length of the string cannot decide; "ab"
        // below also has two units and must be refused.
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
