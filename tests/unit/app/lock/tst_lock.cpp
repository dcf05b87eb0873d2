// The vault's lock: only past Login, the idle clock, waiting for work under way, unlocking through the
// Login state with the screens beneath unchanged, a reset from the lock screen, and the session's
// lock and the machine's sleep heard over D-Bus on private buses.

#include "PrivateBus.h"
#include "ScreenFixture.h"
#include "app/lock/LockState.h"
#include "async/BusyWork.h"
#include "models/vault/DB.h"
#include "models/vault/DbWorker.h"
#include "platform/clipboard/ClipboardService.h"
#include "platform/filechooser/FileDialogBridge.h"
#include "platform/services/Platform.h"
#include "platform/sessionlock/SessionLockSignals.h"
#include "screens/login/LoginState.h"
#include "screens/reset/ResetFlow.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// In milliseconds, the unit of the idle clock: the ten minute limit is 10 * 60000 = 600000.
constexpr qint64 minute = 60 * 1000;
// The session the fake logind names as ours. A Lock signal counts only when it comes from this
// path; the table below also sends one from a session ending in _32.
const QString ourSession = QStringLiteral("/org/freedesktop/login1/session/_31");

// logind's manager as far as finding this process's session goes.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // Calls answered so far, so a test can tell that the session was looked up exactly once.
    int asked = 0;

public slots:
    // Called over the bus, so its name, argument and result have to match logind's method. The
    // process id is ignored: every caller gets the same session.
    QDBusObjectPath GetSessionByPID(uint) {
        ++asked;
        return QDBusObjectPath(ourSession);
    }
};

// Only builds the message. The caller picks the connection, and with it the bus, that sends it.
QDBusMessage signalOf(const QString& path, const QString& interface, const QString& name,
                      const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createSignal(path, interface, name);
    message.setArguments(arguments);
    return message;
}

// Holds the database worker until the gate is released.
std::shared_ptr<QSemaphore> holdDatabase() {
    // A semaphore without permits blocks the worker's job at acquire() until the caller releases
    // it. The job shares ownership, so the semaphore outlives a caller that returns early. Release
    // it before waiting for other database work, which queues behind the held job.
    auto gate = std::make_shared<QSemaphore>();
    DbWorker::postWithoutOpening<void>([gate](DbConnection&) { gate->acquire(); });
    return gate;
}

} // namespace

// The lock and the navigation are shared by all tests here, so init() and cleanup() both bring
// them back to a known state. QObject has to stay the first base class, as moc requires.
class LockTest : public QObject, public ScreenFixture {
    Q_OBJECT

    static LockState* lockState() { return LockState::instance(); }

    // Stores the owner and waits until the work is counted as over. Without that wait a lock()
    // straight after would be put off as pending, and the tests that expect a locked vault at once
    // would fail.
    void seedOwner(const QString& password) {
        User owner;
        owner.username = QStringLiteral("Ann");
        owner.password = password;
        awaitTask(DB::createUser(owner));
        // The job's end reaches the count just after its answer.
        QTRY_COMPARE(BusyWork::count(), 0);
    }

private slots:
    void initTestCase() { installFixture(); }
    void init() {
        resetFixture();
        // Work left over from the fixture's reset would make the first lock() of a test wait.
        QTRY_COMPARE(BusyWork::count(), 0);
        lockState()->reset();
    }
    void cleanup() {
        // The lock is reset before the screens go, so no pending or locked state passes on to the
        // next test.
        lockState()->reset();
        nav()->clear();
        verifyNothingUnhandled();
    }

    void armedOnlyPastLogin_data();
    void armedOnlyPastLogin();
    void lockTellsOnceAndUnlockComesBack();
    void lockClearsOnlyOurSecretFromTheClipboard();
    void idleClockCountsOnlyInputInTheWindow_data();
    void idleClockCountsOnlyInputInTheWindow();
    void idleTimerLocksByItself();
    void lockWaitsForDatabaseWork();
    void lockWaitsForFileDialog();
    void pendingLockDroppedWhenVaultLeft();
    void passwordOnLockScreenUnlocksWithScreensUnchanged();
    void fingerprintOnLockScreenUnlocks_data();
    void fingerprintOnLockScreenUnlocks();
    void resetFromLockScreenLeavesRegisterAlone();
    void sessionSignalsOnPrivateBuses_data();
    void sessionSignalsOnPrivateBuses();
};

