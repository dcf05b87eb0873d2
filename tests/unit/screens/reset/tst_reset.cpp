/*
 * Checks the reset dialog's flow: after confirmation ResetFlow deletes the vault file, dismisses
 * the dialog and puts Register on top of the screens, while the preferences stay untouched. A test
 * builds a stack, opens the "reset" dialog on it, calls confirm(), cancel() or reset(), and then
 * looks at the stack, the navigator's signals, the haptic impulses and the vault. confirm() works
 * in the background and is followed by polling, whereas reset() returns a task that can be
 * awaited. Deletion goes through the database worker, so blocking that worker makes the busy phase
 * observable.
 */
#include "Drain.h"
#include "FakeServices.h"
#include "ScreenFixture.h"
#include "ScreenNamed.h"
#include "TestEnv.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"
#include "models/vault/DbWorker.h"
#include "screens/register/RegisterState.h"
#include "screens/reset/ResetFlow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Holds the database worker until the gate is released: operations posted meanwhile wait behind it,
// so a test can act while a screen is still waiting for its answer.
std::shared_ptr<QSemaphore> holdDatabase() {
    // Has no permits at first, and is shared with the posted lambda so that it outlives whichever
    // side finishes first.
    auto gate = std::make_shared<QSemaphore>();
    // The worker stays blocked until release(), so a test must not await database work in between.
    DbWorker::postWithoutOpening<void>([gate](DbConnection&) { gate->acquire(); });
    return gate;
}
} // namespace

class ResetTest : public QObject, public ScreenFixture {
    Q_OBJECT

    // An owner, two tiles and non-default preferences, so that the reset has something to remove
    // and something to leave alone.
    void fillVault() {
        User owner;
        owner.username = QStringLiteral("Ann");
        owner.password = QStringLiteral("pw1");
        awaitTask(DB::createUser(owner));
        for (int i = 0; i < 2; ++i) {
            Tile tile;
            tile.category = QStringLiteral("MAIL");
            // Index numbers start at 1 while the names count from 0: "Account 0" has index 1 and
            // "Account 1" has index 2.
            tile.indexNumber = i + 1;
            tile.iconCode = 0xe158;
            tile.name = QStringLiteral("Account %1").arg(i);
            tile.username = QStringLiteral("ann");
            tile.password = QStringLiteral("tilepw");
            awaitTask(DB::createTile(tile));
        }
        Preferences* store = prefs();
        store->setBool(Preferences::ShowTileIcon, false);
        store->setBool(Preferences::ShowFavoriteButton, true);
        store->setBool(Preferences::UseHaptic, false);
        // RegisterState::load() would write false here, so finding true afterwards also shows that
        // the reset itself changed no preference.
        store->setBool(Preferences::TileEditing, true);
    }

    // Takes the store as a parameter so the same checks can run on the live instance and on one
    // reloaded from storage. A failing QCOMPARE marks the test as failed but returns only from
    // this helper.
    void checkPreferencesKept(Preferences* store) {
        QCOMPARE(store->getBool(Preferences::ShowTileIcon), std::optional<bool>(false));
        QCOMPARE(store->getBool(Preferences::ShowFavoriteButton), std::optional<bool>(true));
        QCOMPARE(store->getBool(Preferences::UseHaptic), std::optional<bool>(false));
        QCOMPARE(store->getBool(Preferences::TileEditing), std::optional<bool>(true));
    }

private slots:
    void initTestCase() { installFixture(); }
    // No root screen is set here, so each test that navigates has to set its own.
    void init() { resetFixture(); }

    void cleanup() {
        verifyNothingUnhandled();
        // Removes the vault folder with everything in it, including the moved file that
        // failingDeleteKeepsTheDialog leaves behind.
        QDir(QDir::current().filePath(QStringLiteral("databases"))).removeRecursively();
    }

    void wording_data() {
        QTest::addColumn<QString>("wording");
        QTest::addColumn<QString>("body");
        const QString registerText = QStringLiteral("Use this option if you broke the app or even if you "
                                                    "forget your password. This will permanently delete "
                                                    "everything. This action cannot be undone.");
        const QString loginText = QStringLiteral("Use this option if you broke the app or if you forgot your "
                                                 "password. This will permanently delete "
                                                 "everything and this action cannot be undone.");
        QTest::newRow("register") << QStringLiteral("register") << registerText;
        QTest::newRow("login") << QStringLiteral("login") << loginText;
    }

