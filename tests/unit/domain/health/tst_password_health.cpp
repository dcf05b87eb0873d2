/*
 * Runs the password health report twice over: on tiles handed straight to PasswordHealth, and
 * through the DB calls on stored tiles. In the first part a data function fills a table of vault,
 * master password, expected rows and summary, and the test function fetches one table row at a
 * time and builds a new PasswordHealth for it. Both parts flatten the report with the same helper,
 * so order, names and reasons are compared as plain strings. The last test leaves reports aside
 * and checks that marking a tile for editing clears an earlier mark.
 */
#include "Await.h"
#include "TestEnv.h"
#include "TileFactory.h"
#include "domain/health/PasswordHealth.h"
#include "models/vault/DB.h"

#include <QGuiApplication>
#include <QTest>

// The password health report: which tiles need attention, why, in which order; and the check of
// a real vault on the database worker.
namespace {

// The three constants must differ from each other and rate as strong. The tables rely on this:
// reuse arises only where a row repeats a constant, and a tile holding one gets no strength
// reason.
const QString strong = QStringLiteral("qG7#vL9!xP2@mZ5$");
const QString strong2 = QStringLiteral("Vw8%nR3^tY6&uJ1*");
const QString strong3 = QStringLiteral("zK4!bN7@cM2#xQ9$");

// name=password pairs in the vault's order.
using Vault = QList<QPair<QString, QString>>;

// Each row as "name: reason | reason".
QStringList described(const HealthReport& report) {
    QStringList lines;
    for (const HealthRow& row : report.rows)
        lines << row.name + QStringLiteral(": ") + row.reasons.join(QStringLiteral(" | "));
    return lines;
}

} // namespace

// Qt wants this macro outside any namespace, hence its place after the anonymous one. It lets
// Vault serve as a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(Vault)

