/*
 * Drives HomeState as the screen does and checks what comes out: the page on top in Navigator, the
 * fake clipboard, the haptic impulses and the Messenger history. A test stores tiles, runs
 * initState() and settles, and only then calls startFind(), which gives the finder the loaded
 * list. Loading and copying are asynchronous, so settle() stands between an action and its checks.
 * Navigator, Messenger and ClipboardService are shared singletons, so init() and cleanup() run
 * around each test to keep one from leaking into the next.
 */
#include "Await.h"
#include "FakeServices.h"
#include "ManualCountdown.h"
#include "TestEnv.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "platform/clipboard/ClipboardService.h"
#include "screens/home/tst_home_support.h"

#include <QGuiApplication>
#include <QTest>

using namespace HomeTest;

// Home's finder and copy actions: a found tile opens as a tap on its card opens it, passwords and
// user names reach the clipboard (the password marked secret and counted down), with their messages.
class TestHomeFind : public QObject {
    Q_OBJECT

    FakeServices m_fakes;
    // Moved by hand with advance(), so the clearing of the clipboard can be checked without
    // waiting. ClipboardService is given a pointer to this member in init().
    ManualCountdown m_clock;

    static QStringList messages() { return Messenger::instance()->history(); }
    static QStringList foundNames(HomeState& state) {
        QStringList result;
        FindState* finder = state.finder();
        for (int row = 0; row < finder->count(); ++row)
            result << finder->data(finder->index(row), FindState::NameRole).toString();
        return result;
    }

private slots:
    // The clipboard, countdown and message history are replaced after Home is started, so whatever
    // the start leaves in them does not count in a test.
    void init() {
        HomeTest::startAtHome(m_fakes);
        m_fakes.clipboard = FakeClipboard();
        m_clock = ManualCountdown();
        ClipboardService::instance()->setCountdown(&m_clock);
        Messenger::instance()->clear();
    }
    // The service outlives this object, so it must give up the pointer to m_clock here; otherwise
    // it would point to a destroyed member after the last test.
    void cleanup() {
        ClipboardService::instance()->setCountdown(nullptr);
        HomeTest::leaveHome();
    }

    void enterOpensTheFoundTileInTheEditor() {
        seed({"Mail", "GitHub", "Bank", "gitea"}, {"MAIL", "CODE", "BANK", "CODE"});
        HomeState state;
        state.initState();
        settle();
        state.startFind(QStringLiteral("g"));
        state.finder()->setQuery(QStringLiteral("git"));
        QCOMPARE(foundNames(state), (QStringList{"GitHub", "gitea"}));
        // Row 0 is GitHub and row 1 is gitea, so one step down makes gitea the tile to open, which
        // tells the highlighted row from the first one.
        state.finder()->moveHighlight(1);
        const int impulses = m_fakes.haptics.impulses;
        state.openFound(state.finder()->currentIndex());
        settle();
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        QCOMPARE(editorOpens().value_or(QString()), QStringLiteral("gitea"));
        QCOMPARE(m_fakes.haptics.impulses, impulses + 1);

        // The editor closes: the mark goes and Home reloads, as after a tap on the card.
        QVERIFY(Navigator::instance()->back());
        settle();
        QVERIFY(!editorOpens());
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Home"));
    }

    // The finder takes in what Home loaded last: a tile added since shows on the next opening.
    void finderFollowsTheLastLoad() {
        seed({"Alpha"});
        HomeState state;
        state.initState();
        settle();
        state.startFind(QString());
        QCOMPARE(foundNames(state), QStringList{"Alpha"});
        seed({"Alpine"}, {}, {2});
        Async::fireAndForget(state.refresh());
        settle();
        state.startFind(QStringLiteral("alp"));
        QCOMPARE(foundNames(state), (QStringList{"Alpha", "Alpine"}));
        // A drop changes the order; the finder lists in the order shown.
        state.reorderCardList(0, 2);
        settle();
        // Both names start with the query and fall in the same group, which leaves the list order
        // to decide: the card dropped from 0 to 2 now comes last.
        state.startFind(QStringLiteral("alp"));
        QCOMPARE(foundNames(state), (QStringList{"Alpine", "Alpha"}));
    }