    void wording() {
        QFETCH(QString, wording);
        QFETCH(QString, body);
        ResetFlow flow;
        QSignalSpy changed(&flow, &ResetFlow::wordingChanged);
        flow.setWording(wording);
        QCOMPARE(flow.bodyText(), body);
        // "register" is the wording a new flow starts with, so setting it changes nothing and
        // sends no signal; "login" sends one.
        QCOMPARE(changed.count(), wording == QLatin1String("register") ? 0 : 1);
    }

    void confirmedReset_data() {
        QTest::addColumn<QStringList>("beneath"); // the opening screen last
        QTest::newRow("from Register") << QStringList{QStringLiteral("Register")};
        QTest::newRow("from Login") << QStringList{QStringLiteral("Login")};
        QTest::newRow("from Login over Home") << QStringList{QStringLiteral("Home"), QStringLiteral("Login")};
        QTest::newRow("from Settings") << QStringList{QStringLiteral("Home"), QStringLiteral("Settings")};
    }

    void confirmedReset() {
        QFETCH(QStringList, beneath);
        fillVault();
        nav()->setRoot(screenNamed(beneath.first()));
        // The first name became the root above, so pushing starts at index 1. For Home and Login
        // this gives Login over Home.
        for (qsizetype i = 1; i < beneath.size(); ++i)
            Async::fireAndForget(nav()->push(screenNamed(beneath.at(i))));
        const int dialog = nav()->openDialog(QStringLiteral("reset"));
        // The spies are created once the stack and dialog stand, so they record only what the
        // reset does.
        QSignalSpy dismissed(nav(), &Navigator::dialogDismissed);
        QSignalSpy popped(nav(), &Navigator::screenPopped);
        QSignalSpy replaced(nav(), &Navigator::screenReplaced);

        ResetFlow flow;
        QSignalSpy busy(&flow, &ResetFlow::busyChanged);
        // Keeps the deletion waiting, so that the busy flag and the open dialog can be checked
        // before anything moves on.
        auto gate = holdDatabase();
        // The argument decides about the impulse, not the stored preference: fillVault() has
        // turned UseHaptic off, and one impulse is still expected.
        flow.confirm(true);
        // The impulse comes first; the dialog stays open while the file is deleted.
        QCOMPARE(m_fakes.haptics.impulses, 1);
        QVERIFY(flow.busy());
        QCOMPARE(nav()->top(), QStringLiteral("dialog:reset"));
        gate->release();
        QTRY_COMPARE(nav()->top(), QStringLiteral("Register"));

        // Register is added above whatever was there. Starting from Register the stack therefore
        // holds it twice.
        QCOMPARE(nav()->stack(), beneath + QStringList{QStringLiteral("Register")});
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(dismissed.first().first().toInt(), dialog);
        // The dialog is dismissed and Register pushed; no screen below is popped or replaced along
        // the way.
        QCOMPARE(popped.count(), 0);
        QCOMPARE(replaced.count(), 0);
        QVERIFY(!flow.busy());
        // One change when the work starts and one when it ends.
        QCOMPARE(busy.count(), 2);
        // The old screens still lie beneath, but the user must not get back to them after their
        // vault is gone.
        QVERIFY(!nav()->back());
        QVERIFY(Messenger::instance()->history().isEmpty());

        // The vault is empty; the preferences are untouched, also on disk.
        QVERIFY(awaitTask(DB::loadUser()).isEmpty());
        QCOMPARE(awaitTask(DB::getTilesLength()), qint64(0));
        checkPreferencesKept(prefs());
        // Written out first, then the instance is dropped, so the second check reads what is
        // really stored.
        prefs()->sync();
        Preferences::resetInstance();
        checkPreferencesKept(prefs());
    }

    void registeringAgainAfterAReset() {
        fillVault();
        nav()->setRoot(Screens::Login);
        nav()->openDialog(QStringLiteral("reset"));
        ResetFlow flow;
        // Awaits the work directly, so the stack can be compared at once without polling.
        awaitTask(flow.reset());
        QCOMPARE(nav()->stack(), (QStringList{QStringLiteral("Login"), QStringLiteral("Register")}));

        RegisterState form;
        // The load finds no owner in the emptied vault and so leaves Register on top.
        awaitTask(form.load());
        QCOMPARE(nav()->top(), QStringLiteral("Register"));
        form.setNameText(QStringLiteral("Bea"));
        form.setPasswordText(QStringLiteral("new"));
        form.setConfirmText(QStringLiteral("new"));
        form.submit();
        QTRY_COMPARE(nav()->top(), QStringLiteral("Login"));
        const QList<User> owners = awaitTask(DB::loadUser());
        QCOMPARE(owners.size(), 1);
        // Ann's row had been there before, so an id of 1 for Bea shows that numbering began anew
        // with a fresh vault.
        QCOMPARE(owners.first().id, std::optional<qint64>(1));
        QCOMPARE(owners.first().username, QStringLiteral("Bea"));
        QCOMPARE(awaitTask(DB::getTilesLength()), qint64(0));
    }

