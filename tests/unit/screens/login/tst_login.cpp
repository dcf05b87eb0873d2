/*
 * Tests LoginState without any QML: a test stores an owner, awaits load(), feeds texts to
 * fastLogin() as the field would, and reads success from the navigator's stack changing from Login
 * to Home. The fixture provides fake services, the captured log lines in m_lines and the errors
 * nobody handled in m_unhandled. Owners go through the real DB class, whose worker can be held
 * back to look at the state before its answer arrives. init() puts Login at the root for each
 * test, and cleanup() fails a test that leaves an unhandled error behind.
 */
#include "Await.h"
#include "FakeServices.h"
#include "ScreenFixture.h"
#include "TestEnv.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "async/LifetimeEnded.h"
#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"
#include "models/vault/DbWorker.h"
#include "platform/services/Platform.h"
#include "screens/login/LoginState.h"

#include <QCoro/QCoroTimer>

#include <QDir>
#include <QGuiApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Answers "recognised" later, on a following turn of the event loop, as a real sensor does.
class SlowBiometrics : public Biometrics {
public:
    // Answers at once, so the only wait is in authenticate().
    QCoro::Task<bool> stopAuthentication() override { co_return true; }
    QCoro::Task<bool> authenticate(QString, BiometricOptions) override {
        // Even a sleep of zero suspends the coroutine until the event loop runs its timer. In that
        // gap the test can delete the screen.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        // Counted after the wait, so it shows that the sensor's answer came even though the screen
        // was gone.
        ++answered;
        co_return true;
    }
    int answered = 0;
};

// Holds the database worker until the gate is released: operations posted meanwhile wait behind it,
// so a test can act while a screen is still waiting for its answer.
std::shared_ptr<QSemaphore> holdDatabase() {
    // The semaphore starts with no permits, so acquire() blocks the worker until the caller calls
    // release(). The caller must do that, or later database work never gets its turn.
    auto gate = std::make_shared<QSemaphore>();
    // The lambda keeps its own share of the gate, so the semaphore outlives the worker's wait
    // whatever the caller does with its copy.
    DbWorker::postWithoutOpening<void>([gate](DbConnection&) { gate->acquire(); });
    return gate;
}

// Logged by load() right after its heading line.
const QString sep = QStringLiteral("----------------------");
const QString noBiometrics = QStringLiteral("No biometrics enrolled on this device");
} // namespace

class LoginTest : public QObject, public ScreenFixture {
    Q_OBJECT

    void seedOwner(const QString& password) {
        User owner;
        owner.username = QStringLiteral("Ann");
        owner.password = password;
        // Awaited, so the owner is stored before a test goes on to load().
        awaitTask(DB::createUser(owner));
    }
    QStringList onlyLogin() { return {QStringLiteral("Login")}; }
    QStringList onlyHome() { return {QStringLiteral("Home")}; }

private slots:
    void initTestCase() { installFixture(); }

    void init() {
        resetFixture();
        Platform::resetKind();
        // Each test starts with a stack of just Login, which onlyLogin() compares against.
        nav()->setRoot(Screens::Login);
        // A fresh fake drops the answer, the error flag and the recorded calls of the test before.
        m_fakes.biometrics = FakeBiometrics();
    }

    void cleanup() {
        // A test that provokes an error on purpose has to empty m_unhandled itself before it gets
        // here.
        verifyNothingUnhandled();
        Platform::resetKind();
    }

    void fastLogin_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("typed"); // successive texts of the field
        QTest::addColumn<bool>("opensHome");