    // The column onClipboard is the text expected after the action. In the two rows with an empty
    // field it is "before", the text put there beforehand: nothing may be copied over it, and the
    // message tells the user why.
    void copyActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("onClipboard");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<QString>("message");
        QTest::newRow("card password") << "cardPassword"
                                       << "ann"
                                       << "p@ss wörd"
                                       << "p@ss wörd" << true << "Password copied. Cleared in 20 s.";
        QTest::newRow("card user name") << "cardUsername"
                                        << "ann"
                                        << "pw"
                                        << "ann" << false << "User name copied.";
        QTest::newRow("found password") << "foundPassword"
                                        << "ann"
                                        << "pw"
                                        << "pw" << true << "Password copied. Cleared in 20 s.";
        QTest::newRow("found user name") << "foundUsername"
                                         << "ann"
                                         << "pw"
                                         << "ann" << false << "User name copied.";
        QTest::newRow("empty password") << "cardPassword"
                                        << "ann"
                                        << ""
                                        << "before" << false << "This tile has no password.";
        QTest::newRow("empty user name") << "foundUsername"
                                         << ""
                                         << "pw"
                                         << "before" << false << "This tile has no user name.";
    }
    void copyActions() {
        QFETCH(QString, action);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, onClipboard);
        QFETCH(bool, secret);
        QFETCH(QString, message);
        Tile tile = makeTile(QStringLiteral("Shop"));
        tile.username = username;
        tile.password = password;
        awaitTask(DB::createTile(tile));
        HomeState state;
        state.initState();
        settle();
        // Put there after loading and before the action, so a copy that did nothing can be told
        // from one that copied an empty text.
        m_fakes.clipboard.otherCopy(QStringLiteral("before"));

        if (action == QLatin1String("cardPassword")) {
            state.copyPassword(state.cardList(), 0);
        } else if (action == QLatin1String("cardUsername")) {
            state.copyUsername(state.cardList(), 0);
        } else {
            state.startFind(QStringLiteral("shop"));
            if (action == QLatin1String("foundPassword"))
                state.copyFoundPassword(0);
            else
                state.copyFoundUsername(0);
        }
        // A password is read from the vault for the copy: the copy lands once that read is done.
        settle();
        QCOMPARE(m_fakes.clipboard.text, onClipboard);
        QCOMPARE(m_fakes.clipboard.secret, secret);
        QCOMPARE(messages(), QStringList{message});
        // A clearing is pending exactly when a password was copied: a user name, or a refused
        // copy, starts none.
        QCOMPARE(ClipboardService::instance()->clearPending(), secret);
        // Copying opens nothing and changes nothing stored.
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Home"));
        QCOMPARE(stored().first().password, password);

        // Once the time is up a password is gone, while a user name, or the text "before" of a
        // refused copy, stays.
        m_clock.advance(ClipboardService::clearAfter);
        QCOMPARE(m_fakes.clipboard.text, secret ? QString() : onClipboard);
    }

    // Out-of-range rows and lists are ignored.
    void copyOfNoTileDoesNothing() {
        seed({"Only"});
        HomeState state;
        state.initState();
        settle();
        // One tile is stored, so row 5 lies past the end; the next call has no list at all.
        state.copyPassword(state.cardList(), 5);
        state.copyUsername(nullptr, 0);
        state.startFind(QStringLiteral("zzz"));
        // The query matches nothing, so even row 0 is out of range for both finder actions.
        state.copyFoundPassword(0);
        state.openFound(0);
        settle();
        QVERIFY(messages().isEmpty());
        QVERIFY(m_fakes.clipboard.text.isEmpty());
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Home"));
    }
};

TESSELY_TEST_MAIN(TestHomeFind)
#include "tst_home_find.moc"