    void cancel_data() {
        QTest::addColumn<bool>("haptic");
        QTest::newRow("haptics on") << true;
        QTest::newRow("haptics off") << false;
    }

    void cancel() {
        QFETCH(bool, haptic);
        fillVault();
        nav()->setRoot(Screens::Register);
        const int dialog = nav()->openDialog(QStringLiteral("reset"));
        ResetFlow flow;
        flow.cancel(haptic);
        // cancel() does not close the dialog; that is up to the caller, and the test does it here.
        nav()->closeDialog(dialog);
        QCOMPARE(m_fakes.haptics.impulses, haptic ? 1 : 0);
        QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Register")});
        QCOMPARE(awaitTask(DB::loadUser()).size(), 1);
        // Both tiles and the owner are still there, so cancelling never reached the vault.
        QCOMPARE(awaitTask(DB::getTilesLength()), qint64(2));
        checkPreferencesKept(prefs());
    }

    void confirmWithoutHaptic() {
        nav()->setRoot(Screens::Register);
        nav()->openDialog(QStringLiteral("reset"));
        ResetFlow flow;
        flow.confirm(false);
        // No owner was seeded here: a reset also goes through when nobody has registered.
        QTRY_COMPARE(nav()->stack(), (QStringList{QStringLiteral("Register"), QStringLiteral("Register")}));
        QCOMPARE(m_fakes.haptics.impulses, 0);
    }

    void failingDeleteKeepsTheDialog() {
        fillVault();
        nav()->setRoot(Screens::Login);
        nav()->openDialog(QStringLiteral("reset"));
        // Swap the vault file for a non-empty directory while the connection is open: closing works,
        // deleting the path does not (for root too).
        const QString path = DB::databasePath();
        QVERIFY(QFile::rename(path, path + QStringLiteral(".moved")));
        QVERIFY(QDir().mkpath(path + QStringLiteral("/blocker")));

        ResetFlow flow;
        flow.confirm(true);
        // The failure reaches the test as one unhandled error, after which the dialog must still
        // be on top.
        QTRY_COMPARE(m_unhandled.size(), 1);
        QCOMPARE(nav()->stack(), (QStringList{QStringLiteral("Login"), QStringLiteral("dialog:reset")}));
        // The flag has to drop after a failure too, because a press is ignored while the flow is
        // busy and the retry below would do nothing.
        QVERIFY(!flow.busy());
        QCOMPARE(Messenger::instance()->history(),
                 QStringList{QStringLiteral("Could not reset: a folder has that name.")});
        QVERIFY(!m_unhandled.first().contains(QStringLiteral("pw1")));
        // Expected by this test, so it is taken out before cleanup() looks at the list.
        m_unhandled.clear();

        // The dialog can still be cancelled, or confirmed again once the file can go.
        QVERIFY(QDir(path).removeRecursively());
        // The vault file was renamed and the folder is gone, so nothing blocks the path any more.
        // The same flow object can be used for the second attempt.
        flow.confirm(false);
        QTRY_COMPARE(nav()->stack(), (QStringList{QStringLiteral("Login"), QStringLiteral("Register")}));
    }

    void aSecondPressWhileBusyIsIgnored() {
        nav()->setRoot(Screens::Login);
        nav()->openDialog(QStringLiteral("reset"));
        ResetFlow flow;
        // Without the gate the first reset might finish early, and the second press would no
        // longer fall into the busy phase.
        auto gate = holdDatabase();
        flow.confirm(true);
        flow.confirm(true);
        gate->release();
        QTRY_COMPARE(nav()->top(), QStringLiteral("Register"));
        // Gives a wrongly started second reset time to show itself as another Register on the
        // stack.
        QVERIFY(Drain::all());
        QCOMPARE(nav()->stack(), (QStringList{QStringLiteral("Login"), QStringLiteral("Register")}));
        // The second press is turned away before its haptic impulse, not just before the deletion.
        QCOMPARE(m_fakes.haptics.impulses, 1);
    }
};

TESSELY_TEST_MAIN(ResetTest)
#include "tst_reset.moc"
