/*
 * Checks the navigation stack of screens and dialogs: what it holds after a series of steps, when
 * going back is allowed, which signals each change sends and when the task returned by push()
 * completes. Most tests write their steps as short strings, run them through runNavigatorSteps and
 * then compare the stack or the recorded signals. All of them work on the one Navigator instance,
 * which is emptied before each test. Signal spies are set up after the preparing steps wherever
 * those steps must not be counted.
 */
#include "Drain.h"
#include "NavigatorSteps.h"
#include "TestEnv.h"
#include "app/navigation/Navigator.h"
#include "app/tasks/Async.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Pushes `screen` and raises `closed` once the pushed screen has closed.
QCoro::Task<void> pushAndWatch(Screens::Screen screen, std::shared_ptr<bool> closed) {
    // The push is started and its task kept, then awaited. The flag is a shared pointer taken by
    // value because this coroutine can still be waiting when the test that started it has
    // returned.
    auto pushed = Navigator::instance()->push(screen);
    co_await pushed;
    *closed = true;
}

} // namespace

class TestNavigator : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. The navigator outlives them, so without
    // this a row would start on the stack its predecessor left.
    void init() { Navigator::instance()->clear(); }

    // A bare name sets the root, "push:" adds a screen, "replace:" puts a screen in place of the
    // top entry, "dialog:" opens a dialog and "back" goes back. Dialogs keep their prefix in the
    // resulting stack, screens appear by name alone.
    void stackFollowsSteps_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("first screen") << QStringList{"Register"} << QStringList{"Register"};
        QTest::newRow("register to login")
            << QStringList{"Register", "replace:Login"} << QStringList{"Login"};
        QTest::newRow("login to home")
            << QStringList{"Register", "replace:Login", "replace:Home"} << QStringList{"Home"};
        QTest::newRow("home pushes tiler")
            << QStringList{"Home", "push:Tiler"} << QStringList{"Home", "Tiler"};
        QTest::newRow("icon picker over tiler") << QStringList{"Home", "push:Tiler", "dialog:iconPicker"}
                                                << QStringList{"Home", "Tiler", "dialog:iconPicker"};
        // With a screen on top, replace exchanges just that screen: Settings goes, Login comes,
        // and Home stays underneath.
        QTest::newRow("settings replaced by login after import")
            << QStringList{"Home", "push:Settings", "replace:Login"} << QStringList{"Home", "Login"};
        // With a dialog on top, replace takes away the dialog and not the screen below it.
        // Settings therefore stays and the new Home lies over it, which gives Home, Settings,
        // Home.
        QTest::newRow("delete dialog replaced by home")
            << QStringList{"Home", "push:Settings", "dialog:deleteAccounts", "replace:Home"}
            << QStringList{"Home", "Settings", "Home"};
        // The same rule with equal names: the dialog goes, the old Register stays and a second one
        // is put over it. The stack does not merge equal screens.
        QTest::newRow("reset dialog on register")
            << QStringList{"Register", "dialog:reset", "replace:Register"}
            << QStringList{"Register", "Register"};
        QTest::newRow("reset dialog on login")
            << QStringList{"Register", "replace:Login", "dialog:reset", "replace:Register"}
            << QStringList{"Login", "Register"};
        QTest::newRow("reset dialog on settings")
            << QStringList{"Home", "push:Settings", "dialog:reset", "replace:Register"}
            << QStringList{"Home", "Settings", "Register"};
        QTest::newRow("back from tiler") << QStringList{"Home", "push:Tiler", "back"} << QStringList{"Home"};
        QTest::newRow("set root drops everything")
            << QStringList{"Home", "push:Settings", "dialog:reset", "Register"} << QStringList{"Register"};
    }
    void stackFollowsSteps() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, stack);
        runNavigatorSteps(steps);
        QCOMPARE(Navigator::instance()->stack(), stack);
        // last() needs a non-empty list, so each row above must expect at least one entry.
        QCOMPARE(Navigator::instance()->top(), stack.last());
        // The top as a screen: none while a dialog is open over it.
        QCOMPARE(Navigator::instance()->topScreen(), stack.last().startsWith(QLatin1String("dialog:"))
                                                         ? Screens::NoScreen
                                                         : screenNamed(stack.last()));
    }

    // The guard column marks Register and Login. These are also the screens that the back() rows
    // refuse to leave even when another screen lies below.
    void screenNames_data() {
        QTest::addColumn<Screens::Screen>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("guard");
        QTest::newRow("Register") << Screens::Register << "Register" << true;
        QTest::newRow("Login") << Screens::Login << "Login" << true;
        QTest::newRow("Home") << Screens::Home << "Home" << false;
        QTest::newRow("Tiler") << Screens::Tiler << "Tiler" << false;
        QTest::newRow("Settings") << Screens::Settings << "Settings" << false;
    }
    void screenNames() {
        QFETCH(Screens::Screen, screen);
        QFETCH(QString, name);
        QFETCH(bool, guard);
        QCOMPARE(Screens::name(screen), name);
        QCOMPARE(Screens::fromName(name), std::optional<Screens::Screen>(screen));
        QCOMPARE(Screens::isGuard(screen), guard);
    }

    void unknownNamesNameNoScreen() {
        // Names are matched with their exact case, so "home" is not Home.
        QCOMPARE(Screens::fromName(QStringLiteral("home")), std::nullopt);
        // NoScreen is an enumerator but not a name one can ask for: it stands for the absence of a
        // screen, and in the other direction its name is empty.
        QCOMPARE(Screens::fromName(QStringLiteral("NoScreen")), std::nullopt);
        QCOMPARE(Screens::fromName(QString()), std::nullopt);
        QCOMPARE(Screens::name(Screens::NoScreen), QString());
        Navigator::instance()->clear();
        // An empty stack has no top, and the answer is NoScreen, the same as with a dialog on top.
        QCOMPARE(Navigator::instance()->topScreen(), Screens::NoScreen);
    }

    void back_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("tiler over home") << QStringList{"Home", "push:Tiler"} << true << QStringList{"Home"};
        QTest::newRow("settings over home")
            << QStringList{"Home", "push:Settings"} << true << QStringList{"Home"};
        // Going back needs a screen underneath to return to.
        QTest::newRow("only screen") << QStringList{"Home"} << false << QStringList{"Home"};
        QTest::newRow("register") << QStringList{"Register"} << false << QStringList{"Register"};
        // Two entries are not enough: the top one is a guard, so back is refused although a screen
        // lies below it.
        QTest::newRow("register over register after reset")
            << QStringList{"Register", "dialog:reset", "replace:Register"} << false
            << QStringList{"Register", "Register"};
        QTest::newRow("login over home after import")
            << QStringList{"Home", "push:Settings", "replace:Login"} << false << QStringList{"Home", "Login"};
        QTest::newRow("register over settings after reset")
            << QStringList{"Home", "push:Settings", "dialog:reset", "replace:Register"} << false
            << QStringList{"Home", "Settings", "Register"};
        // An open dialog blocks going back. It is neither closed by it nor skipped to reach Tiler.
        QTest::newRow("open dialog") << QStringList{"Home", "push:Tiler", "dialog:iconPicker"} << false
                                     << QStringList{"Home", "Tiler", "dialog:iconPicker"};
    }
    void back() {
        QFETCH(QStringList, steps);
        QFETCH(bool, closes);
        QFETCH(QStringList, after);
        runNavigatorSteps(steps);
        Navigator* nav = Navigator::instance();
        // canGoBack() is asked before back() changes the stack; the two must agree in every row.
        QCOMPARE(nav->canGoBack(), closes);
        // Set up after the steps, so the count holds only what back() itself sends: one pop if it
        // closed the screen, none if it was refused.
        QSignalSpy popped(nav, &Navigator::screenPopped);
        QCOMPARE(nav->back(), closes);
        QCOMPARE(popped.count(), closes ? 1 : 0);
        QCOMPARE(nav->stack(), after);
    }

    // The pusher of a screen is told when that screen closes, and only then.
    void pushCompletesWhenClosed_data() {
        // The steps run with Settings already pushed over Home, and the watched push is that of
        // Settings.
        QTest::addColumn<QStringList>("afterPush");
        QTest::addColumn<bool>("completes");
        QTest::newRow("back arrow") << QStringList{"back"} << true;
        // Being replaced counts as closing, although no one went back: Settings has left the
        // stack.
        QTest::newRow("replaced") << QStringList{"replace:Login"} << true;
        QTest::newRow("new root") << QStringList{"Register"} << true;
        QTest::newRow("dialog opened") << QStringList{"dialog:reset"} << false;
        // The replacement only takes the dialog away. Settings is still on the stack, now under a
        // new Home, so its pusher keeps waiting.
        QTest::newRow("dialog closed by replacement")
            << QStringList{"dialog:deleteAccounts", "replace:Home"} << false;
        QTest::newRow("back refused under dialog") << QStringList{"dialog:reset", "back"} << false;
        QTest::newRow("another screen pushed over it") << QStringList{"push:Tiler"} << false;
        QTest::newRow("screen over it closed") << QStringList{"push:Tiler", "back"} << false;
        // The first back closes Tiler and the second closes Settings. One back fewer, as in the
        // row before, leaves Settings open.
        QTest::newRow("screen over it and it closed") << QStringList{"push:Tiler", "back", "back"} << true;
    }
    void pushCompletesWhenClosed() {
        QFETCH(QStringList, afterPush);
        QFETCH(bool, completes);
        Navigator::instance()->setRoot(Screens::Home);
        // Shared with the coroutine, which keeps its own hold on the flag if the push has not
        // completed by the end of this function.
        auto closed = std::make_shared<bool>(false);
        Async::fireAndForget(pushAndWatch(Screens::Settings, closed));
        // Pushing alone must not complete the task; otherwise the rows that expect completion
        // would pass without any step.
        QVERIFY(!*closed);
        runNavigatorSteps(afterPush);
        if (completes) {
            // The waiting coroutine may be resumed through the event loop, so the flag is polled
            // while events are processed instead of being read once.
            QTRY_VERIFY(*closed);
        } else {
            // Pending work is run down first. Checking the flag straight away could pass merely
            // because a completion was still on its way.
            QVERIFY(Drain::all());
            QVERIFY(!*closed);
        }
    }

    void replaceOfDialogSignalsOnlyTheDialog() {
        Navigator* nav = Navigator::instance();
        runNavigatorSteps({"Home", "push:Settings"});
        // The dialog is opened directly and not as a step, because its id is needed to recognise
        // it in the signals below.
        const int dialog = nav->openDialog(QStringLiteral("deleteAccounts"));
        QSignalSpy dismissed(nav, &Navigator::dialogDismissed);
        QSignalSpy pushed(nav, &Navigator::screenPushed);
        QSignalSpy replaced(nav, &Navigator::screenReplaced);
        QSignalSpy popped(nav, &Navigator::screenPopped);
        QSignalSpy closed(nav, &Navigator::entryClosed);
        nav->replace(Screens::Home);
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(dismissed.at(0).at(0).toInt(), dialog);
        // Over a dialog, replace is reported as a dismissal followed by a push. A listener that
        // waited for screenReplaced here would miss the new screen.
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.at(0).at(0).toString(), QStringLiteral("Home"));
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(popped.count(), 0);
        // Only the dialog's entry has closed; a second signal would mean that Settings had been
        // closed with it.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), dialog);
    }

    void replaceOfScreenReplacesTop() {
        Navigator* nav = Navigator::instance();
        runNavigatorSteps({"Register"});
        QSignalSpy pushed(nav, &Navigator::screenPushed);
        QSignalSpy replaced(nav, &Navigator::screenReplaced);
        QSignalSpy closed(nav, &Navigator::entryClosed);
        nav->replace(Screens::Login);
        QCOMPARE(pushed.count(), 0);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(replaced.at(0).at(0).toString(), QStringLiteral("Login"));
        QCOMPARE(closed.count(), 1);
        // The replacing screen gets an id of its own, so the closed id, which belongs to Register,
        // must differ from the one sent with Login.
        QVERIFY(closed.at(0).at(0).toInt() != replaced.at(0).at(1).toInt());
    }

    void setRootEmitsPopsTopFirst() {
        Navigator* nav = Navigator::instance();
        runNavigatorSteps({"Home", "push:Settings"});
        const int dialog = nav->openDialog(QStringLiteral("reset"));
        QSignalSpy dismissed(nav, &Navigator::dialogDismissed);
        QSignalSpy popped(nav, &Navigator::screenPopped);
        QSignalSpy pushed(nav, &Navigator::screenPushed);
        nav->setRoot(Screens::Register);
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(dismissed.at(0).at(0).toInt(), dialog);
        // Home and Settings are popped. The dialog is reported through dialogDismissed alone and
        // does not count as a pop.
        QCOMPARE(popped.count(), 2);
        // Settings (pushed later, larger id) leaves before Home.
        QVERIFY(popped.at(0).at(0).toInt() > popped.at(1).at(0).toInt());
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(nav->stack(), QStringList{"Register"});
    }

    void closeDialog_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("after");
        // 0: the open dialog, 1: an id never handed out, 2: the id of a screen.
        QTest::newRow("the dialog") << 0 << QStringList{"Home", "Tiler"};
        QTest::newRow("unknown id") << 1 << QStringList{"Home", "Tiler", "dialog:iconPicker"};
        QTest::newRow("a screen's id") << 2 << QStringList{"Home", "Tiler", "dialog:iconPicker"};
    }
    void closeDialog() {
        QFETCH(int, which);
        QFETCH(QStringList, after);
        Navigator* nav = Navigator::instance();
        nav->setRoot(Screens::Home);
        QSignalSpy pushed(nav, &Navigator::screenPushed);
        // The task is not awaited, since Tiler stays open for the whole test. The spy is read on
        // the next line, so the push has to send its signal before this call returns.
        Async::fireAndForget(nav->push(Screens::Tiler));
        const int tilerId = pushed.at(0).at(1).toInt();
        const int dialog = nav->openDialog(QStringLiteral("iconPicker"));
        // Ids grow as entries are added, so one far above the newest has not been given to
        // anything. Only the dialog's own id may change the stack; the other two must be ignored
        // without harm to the open dialog.
        const int ids[] = {dialog, dialog + 1000, tilerId};
        nav->closeDialog(ids[which]);
        QCOMPARE(nav->stack(), after);
    }

    void stackChangedOnEveryChange() {
        Navigator* nav = Navigator::instance();
        // Set up after init() has emptied the stack, so that clearing is not counted: three steps
        // must give exactly three signals.
        QSignalSpy changed(nav, &Navigator::stackChanged);
        runNavigatorSteps({"Home", "push:Tiler", "dialog:iconPicker"});
        QCOMPARE(changed.count(), 3);
        nav->back(); // refused: a dialog is on top
        QCOMPARE(changed.count(), 3);
    }
};

TESSELY_TEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