// The screen on top decides, with dialogs looked through: Login and Register leave the lock
// unarmed, whatever lies beneath them.
void LockTest::armedOnlyPastLogin_data() {
    QTest::addColumn<QStringList>("screens"); // pushed in order; "dialog" opens a dialog
    QTest::addColumn<bool>("armed");
    QTest::newRow("register") << QStringList{"Register"} << false;
    QTest::newRow("login") << QStringList{"Login"} << false;
    QTest::newRow("home") << QStringList{"Home"} << true;
    QTest::newRow("editor") << QStringList{"Home", "Tiler"} << true;
    QTest::newRow("dialog over the editor") << QStringList{"Home", "Tiler", "dialog"} << true;
    QTest::newRow("settings") << QStringList{"Home", "Settings"} << true;
    // After an import Login stands in place of Settings, Home beneath it.
    QTest::newRow("login over home") << QStringList{"Home", "Login"} << false;
    // A dialog arms nothing by itself; the Login below it still counts.
    QTest::newRow("reset dialog on login") << QStringList{"Login", "dialog"} << false;
}

void LockTest::armedOnlyPastLogin() {
    QFETCH(QStringList, screens);
    QFETCH(bool, armed);
    // The task of a pushed screen is not done while that screen stands. They are held here until
    // clear() at the end has taken the screens away.
    std::vector<QCoro::Task<void>> pushed;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i] == QLatin1String("dialog")) {
            nav()->openDialog(QStringLiteral("test"));
            continue;
        }
        // Dereferenced unchecked, so each name in the table has to be that of a real screen.
        const Screens::Screen screen = *Screens::fromName(screens[i]);
        // The first name becomes the root and the later ones are pushed on it, so a row has to
        // begin with a screen and not with "dialog".
        if (i == 0)
            nav()->setRoot(screen);
        else
            pushed.push_back(nav()->push(screen));
    }
    QCOMPARE(lockState()->isArmed(), armed);
    // Unarmed, the request is dropped, not kept for later: neither locked nor pending afterwards.
    lockState()->lock();
    QCOMPARE(lockState()->isLocked(), armed);
    QVERIFY(!lockState()->isPending());
    nav()->clear();
}

void LockTest::lockTellsOnceAndUnlockComesBack() {
    nav()->setRoot(Screens::Home);
    QSignalSpy locked(lockState(), &LockState::vaultLocked);
    QSignalSpy unlocked(lockState(), &LockState::vaultUnlocked);
    lockState()->lock();
    // Locking a locked vault does nothing and tells nobody, so several sources may ask for the
    // same lock.
    lockState()->lock();
    QVERIFY(lockState()->isLocked());
    QCOMPARE(locked.count(), 1);
    QCOMPARE(unlocked.count(), 0);
    lockState()->unlock();
    lockState()->unlock();
    QVERIFY(!lockState()->isLocked());
    QCOMPARE(unlocked.count(), 1);
    // Locking lies over the screens and does not touch the stack; after unlocking the same Home is
    // there.
    QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Home")});
    // Locks again as often as asked.
    lockState()->lock();
    QCOMPARE(locked.count(), 2);
}

// Locking takes a copied password off the clipboard, but never what the owner copied since.
void LockTest::lockClearsOnlyOurSecretFromTheClipboard() {
    nav()->setRoot(Screens::Home);
    ClipboardService::instance()->copySecret(QStringLiteral("s3cret!"));
    // Confirms that the fake clipboard holds the copy as a secret, so that finding it empty later
    // means something.
    QVERIFY(m_fakes.clipboard.secret);
    lockState()->lock();
    QVERIFY(lockState()->isLocked());
    QVERIFY(m_fakes.clipboard.text.isEmpty());
    // With the secret gone, no later clearing may stay pending; it could hit something copied in
    // the meantime.
    QVERIFY(!ClipboardService::instance()->clearPending());
    lockState()->unlock();

    ClipboardService::instance()->copySecret(QStringLiteral("s3cret!"));
    // Stands for a copy made after ours. The clipboard no longer holds our secret, so locking has
    // to leave it alone.
    m_fakes.clipboard.otherCopy(QStringLiteral("a note of the owner's"));
    lockState()->lock();
    QVERIFY(lockState()->isLocked());
    QCOMPARE(m_fakes.clipboard.text, QStringLiteral("a note of the owner's"));
    lockState()->unlock();
    nav()->clear();
}