class TestPasswordHealth : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row. The database tests depend on
    // it, because they expect tile ids to start at 1.
    void init() { TestEnv::freshStart(); }

    void report_data() {
        QTest::addColumn<Vault>("vault");
        QTest::addColumn<QString>("master");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("summary");

        QTest::newRow("no tiles") << Vault{} << strong << QStringList{} << "No tile has a password yet.";
        // The master password is strong3, which no tile here uses, so the master reason cannot
        // appear.
        QTest::newRow("all fine") << Vault{{"Bank", strong}, {"Mail", strong2}} << strong3 << QStringList{}
                                  << "All 2 passwords look fine.";
        QTest::newRow("the only one fine")
            << Vault{{"Bank", strong}} << strong3 << QStringList{} << "The only password looks fine.";
        QTest::newRow("reused pair") << Vault{{"Bank", strong}, {"Shop", strong2}, {"Mail", strong}}
                                     << strong3
                                     << QStringList{"Bank: Also used in 1 other tile: Mail",
                                                    "Mail: Also used in 1 other tile: Bank"}
                                     << "2 of 3 passwords need attention.";
        // The larger group comes first although P1 opens the vault. Inside a group the vault's
        // order holds, for the rows as well as for the names listed in a reason.
        QTest::newRow("triple before pair")
            << Vault{{"P1", strong2}, {"T1", strong}, {"P2", strong2}, {"T2", strong}, {"T3", strong}}
            << strong3
            << QStringList{"T1: Also used in 2 other tiles: T2, T3", "T2: Also used in 2 other tiles: T1, T3",
                           "T3: Also used in 2 other tiles: T1, T2", "P1: Also used in 1 other tile: P2",
                           "P2: Also used in 1 other tile: P1"}
            << "5 of 5 passwords need attention.";
        // Five tiles share one password, so each has 4 others: three are named and 4 - 3 = 1 is
        // left as "1 more". A tile never names itself, so D lists A, B and C.
        QTest::newRow("up to three names")
            << Vault{{"A", strong}, {"B", strong}, {"C", strong}, {"D", strong}, {"E", strong}} << strong3
            << QStringList{"A: Also used in 4 other tiles: B, C, D and 1 more",
                           "B: Also used in 4 other tiles: A, C, D and 1 more",
                           "C: Also used in 4 other tiles: A, B, D and 1 more",
                           "D: Also used in 4 other tiles: A, B, C and 1 more",
                           "E: Also used in 4 other tiles: A, B, C and 1 more"}
            << "5 of 5 passwords need attention.";
        // Poor precedes Weak against the vault's order, because a very weak password ranks above a
        // weak one. Fine has no reason and gets no row, which makes it 5 of 6.
        QTest::newRow("master first, then reuse, then strength")
            << Vault{{"Weak", "Tr0ub4dor&3"}, {"Poor", "hunter2"}, {"Pair1", strong2},
                     {"Mine", strong},        {"Pair2", strong2},  {"Fine", strong3}}
            << strong
            << QStringList{"Mine: Same as your master password", "Pair1: Also used in 1 other tile: Pair2",
                           "Pair2: Also used in 1 other tile: Pair1", "Poor: Very weak password",
                           "Weak: Weak password"}
            << "5 of 6 passwords need attention.";
        // One tile can carry several reasons, kept in the same order as the ranking: master,
        // reuse, strength. The split literals join into "Very weak password".
        QTest::newRow("every reason at once")
            << Vault{{"Forum", "hunter2"}, {"Game", "hunter2"}, {"Bank", strong}} << QStringLiteral("hunter2")
            << QStringList{"Forum: Same as your master password | Also used in 1 other tile: Game | Very "
                           "weak "
                           "password",
                           "Game: Same as your master password | Also used in 1 other tile: Forum | Very "
                           "weak "
                           "password"}
            << "2 of 3 passwords need attention.";
        // The two empty passwords are equal, yet they are not reported as reuse and do not count
        // in the summary, which speaks of a single password.
        QTest::newRow("empty passwords are not checked")
            << Vault{{"Empty1", ""}, {"Empty2", ""}, {"Bank", strong}} << strong3 << QStringList{}
            << "The only password looks fine.";
        // A null QString compares equal to an empty one, so a bare comparison would report the
        // tile Empty as matching the master password.
        QTest::newRow("an empty master password matches nothing")
            << Vault{{"Empty", ""}, {"Bank", strong}} << QString() << QStringList{}
            << "The only password looks fine.";
        QTest::newRow("the only one needs attention")
            << Vault{{"Forum", "hunter2"}} << strong3 << QStringList{"Forum: Very weak password"}
            << "The only password needs attention.";
        // The verb follows the number of tiles at fault, not the total: "1 of 2 passwords needs",
        // but "2 of 3 passwords need".
        QTest::newRow("1 of n") << Vault{{"Bank", strong}, {"Forum", "hunter2"}} << strong3
                                << QStringList{"Forum: Very weak password"}
                                << "1 of 2 passwords needs attention.";
        // Compared by their bytes: a precomposed letter is not the same as the letter and its mark.
        QTest::newRow("combining characters by bytes")
            << Vault{{"Pre", strong + QStringLiteral("caf\u00e9")},
                     {"Comb", strong + QStringLiteral("cafe\u0301")}}
            << strong3 << QStringList{} << "All 2 passwords look fine.";
        // In UTF-16 the two emoji share their first surrogate and differ only in the second, so a
        // comparison that lost the second half would wrongly add Grin to the group.
        QTest::newRow("astral characters by bytes")
            << Vault{{"Smile", strong + QStringLiteral("\U0001F600")},
                     {"Grin", strong + QStringLiteral("\U0001F601")},
                     {"Smile2", strong + QStringLiteral("\U0001F600")}}
            << strong3
            << QStringList{"Smile: Also used in 1 other tile: Smile2",
                           "Smile2: Also used in 1 other tile: Smile"}
            << "2 of 3 passwords need attention.";
        // Both passwords come from the same text and differ only in case. Ignoring case would
        // report them as a reused pair.
        QTest::newRow("case matters") << Vault{{"Upper", strong.toUpper()}, {"Lower", strong.toLower()}}
                                      << strong3 << QStringList{} << "All 2 passwords look fine.";
    }
    void report() {
        QFETCH(Vault, vault);
        QFETCH(QString, master);
        QFETCH(QStringList, rows);
        QFETCH(QString, summary);
        PasswordHealth health;
        health.setMasterPassword(master);
        // Ids count from 1 in the vault's order, so a row's id minus 1 is its index in the vault,
        // however the report sorts its rows.
        qint64 id = 1;
        for (const auto& [name, password] : vault) {
            // The username and icon code are derived from the tile's own name and id, so a row
            // that mixed up two tiles would show. The third tile, for example, gets 0xe003.
            health.addTile(id, name, name.toLower() + "@example.org", 0xe000 + id, password);
            ++id;
        }
        const HealthReport report = health.report();
        QCOMPARE(described(report), rows);
        QCOMPARE(report.summary(), summary);
        // Each row names its own tile.
        for (const HealthRow& row : report.rows) {
            // In "triple before pair" the first row is T1 with id 2, and vault.at(1) is T1 again.
            QCOMPARE(vault.at(row.id - 1).first, row.name);
            QCOMPARE(row.username, row.name.toLower() + "@example.org");
            QCOMPARE(row.iconCode, 0xe000 + row.id);
        }
    }

    // A real vault, checked on the worker: the rows name tiles and reasons, and nothing of the
    // report holds a password.
    void vaultCheck() {
        const QString master = QStringLiteral("Xq8!Lm3@Rv7#Tz2$");
        awaitTask(DB::createUser(User{std::nullopt, "Ann", master}));
        // The index gives the tile's name: t0 has the master password, t1 a very weak one, t2
        // none, and t3 and t4 share one.
        const QStringList passwords{master, "hunter2", "", strong, strong};
        for (int i = 0; i < passwords.size(); ++i) {
            Tile tile = makeTile(QStringLiteral("t%1").arg(i), i);
            tile.password = passwords[i];
            awaitTask(DB::createTile(tile));
        }
        // The call takes no master password, so t0 is matched against the one the user was created
        // with.
        const HealthReport report = awaitTask(DB::checkPasswordHealth());
        // Five tiles are stored, but t2 has an empty password and is not counted.
        QCOMPARE(report.checked, 4);
        QCOMPARE(described(report),
                 (QStringList{"t0: Same as your master password", "t3: Also used in 1 other tile: t4",
                              "t4: Also used in 1 other tile: t3", "t1: Very weak password"}));
        QCOMPARE(report.rows.first().username, QStringLiteral("t0@example.org"));
        QCOMPARE(report.rows.first().id, 1);
        for (const HealthRow& row : report.rows) {
            for (const QString& text : QStringList{row.name, row.username} + row.reasons) {
                for (const QString& password : passwords) {
                    // Every string contains the empty string, so without this test t2's password
                    // would make the check fail on the first text.
                    if (!password.isEmpty())
                        QVERIFY2(!text.contains(password), qPrintable(text));
                }
            }
        }
    }

    void markEditingTileMarksOnlyThatTile() {
        for (int i = 0; i < 3; ++i)
            awaitTask(DB::createTile(makeTile(QStringLiteral("t%1").arg(i), i)));
        // Another tile is marked first, so the call below has to clear that mark as well as set
        // its own.
        Tile first = awaitTask(DB::loadTiles()).first();
        first.editing = true;
        awaitTask(DB::updateTiles(first));
        // Id 3 is the third tile created, t2, since ids start at 1 and names at 0.
        awaitTask(DB::markEditingTile(3));
        QCOMPARE(awaitTask(DB::returnEditingTile()).name, QStringLiteral("t2"));
        int marked = 0;
        for (const Tile& tile : awaitTask(DB::loadTiles()))
            marked += tile.editing;
        QCOMPARE(marked, 1);
        // Nothing else of the tile changed.
        Tile expected = makeTile("t2", 2);
        // makeTile knows neither the stored id nor the mark, so both are set by hand before the
        // whole tiles are compared.
        expected.id = 3;
        expected.editing = true;
        QCOMPARE(awaitTask(DB::returnEditingTile()), expected);
    }
};

// The .moc file included below holds the meta-object code for the Q_OBJECT class in this source
// file. It has to come after the class, and the program would not link without it.
TESSELY_TEST_MAIN(TestPasswordHealth)
#include "tst_password_health.moc"