        const QString pw = QStringLiteral("aBc");
        QTest::newRow("prefix does nothing") << pw << QStringList{"a", "aB"} << false;
        QTest::newRow("typing the last character opens Home") << pw << QStringList{"a", "aB", "aBc"} << true;
        QTest::newRow("whole paste") << pw << QStringList{"aBc"} << true;
        QTest::newRow("trailing space") << pw << QStringList{"aBc "} << false;
        QTest::newRow("leading space") << pw << QStringList{" aBc"} << false;
        QTest::newRow("other case") << pw << QStringList{"abc", "ABC", "AbC"} << false;
        QTest::newRow("longer text") << pw << QStringList{"aBcd"} << false;
        // The whole text is compared anew on each change: "aBcd" fails, and taking the d away
        // makes it match.
        QTest::newRow("deleting back to the password") << pw << QStringList{"aBcd", "aBc"} << true;
        QTest::newRow("empty field") << pw << QStringList{""} << false;
        // Spaces are never trimmed on either side: " p w" lacks the last space and stays on Login.
        QTest::newRow("spaces are part of a stored password")
            << QStringLiteral(" p w ") << QStringList{"p w", " p w"} << false;
        QTest::newRow("stored spaces typed exactly")
            << QStringLiteral(" p w ") << QStringList{" p w "} << true;
        // The empty text equals the stored password here and must still not open Home.
        QTest::newRow("empty stored password never matches")
            << QString("") << QStringList{"x", "", " "} << false;
    }

    void fastLogin() {
        QFETCH(QString, stored);
        QFETCH(QStringList, typed);
        QFETCH(bool, opensHome);

        seedOwner(stored);
        LoginState state;
        awaitTask(state.load());
        // An owner with an empty password counts as not loaded, which is what keeps the empty
        // field from matching.
        QCOMPARE(state.loaded(), !stored.isEmpty());
        for (qsizetype i = 0; i < typed.size(); ++i) {
            state.fastLogin(typed.at(i));
            const bool last = i == typed.size() - 1;
            // Checked after each text, not just at the end: for "a", "aB", "aBc" the first two
            // must stay on Login. Home must also be the only entry, so Login does not remain
            // beneath it.
            QCOMPARE(nav()->stack(), last && opensHome ? onlyHome() : onlyLogin());
        }
        QCOMPARE(m_fakes.haptics.impulses, 0);
        // The password must not show up in the log. An empty one is left out, since any text
        // contains the empty string.
        if (!stored.trimmed().isEmpty())
            QVERIFY(!m_lines.join('\n').contains(stored.trimmed()));
    }

    // The field takes 32 characters; a master password longer than that (a vault made elsewhere)
    // widens it to the password's length, so it can still be typed.
    void passwordFieldTakesTheWholeMasterPassword_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("limit");
        QTest::newRow("short") << QStringLiteral("abc") << 32;
        // This emoji takes two UTF-16 units, so 32 of them are 64 units long and still give 32.
        // The limit counts characters, not units; counting units would give 64.
        QTest::newRow("32 emoji") << QStringLiteral("🔑").repeated(32) << 32;
        QTest::newRow("40 letters") << QStringLiteral("x").repeated(40) << 40;
        QTest::newRow("33 emoji") << QStringLiteral("🔑").repeated(33) << 33;
    }
    void passwordFieldTakesTheWholeMasterPassword() {
        QFETCH(QString, stored);
        QFETCH(int, limit);
        seedOwner(stored);
        LoginState state;
        // Before load() the password is unknown and the default applies.
        QCOMPARE(state.passwordMaximumLength(), 32);
        awaitTask(state.load());
        QCOMPARE(state.passwordMaximumLength(), limit);
        state.fastLogin(stored);
        QCOMPARE(nav()->stack(), onlyHome());
    }

    void nothingLogsInBeforeLoad() {
        seedOwner(QStringLiteral("pw1"));
        LoginState state;
        state.fastLogin(QStringLiteral("pw1"));
        // The password is still unset at this point, and empty text must not match that.
        state.fastLogin(QString());
        QCOMPARE(nav()->stack(), onlyLogin());

        // While load is still waiting for the database, the password does nothing either.
        auto gate = holdDatabase();
        // The read queues behind the held gate, so initState() returns while loading is still
        // pending.
        state.initState();
        QVERIFY(!state.loaded());
        state.fastLogin(QStringLiteral("pw1"));
        QCOMPARE(nav()->stack(), onlyLogin());
        gate->release();
        // initState() hands back no task to await, so the test polls for the result.
        QTRY_VERIFY(state.loaded());
        state.fastLogin(QStringLiteral("pw1"));
        QCOMPARE(nav()->stack(), onlyHome());
    }

    void noOwnerNothingLogsIn() {
        LoginState state;
        awaitTask(state.load());
        QVERIFY(!state.loaded());
        // Besides a plausible password, these are the texts that a missing one could equal if it
        // were turned into a string.
        for (const QString& text :
             {QString(), QStringLiteral(" "), QStringLiteral("pw1"), QStringLiteral("null")})
            state.fastLogin(text);
        QCOMPARE(nav()->stack(), onlyLogin());
        // Loading logs the same two lines whether or not there is an owner.
        QCOMPARE(m_lines, (QStringList{QStringLiteral("LOGIN LOADING DATA"), sep}));
    }

    void loadReadsTheHapticPreference_data() {
        QTest::addColumn<int>("before"); // -1 absent, 0 false, 1 true
        QTest::addColumn<bool>("useHaptic");
        QTest::newRow("absent: written true") << -1 << true;
        QTest::newRow("false kept") << 0 << false;
        QTest::newRow("true kept") << 1 << true;
    }

    void loadReadsTheHapticPreference() {
        QFETCH(int, before);
        QFETCH(bool, useHaptic);
        seedOwner(QStringLiteral("pw1"));
        // -1 leaves the key absent, which is a different case from a stored false.
        if (before >= 0)
            prefs()->setBool(Preferences::UseHaptic, before == 1);
        LoginState state;
        QSignalSpy changed(&state, &LoginState::useHapticChanged);
        awaitTask(state.load());

        QCOMPARE(m_lines, (QStringList{QStringLiteral("LOGIN LOADING DATA"), sep}));
        QCOMPARE(state.useHaptic(), useHaptic);
        // The state starts with true, so the signal fires only when false is loaded: one change in
        // that row, none in the other two.
        QCOMPARE(changed.count(), useHaptic ? 0 : 1);
        // Also proves the write: where the key was absent, true is now stored.
        QCOMPARE(prefs()->getBool(Preferences::UseHaptic), std::optional<bool>(useHaptic));
        // Login writes nothing else.
        QVERIFY(!prefs()->containsKey(Preferences::TileEditing));
        QVERIFY(!prefs()->containsKey(Preferences::ShowTileIcon));
    }

    void databaseErrorDuringLoad() {
        // The database has to be closed first, so that load() opens it anew and meets the
        // obstacle.
        DB::shutdown();
        // Makes a directory where the database file should be, with another one inside. A
        // directory cannot be opened as a database.
        QVERIFY(QDir().mkpath(QDir::current().filePath(QStringLiteral("databases/database.db/blocker"))));
        LoginState state;
        state.initState();
        // The error has no caller to go to, because initState() is not awaited. It must reach the
        // handler for unhandled errors exactly once.
        QTRY_COMPARE(m_unhandled.size(), 1);
        QVERIFY(!state.loaded());
        // After a failed load the password is unset, and the empty text still must not match.
        state.fastLogin(QString());
        QCOMPARE(nav()->stack(), onlyLogin());
        QVERIFY(m_lines.isEmpty());
        QCOMPARE(Messenger::instance()->history(),
                 QStringList{QStringLiteral("Could not read the vault: the vault file cannot be opened.")});
        // The error was expected; left in the list, it would fail the check in cleanup().
        m_unhandled.clear();
        // The blocking directory has to go, or the next test could not open its database either.
        QDir(QDir::current().filePath(QStringLiteral("databases"))).removeRecursively();
    }

    void showHide() {
        seedOwner(QStringLiteral("pw1"));
        LoginState state;
        awaitTask(state.load());
        QVERIFY(state.passwordHidden());
        state.toggleHidden();
        QVERIFY(!state.passwordHidden());
        // Showing the password does not change what matches.
        state.fastLogin(QStringLiteral("PW1"));
        QCOMPARE(nav()->stack(), onlyLogin());
        state.toggleHidden();
        QVERIFY(state.passwordHidden());
        state.fastLogin(QStringLiteral("pw1"));
        QCOMPARE(nav()->stack(), onlyHome());
    }

    void haptics_data() {
        QTest::addColumn<bool>("useHaptic");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void haptics() {
        QFETCH(bool, useHaptic);
        Platform::setKind(Platform::Kind::Android);
        seedOwner(QStringLiteral("pw1"));
        // Stored before load(), which reads the switch into the state.
        prefs()->setBool(Preferences::UseHaptic, useHaptic);
        LoginState state;
        awaitTask(state.load());
        QSignalSpy reset(&state, &LoginState::resetRequested);
        // Expected impulses per button: switched on, the count runs 0, 1, 2, 3 through this test;
        // switched off, it stays 0.
        const int perUse = useHaptic ? 1 : 0;

        state.fastLogin(QStringLiteral("p"));
        // Typing gives no impulse, only the buttons do.
        QCOMPARE(m_fakes.haptics.impulses, 0);
        state.toggleHidden();
        QCOMPARE(m_fakes.haptics.impulses, perUse);
        state.chooseReset();
        QCOMPARE(m_fakes.haptics.impulses, 2 * perUse);
        // The state only asks for the reset by signal, so the test listens for that and expects no
        // dialog.
        QCOMPARE(reset.count(), 1);
        state.chooseFingerprint();
        QCOMPARE(m_fakes.haptics.impulses, 3 * perUse);
        // "stop" and "authenticate" make two calls. chooseFingerprint() returns nothing to await,
        // so the test polls, which also keeps the state alive until the sensor has been asked.
        QTRY_COMPARE(m_fakes.biometrics.calls.size(), 2);
    }

    void fingerprintButtonOnlyOnPhones() {
        // Each check builds a new state after the kind is set. With the kind reset, the test
        // machine itself does not count as a phone.
        QVERIFY(!LoginState().fingerprintAvailable());
        Platform::setKind(Platform::Kind::Windows);
        QVERIFY(!LoginState().fingerprintAvailable());
        Platform::setKind(Platform::Kind::Android);
        QVERIFY(LoginState().fingerprintAvailable());
    }

    void fingerprint_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("platformError");
        QTest::addColumn<bool>("opensHome");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("recognised") << true << false << true << QStringList{};
        // A refusal is silent and stays on Login; only a platform error leaves a message.
        QTest::newRow("refused") << false << false << false << QStringList{};
        QTest::newRow("platform error") << false << true << false << QStringList{noBiometrics};
    }

    void fingerprint() {
        QFETCH(bool, answer);
        QFETCH(bool, platformError);
        QFETCH(bool, opensHome);
        QFETCH(QStringList, messages);

        Platform::setKind(Platform::Kind::Android);
        seedOwner(QStringLiteral("pw1"));
        LoginState state;
        awaitTask(state.load());
        m_fakes.biometrics.answer = answer;
        m_fakes.biometrics.platformError = platformError;

        awaitTask(state.fingerprintAuthentication());
        // The order matters: a running prompt is stopped before a new one is started.
        QCOMPARE(m_fakes.biometrics.calls,
                 (QStringList{QStringLiteral("stop"), QStringLiteral("authenticate")}));
        QCOMPARE(m_fakes.biometrics.reason, QStringLiteral("Use your fingerprint to continue"));
        QVERIFY(m_fakes.biometrics.options.biometricOnly);
        QVERIFY(m_fakes.biometrics.options.useErrorDialogs);
        QVERIFY(!m_fakes.biometrics.options.stickyAuth);
        QVERIFY(m_fakes.biometrics.options.sensitiveTransaction);
        QCOMPARE(nav()->stack(), opensHome ? onlyHome() : onlyLogin());
        QCOMPARE(Messenger::instance()->history(), messages);
    }

    void fingerprintAnswerAfterTheScreenWentAway() {
        Platform::setKind(Platform::Kind::Android);
        SlowBiometrics slow;
        Services::setBiometrics(&slow);
        // On the heap, so that the test can end the screen's life at a chosen moment.
        auto* state = new LoginState;
        // The task starts at once and runs until the sensor's wait suspends it, so the deletion
        // below falls in the middle of the authentication.
        auto task = state->fingerprintAuthentication();
        delete state;
        // The answer arrives and ends the task without resuming into the screen.
        QVERIFY_THROWS_EXCEPTION(LifetimeEnded, awaitTask(std::move(task)));
        // Services still points at the local sensor. The fakes go back in before the comparisons,
        // which may leave the function early.
        m_fakes.install();
        QCOMPARE(slow.answered, 1);
        // A positive answer for a screen that is gone must not open Home.
        QCOMPARE(nav()->stack(), onlyLogin());
    }

    void cannotBeLeftBackwards() {
        // Settings shows Login in its own place after an import: Home stays beneath, out of reach.
        nav()->setRoot(Screens::Home);
        // The test does not need the result of the push, so the task is let go.
        Async::fireAndForget(nav()->push(Screens::Settings));
        nav()->replace(Screens::Login);
        const QStringList stack{QStringLiteral("Home"), QStringLiteral("Login")};
        QCOMPARE(nav()->stack(), stack);
        // Two entries are on the stack and going back is still refused: the depth alone does not
        // decide, Login on top does.
        QVERIFY(!nav()->canGoBack());
        QVERIFY(!nav()->back());
        QCOMPARE(nav()->stack(), stack);
    }

    void loadRegisterPageReplacesTheResetDialog() {
        // The dialog is an entry above Login. Register takes that entry's place, so Login stays
        // beneath and no dialog is left between them.
        nav()->openDialog(QStringLiteral("reset"));
        LoginState state;
        state.loadRegisterPage();
        QCOMPARE(nav()->stack(), (QStringList{QStringLiteral("Login"), QStringLiteral("Register")}));
    }
};

TESSELY_TEST_MAIN(LoginTest)
#include "tst_login.moc"