void LockTest::idleClockCountsOnlyInputInTheWindow_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inOurWindow");
    QTest::addColumn<bool>("counts");
    // Local to this function, so the test's switch uses the plain numbers: Key is 0, Press 1, Move
    // 2, Wheel 3, and FocusIn falls to the default. Keep the order of both in step.
    enum { Key, Press, Move, Wheel, FocusIn };
    QTest::newRow("key") << int(Key) << true << true;
    QTest::newRow("button") << int(Press) << true << true;
    QTest::newRow("pointer move") << int(Move) << true << true;
    QTest::newRow("wheel") << int(Wheel) << true << true;
    // It reaches our own window, but a window can gain focus with nobody at the keyboard.
    QTest::newRow("focus, no input") << int(FocusIn) << true << false;
    QTest::newRow("key in another window") << int(Key) << false << false;
}

void LockTest::idleClockCountsOnlyInputInTheWindow() {
    QFETCH(int, kind);
    QFETCH(bool, inOurWindow);
    QFETCH(bool, counts);
    qint64 now = 1000;
    // The test moves time by hand. The clock reads `now` by reference, so it may be asked only
    // while this function runs.
    lockState()->setClock([&now] { return now; });
    QWindow window;
    QWindow other;
    lockState()->attach(&window);
    // Leaving for Home arms the lock, and the idle time runs from here, at 1000.
    nav()->setRoot(Screens::Home);
    QCOMPARE(lockState()->idleTimeoutMs(), 10 * minute);

    // Now 600999, which is 599999 ms idle: one short of the limit, so the check must not lock yet.
    now += 10 * minute - 1;
    lockState()->checkIdle();
    QVERIFY(!lockState()->isLocked());

    QWindow* target = inOurWindow ? &window : &other;
    const QPointF at(5, 5);
    std::unique_ptr<QEvent> event;
    switch (kind) {
    case 0:
        event = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        break;
    case 1:
        event = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton,
                                              Qt::LeftButton, Qt::NoModifier);
        break;
    case 2:
        event = std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, at, Qt::NoButton, Qt::NoButton,
                                              Qt::NoModifier);
        break;
    case 3:
        event = std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                              Qt::NoScrollPhase, false);
        break;
    default:
        event = std::make_unique<QFocusEvent>(QEvent::FocusIn);
        break;
    }
    // Delivered before the call returns, so an input is stamped with 600999, before the clock
    // moves on.
    QCoreApplication::sendEvent(target, event.get());

    // Now 601000: exactly 600000 ms since Home opened. Without a counted input the limit is
    // reached and the vault locks; with one, only 1 ms has passed.
    now += 1;
    lockState()->checkIdle();
    QCOMPARE(lockState()->isLocked(), !counts);
    if (counts) {
        // Ten minutes from that input.
        now += 10 * minute - 2;
        // Now 1200998, which is 599999 ms after the input at 600999: still open.
        lockState()->checkIdle();
        QVERIFY(!lockState()->isLocked());
        // Now 1200999, the full 600000 ms after the input: locked.
        now += 1;
        lockState()->checkIdle();
        QVERIFY(lockState()->isLocked());
    }
    // The window is a local object, so the lock has to let go of it before it is destroyed.
    lockState()->attach(nullptr);
}

void LockTest::idleTimerLocksByItself() {
    QWindow window;
    lockState()->attach(&window);
    nav()->setRoot(Screens::Home);
    // Real time this time: nobody calls checkIdle(), so the lock's own timer has to do it while
    // QTRY_VERIFY runs the event loop.
    lockState()->setIdleTimeoutMs(50);
    QTRY_VERIFY(lockState()->isLocked());
    // After unlocking the idle time starts again.
    lockState()->unlock();
    // Had the old idle time been kept, the vault would be due for locking again right away.
    QVERIFY(!lockState()->isLocked());
    QTRY_VERIFY(lockState()->isLocked());
    lockState()->attach(nullptr);
}

void LockTest::lockWaitsForDatabaseWork() {
    nav()->setRoot(Screens::Home);
    // Posted before the tile, so the store has to wait behind it and is surely under way when the
    // lock is asked for.
    auto gate = holdDatabase();
    Tile tile;
    tile.name = QStringLiteral("Bank");
    tile.username = QStringLiteral("ann");
    auto store = DB::createTile(tile);
    QSignalSpy locked(lockState(), &LockState::vaultLocked);
    lockState()->lock();
    // The request is remembered, not refused: pending while the work runs, and locked only after
    // it.
    QVERIFY(lockState()->isPending());
    QVERIFY(!lockState()->isLocked());
    gate->release();
    awaitTask(std::move(store));
    // Waited for, not checked at once: the lock follows in the event loop once the work count has
    // dropped.
    QTRY_VERIFY(lockState()->isLocked());
    QCOMPARE(locked.count(), 1);
    QVERIFY(!lockState()->isPending());
    // The write was finished and not cut off: the tile asked for before the lock is in the
    // database.
    QCOMPARE(awaitTask(DB::loadTiles()).size(), 1);
}

void LockTest::lockWaitsForFileDialog() {
    nav()->setRoot(Screens::Home);
    FileDialogBridge* bridge = FileDialogBridge::instance();
    // Stands for the part that shows dialogs, so that a request is passed on through openRequested
    // instead of reaching nobody.
    bridge->setHostReady(true);
    int id = -1;
    // Catches the id of the request, the only handle with which the test can end the dialog later.
    auto connection = connect(bridge, &FileDialogBridge::openRequested, this,
                              [&id](int requestId, const QString&, const QStringList&) { id = requestId; });
    auto choosing = bridge->requestOpen(QStringLiteral("Import Database"), {QStringLiteral("db")});
    // Checked without running the event loop: the request is emitted within requestOpen() itself.
    QVERIFY(id > 0);
    lockState()->lock();
    QVERIFY(lockState()->isPending());
    // Gives a lock that does not wait the chance to show itself before the check.
    QCoreApplication::processEvents();
    QVERIFY(!lockState()->isLocked());
    bridge->cancel(id);
    QCOMPARE(awaitTask(std::move(choosing)), std::nullopt);
    QTRY_VERIFY(lockState()->isLocked());
    disconnect(connection);
    bridge->setHostReady(false);

    // Work that follows at once on what ended is not taken for a pause.
    lockState()->unlock();
    {
        // The lock turns pending under the first hold, and the second begins before the event loop
        // runs. When the pending lock looks again, it has to find work under way and go on waiting
        // instead of locking between the two.
        const BusyWork::Hold first;
        lockState()->lock();
    }
    const BusyWork::Hold second;
    QCoreApplication::processEvents();
    QVERIFY(lockState()->isPending());
    QVERIFY(!lockState()->isLocked());
}

void LockTest::pendingLockDroppedWhenVaultLeft() {
    nav()->setRoot(Screens::Home);
    {
        const BusyWork::Hold importing;
        lockState()->lock();
        QVERIFY(lockState()->isPending());
        // The import ends at Login: nothing is left to lock.
        nav()->replace(Screens::Login);
        // Dropped on leaving, while the import still counts as work, and not only once the work
        // ends.
        QVERIFY(!lockState()->isPending());
    }
    // The hold is gone now, so a request that had survived would lock here.
    QCoreApplication::processEvents();
    QVERIFY(!lockState()->isLocked());
}

void LockTest::passwordOnLockScreenUnlocksWithScreensUnchanged() {
    // A space inside and mixed case, so that trimming the text or ignoring case would let one of
    // the wrong passwords below through.
    seedOwner(QStringLiteral("Pa ss1"));
    nav()->setRoot(Screens::Home);
    auto editing = nav()->push(Screens::Tiler);
    const QStringList beneath = nav()->stack();
    lockState()->lock();
    QVERIFY(lockState()->isLocked());

    LoginState screen;
    // Turns the login screen into the lock screen: success then unlocks the vault and opens no
    // Home.
    screen.setUnlocking(true);
    // The stored owner is read here. The passwords are tried only after that, when there is
    // something to compare them with.
    awaitTask(screen.load());
    QVERIFY(screen.loaded());
    // Near misses: the beginning of the password, another case, and a space too many.
    for (const QString& wrong :
         {QStringLiteral("Pa ss"), QStringLiteral("pa ss1"), QStringLiteral("Pa ss1 ")}) {
        screen.fastLogin(wrong);
        QVERIFY(lockState()->isLocked());
    }
    // The answer is there as soon as the call returns; no event loop is needed.
    screen.fastLogin(QStringLiteral("Pa ss1"));
    QVERIFY(!lockState()->isLocked());
    QCOMPARE(nav()->stack(), beneath);
    // The editor's task is still open, so the editor beneath was kept and not closed and opened
    // anew.
    QVERIFY(!editing.isReady());
    nav()->clear();
}

void LockTest::fingerprintOnLockScreenUnlocks_data() {
    QTest::addColumn<bool>("recognised");
    QTest::newRow("recognised") << true;
    QTest::newRow("refused") << false;
}

void LockTest::fingerprintOnLockScreenUnlocks() {
    QFETCH(bool, recognised);
    // Fingerprints are tested as on Android, whatever system runs the test.
    Platform::setKind(Platform::Kind::Android);
    // Put back by a guard, because a failed check returns early and would leave Android set for
    // the tests after it.
    const auto desktopAgain = qScopeGuard([] { Platform::resetKind(); });
    // A new fake first, so that nothing an earlier row changed in it remains, then the answer this
    // row wants.
    m_fakes.biometrics = FakeBiometrics();
    m_fakes.biometrics.answer = recognised;
    seedOwner(QStringLiteral("pw"));
    nav()->setRoot(Screens::Home);
    lockState()->lock();
    QVERIFY(lockState()->isLocked());

    LoginState screen;
    screen.setUnlocking(true);
    QVERIFY(screen.fingerprintAvailable());
    awaitTask(screen.fingerprintAuthentication());
    // A refused finger leaves the vault locked; a recognised one opens it without the password.
    QCOMPARE(lockState()->isLocked(), !recognised);
    // Unlocking opens no new Home: the one beneath is shown again.
    QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Home")});
}

void LockTest::resetFromLockScreenLeavesRegisterAlone() {
    seedOwner(QStringLiteral("pw"));
    nav()->setRoot(Screens::Home);
    auto editing = nav()->push(Screens::Settings);
    lockState()->lock();
    QVERIFY(lockState()->isLocked());
    // The lock screen's reset dialog is an entry like Login's.
    nav()->openDialog(QStringLiteral("reset"));
    ResetFlow flow;
    awaitTask(flow.reset());
    // Home, Settings and the dialog are all gone: reset replaces the whole stack and does not go
    // back through it.
    QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Register")});
    // The lock goes with the vault. Left in place, it would cover Register with no owner left to
    // unlock it.
    QVERIFY(!lockState()->isLocked());
    QVERIFY(!lockState()->isArmed());
    // The task of the closed Settings screen finishes too. That may take a turn of the event loop,
    // so it is waited for.
    QTRY_VERIFY(editing.isReady());
    QVERIFY(awaitTask(DB::loadUser()).isEmpty());
}

// Each row is one signal and whether it should ask for a lock. The flag picks the bus: screen
// savers speak on the session bus, logind on the system bus.
void LockTest::sessionSignalsOnPrivateBuses_data() {
    QTest::addColumn<bool>("onSystemBus");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<bool>("locks");
    const QString freedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
    const QString gnome = QStringLiteral("org.gnome.ScreenSaver");
    const QString session = QStringLiteral("org.freedesktop.login1.Session");
    const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
    const QString logind = QStringLiteral("/org/freedesktop/login1");
    QTest::newRow("screen saver on") << false << "/org/freedesktop/ScreenSaver" << freedesktop
                                     << "ActiveChanged" << QVariantList{true} << true;
    // The same interface at a second path, which has to be heard as well.
    QTest::newRow("screen saver at /ScreenSaver")
        << false << "/ScreenSaver" << freedesktop << "ActiveChanged" << QVariantList{true} << true;
    QTest::newRow("screen saver off") << false << "/org/freedesktop/ScreenSaver" << freedesktop
                                      << "ActiveChanged" << QVariantList{false} << false;
    QTest::newRow("gnome screen saver on")
        << false << "/org/gnome/ScreenSaver" << gnome << "ActiveChanged" << QVariantList{true} << true;
    QTest::newRow("gnome screen saver off")
        << false << "/org/gnome/ScreenSaver" << gnome << "ActiveChanged" << QVariantList{false} << false;
    // Unlike the others, Lock carries no argument; its path alone says which session is meant.
    QTest::newRow("our session locks") << true << ourSession << session << "Lock" << QVariantList{} << true;
    QTest::newRow("another session locks")
        << true << "/org/freedesktop/login1/session/_32" << session << "Lock" << QVariantList{} << false;
    // Heard on our own path, but only Lock may ask for a lock.
    QTest::newRow("our session unlocks")
        << true << ourSession << session << "Unlock" << QVariantList{} << false;
    // logind sends this signal twice, with true before sleeping and false after waking. Only the
    // first locks.
    QTest::newRow("going to sleep") << true << logind << manager << "PrepareForSleep" << QVariantList{true}
                                    << true;
    QTest::newRow("waking up") << true << logind << manager << "PrepareForSleep" << QVariantList{false}
                               << false;
}

void LockTest::sessionSignalsOnPrivateBuses() {
    QFETCH(bool, onSystemBus);
    QFETCH(QString, path);
    QFETCH(QString, interface);
    QFETCH(QString, name);
    QFETCH(QVariantList, arguments);
    QFETCH(bool, locks);

    // Buses of the test's own, so the real desktop neither hears these signals nor adds some to
    // the counts.
    PrivateBus sessionBus;
    PrivateBus systemBus;
    if (!sessionBus.start() || !systemBus.start())
        QSKIP("dbus-daemon is not installed or does not start");
    // Qt keeps connections by name for the whole process, and connecting again under a name still
    // in use returns the old connection. Each row starts new buses under the same names, so they
    // have to be given up. Declared after the buses, the guard runs before those are destroyed.
    const auto disconnect = qScopeGuard([] {
        for (const char* name : {"lock-app-session", "lock-app-system", "lock-desktop", "lock-logind"})
            QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
    });
    // The desktop's side: a screen saver on the session bus, logind on the system bus.
    QDBusConnection desktop =
        QDBusConnection::connectToBus(sessionBus.address, QStringLiteral("lock-desktop"));
    QDBusConnection logindBus =
        QDBusConnection::connectToBus(systemBus.address, QStringLiteral("lock-logind"));
    QVERIFY(desktop.isConnected());
    QVERIFY(logindBus.isConnected());
    FakeLogind logind;
    // The object comes before the service name: once the name can be found, a call has to meet an
    // object that answers.
    QVERIFY(logindBus.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                     QDBusConnection::ExportAllSlots));
    QVERIFY(logindBus.registerService(QStringLiteral("org.freedesktop.login1")));

    // The app's side, as SessionLockSource wires it.
    QDBusConnection appSession =
        QDBusConnection::connectToBus(sessionBus.address, QStringLiteral("lock-app-session"));
    QDBusConnection appSystem =
        QDBusConnection::connectToBus(systemBus.address, QStringLiteral("lock-app-system"));
    // Gets both buses and asks each for our session, since it is not told which of them has a
    // logind.
    SessionLockSignals heard({appSession, appSystem});
    connect(&heard, &SessionLockSignals::lockRequested, lockState(), &LockState::lock);
    QSignalSpy requested(&heard, &SessionLockSignals::lockRequested);
    QSignalSpy settled(&heard, &SessionLockSignals::settled);
    heard.start();
    // start() asks over the bus and returns before the answer. Until this signal our session's
    // path is not known, and a Lock sent earlier would be missed.
    QTRY_COMPARE(settled.count(), 1);
    QCOMPARE(logind.asked, 1);
    // Only the system bus has a logind; the session bus's call failed and follows no session.
    QCOMPARE(heard.sessionPaths(), QStringList{ourSession});

    // Arms the lock. From here on a request counts; before, it would have been dropped.
    nav()->setRoot(Screens::Home);
    QDBusConnection& sender = onSystemBus ? logindBus : desktop;
    QVERIFY(sender.send(signalOf(path, interface, name, arguments)));
    // A signal that locks, sent after it on the same bus, is heard after it.
    const QDBusMessage marker =
        onSystemBus ? signalOf(QStringLiteral("/org/freedesktop/login1"),
                               QStringLiteral("org.freedesktop.login1.Manager"),
                               QStringLiteral("PrepareForSleep"), {true})
                    : signalOf(QStringLiteral("/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                               QStringLiteral("ActiveChanged"), {true});
    // D-Bus keeps the order of messages from one sender, so once the marker is heard the signal
    // before it has been dealt with. A row that expects silence needs no fixed waiting time.
    QVERIFY(sender.send(marker));
    // The marker asks for a lock in every row. A signal that locks makes it 2 requests, as for
    // "going to sleep"; one that is ignored leaves 1, as for "waking up".
    QTRY_COMPARE(requested.count(), locks ? 2 : 1);
    // The first request locked the vault; the rest found it locked.
    QVERIFY(lockState()->isLocked());
}

TESSELY_TEST_MAIN(LockTest)
#include "tst_lock.moc"
