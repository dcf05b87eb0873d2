/*
 * Checks the application shell as a running window: what is set up before it starts, when its
 * parts appear, and how its StackView, messages, back key and colours follow the Navigator,
 * Messenger and Theme. Small QML pages written to the test directory take the place of the real
 * screens, and each page's objectName tells which screen is up. Typically a test calls startShell
 * to build an engine and wait for the first screen, acts through the singletons or the window,
 * then reads the QML items back. The singletons outlive the engine, so init puts them back to a
 * known state before each test.
 */
#include "NavigatorSteps.h"
#include "TestEnv.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/shell/AppShell.h"
#include "app/shell/DesktopRules.h"
#include "app/tasks/Async.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"
#include "platform/colorscheme/ColorSchemeSource.h"
#include "platform/services/Platform.h"
#include "platform/services/Services.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <memory>

namespace {

// Takes the place of the system's colour scheme, so a test decides when it turns dark. The signal
// it emits is declared in ColorSchemeSource.
class FakeScheme : public ColorSchemeSource {
public:
    bool dark() const override { return m_dark; }
    // The value is stored before the signal goes out, so a handler that calls dark() meanwhile
    // reads the new one. The signal is sent even when the value is unchanged, as in init() when
    // the scheme is light already.
    void setDark(bool d) {
        m_dark = d;
        emit darkChanged();
    }

private:
    bool m_dark = false;
};

// Records the system-interface requests, and whether the window was shown by then.
class RecordingSystemUi : public SystemUi {
public:
    // Kept in the order the requests came, which is what the test compares.
    QStringList calls;
    void setTransparentNavigationBar(QWindow& window) override { note("transparent navigation bar", window); }
    void setEdgeToEdge(QWindow& window) override { note("edge to edge", window); }
    void setPortraitUpOnly(QWindow& window) override { note("portrait up only", window); }

private:
    // Folds the window's visibility into the text, so one list comparison checks both order and
    // timing: "edge to edge" on a hidden window stays as it is, on a visible one it becomes "edge
    // to edge, window shown".
    void note(const char* request, const QWindow& window) {
        calls << QLatin1String(request) + (window.isVisible() ? QStringLiteral(", window shown") : QString());
    }
};

// Screens of our own, so the shell is tested apart from the real ones.
QString writeProbeScreens() {
    // Writes one page for each screen name and returns the directory as a URL, which startShell
    // hands to the shell as screenBase.
    const QString dir = TestEnv::root() + QStringLiteral("/probe-screens");
    QDir().mkpath(dir);
    for (const char* name : {"Register", "Login", "Home", "Tiler", "Settings"}) {
        QFile file(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".qml"));
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // QString; qFatal ends the run instead.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a probe screen");
        // The objectName equals the screen's name, so names read from the StackView compare
        // directly with the Navigator's list. The FadeIn named "body" is what
        // removedScreensAreDestroyed looks up to see that a screen's content goes with it.
        file.write(QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Tessely\n"
                                  "Page { objectName: \"%1\"\n"
                                  "  FadeIn { objectName: \"body\"; anchors.fill: parent } }\n")
                       .arg(QLatin1String(name))
                       .toUtf8());
    }
    // The trailing slash keeps the directory itself in the path when a file name is joined to this
    // base.
    return QUrl::fromLocalFile(dir + QLatin1Char('/')).toString();
}

// Calls StackView's get by name through the meta-object. The result stays null when the call fails
// or the StackView has no loaded item at that index, so callers must check it.
QQuickItem* stackItem(QQuickItem* stack, int index) {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(stack, "get", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}

// Lists the screens from the bottom up: Tiler pushed over Home gives Home, Tiler. An item that is
// not loaded still takes a place in the list, so its length equals the depth and a failed
// comparison shows where the gap is.
QStringList stackNames(QQuickItem* stack) {
    QStringList names;
    const int depth = stack->property("depth").toInt();
    for (int i = 0; i < depth; ++i) {
        QQuickItem* item = stackItem(stack, i);
        names << (item ? item->objectName() : QStringLiteral("<not loaded>"));
    }
    return names;
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // This and m_stack point into the object tree loaded by m_engine and own nothing; they are
    // valid only until the engine is reset.
    QQuickWindow* m_window = nullptr;
    QQuickItem* m_stack = nullptr;
    QString m_probeScreens;
    FakeScheme m_scheme;

    // Leaves m_window and m_stack set and the first screen on the Navigator's stack. Anything the
    // shell reads while starting, such as the platform kind or a replaced SystemUi, must be set
    // before this call.
    void startShell(const QString& first = QStringLiteral("Register")) {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // Initial properties are applied when the root object is created, so they have to be set
        // before AppShell::start.
        m_engine->setInitialProperties({{QStringLiteral("screenBase"), m_probeScreens}});
        Async::fireAndForget(DesktopRules());
        QVERIFY(AppShell::start(*m_engine, screenNamed(first)));
        m_window = AppShell::window(*m_engine);
        QVERIFY(m_window);
        m_stack = m_window->findChild<QQuickItem*>(QStringLiteral("screenStack"));
        QVERIFY(m_stack);
        // The first screen follows the window's first frame.
        QTRY_COMPARE(Navigator::instance()->stack(), QStringList{first});
    }

    QQuickItem* snackBar() const { return m_window->findChild<QQuickItem*>(QStringLiteral("snackBar")); }

private slots:
    // Runs once, before any engine exists. The name, locale and density tests start no shell and
    // rely on this call of prepare alone.
    void initTestCase() {
        AppShell::prepare(*qGuiApp);
        Fonts::load();
        m_probeScreens = writeProbeScreens();
        Theme::instance()->setSource(&m_scheme);
    }
    void init() {
        // A stack left over from the test before could satisfy startShell's wait at once: with
        // Register still listed, the comparison would pass before the new window had shown its
        // first screen.
        Navigator::instance()->clear();
        Messenger::instance()->clear();
        m_scheme.setDark(false);
    }
    // Qt Test calls this after a failed test too, so the next one never starts with the old window
    // or with pointers into it.
    void cleanup() {
        m_engine.reset();
        m_window = nullptr;
        m_stack = nullptr;
    }
    // The scheme is a member of this test object and is destroyed with it, so Theme has to let go
    // of the pointer first.
    void cleanupTestCase() { Theme::instance()->setSource(nullptr); }

    void prepareSetsNamesAndLocale() {
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Tessely"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tessely"));
        QCOMPARE(QLocale().language(), QLocale::English);
        QCOMPARE(QLocale().territory(), QLocale::UnitedStates);
    }

    // Compact controls on desktop, normal ones on phones; the style reads the choice at start.
    void densityFollowsThePlatform() {
        // Compared before setKind is called, while density() still answers for the platform the
        // test started on.
        QCOMPARE(qgetenv("QT_QUICK_CONTROLS_MATERIAL_VARIANT"), AppShell::density());
        QCOMPARE(AppShell::density(), QByteArrayLiteral("Dense"));
        Platform::setKind(Platform::Kind::Android);
        QCOMPARE(AppShell::density(), QByteArrayLiteral("Normal"));
        Platform::setKind(Platform::Kind::Windows);
        QCOMPARE(AppShell::density(), QByteArrayLiteral("Dense"));
        Platform::resetKind();
    }

    void sqliteEngineStarts() { QCOMPARE(AppShell::checkSqlite(), QString()); }

    void windowTitleAndSizes() {
        startShell();
        QCOMPARE(m_window->title(), QStringLiteral("Tessely"));
        // The window system may apply sizes after the window is shown, so these comparisons are
        // retried instead of made once.
        QTRY_COMPARE(m_window->size(), QSize(600, 800));
        QTRY_COMPARE(m_window->minimumSize(), QSize(400, 500));
        QVERIFY(m_window->isVisible());
    }

    // The shell asks for the system-interface settings, in this order, before its window shows.
    void systemUiRequestsComeFirst() {
        RecordingSystemUi recorder;
        Services::setSystemUi(&recorder);
        // Declared after the recorder, so it runs before the recorder is destroyed, also when a
        // failed comparison returns early.
        const auto restore = qScopeGuard([] { Services::setSystemUi(nullptr); });
        startShell();
        // An exact match also proves the timing, since a request made after showing would end in
        // ", window shown".
        QCOMPARE(recorder.calls,
                 (QStringList{"transparent navigation bar", "edge to edge", "portrait up only"}));
    }

    // On a phone the window covers the whole screen, the system bars' areas included, and reports
    // portrait content; a desktop window is left as it was.
    void systemUiFollowsThePlatform_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("edgeToEdge");
        QTest::addColumn<int>("orientation");
        // PrimaryOrientation is QWindow's default, so the desktop rows expect that no content
        // orientation was reported.
        QTest::newRow("Linux") << int(Platform::Kind::Linux) << false << int(Qt::PrimaryOrientation);
        QTest::newRow("Windows") << int(Platform::Kind::Windows) << false << int(Qt::PrimaryOrientation);
        QTest::newRow("Android") << int(Platform::Kind::Android) << true << int(Qt::PortraitOrientation);
    }
    void systemUiFollowsThePlatform() {
        QFETCH(int, kind);
        QFETCH(bool, edgeToEdge);
        QFETCH(int, orientation);
        Platform::setKind(Platform::Kind(kind));
        // The kind is set first and the services are reset after it, so that none chosen for the
        // earlier kind stays in use; the guard goes back in the same order.
        Services::reset();
        const auto restore = qScopeGuard([] {
            Platform::resetKind();
            Services::reset();
        });
        startShell();
        QCOMPARE(m_window->flags().testFlag(Qt::MaximizeUsingFullscreenGeometryHint), edgeToEdge);
        QCOMPARE(int(m_window->contentOrientation()), orientation);
    }

    void firstScreenIsRegister() {
        startShell();
        QCOMPARE(Navigator::instance()->stack(), QStringList{"Register"});
        QCOMPARE(stackNames(m_stack), QStringList{"Register"});
    }

    // The first frame shows the shell alone: its dialogs, messages, lock and file dialogs are made
    // after it, before the first screen.
    void shellPartsFollowTheFirstFrame() {
        // Repeats the opening steps of startShell without its final wait, because the state before
        // the first frame is what is checked here. No event is processed between start and the
        // checks for missing parts.
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->setInitialProperties({{QStringLiteral("screenBase"), m_probeScreens}});
        QVERIFY(AppShell::start(*m_engine, Screens::Register));
        m_window = AppShell::window(*m_engine);
        QVERIFY(m_window);
        const QStringList parts{"questionDialog", "snackBar", "lockScreen", "lockShortcut"};
        for (const QString& part : parts)
            QVERIFY2(!m_window->findChild<QObject*>(part), qPrintable(part));
        QVERIFY(Navigator::instance()->stack().isEmpty());
        // This wait runs the event loop, which lets the first frame be drawn and the parts be
        // made.
        QTRY_COMPARE(Navigator::instance()->stack(), QStringList{"Register"});
        for (const QString& part : parts)
            QVERIFY2(m_window->findChild<QObject*>(part), qPrintable(part));
    }

    // The StackView mirrors the Navigator after every kind of step.
    void stackViewMirrorsNavigator_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("screens");
        QTest::newRow("replace") << QStringList{"replace:Login"} << QStringList{"Login"};
        QTest::newRow("push") << QStringList{"replace:Home", "push:Tiler"} << QStringList{"Home", "Tiler"};
        QTest::newRow("back") << QStringList{"replace:Home", "push:Tiler", "back"} << QStringList{"Home"};
        QTest::newRow("refused back") << QStringList{"replace:Login", "back"} << QStringList{"Login"};
        // Replace changes only the top entry: Home, Settings becomes Home, Login, with Home still
        // beneath.
        QTest::newRow("replace pushed")
            << QStringList{"replace:Home", "push:Settings", "replace:Login"} << QStringList{"Home", "Login"};
        // The dialog is the top entry when replace comes, so Home takes the dialog's place and
        // Settings stays: Home, Settings, Home.
        QTest::newRow("replace dialog")
            << QStringList{"replace:Home", "push:Settings", "dialog:delete", "replace:Home"}
            << QStringList{"Home", "Settings", "Home"};
        QTest::newRow("new root") << QStringList{"replace:Home", "push:Settings", "root:Register"}
                                  << QStringList{"Register"};
    }
    void stackViewMirrorsNavigator() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, screens);
        startShell();
        runNavigatorSteps(steps);
        // While a transition runs, the StackView may still hold the item that is leaving, so its
        // contents are read only once it is idle.
        QTRY_VERIFY(!m_stack->property("busy").toBool());
        QCOMPARE(stackNames(m_stack), screens);
        QCOMPARE(m_stack->property("currentItem").value<QQuickItem*>()->objectName(), screens.last());
    }

    // The platform's back action closes a pushed screen, never Login or Register.
    void platformBack_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("tiler closes") << "Home"
                                      << "Tiler" << QStringList{"Home"};
        QTest::newRow("settings closes") << "Home"
                                         << "Settings" << QStringList{"Home"};
        QTest::newRow("register stays") << "Register" << QString() << QStringList{"Register"};
        QTest::newRow("login stays") << "Login" << QString() << QStringList{"Login"};
    }
    void platformBack() {
        QFETCH(QString, first);
        QFETCH(QString, pushed);
        QFETCH(QStringList, after);
        // For the first row the stack goes from Home to Home, Tiler and the key brings it back to
        // Home. Where no screen is named to push, the key meets a single screen, which must stay.
        startShell(first);
        if (!pushed.isEmpty())
            Async::fireAndForget(Navigator::instance()->push(screenNamed(pushed)));
        QTRY_VERIFY(!m_stack->property("busy").toBool());
        m_window->requestActivate();
        QTest::keyClick(m_window, Qt::Key_Back);
        // Compared without waiting: the Navigator must have changed by the time the key event
        // returns, while the StackView may still be in its transition.
        QCOMPARE(Navigator::instance()->stack(), after);
        QTRY_VERIFY(!m_stack->property("busy").toBool());
        QCOMPARE(stackNames(m_stack), after);
    }

    // A screen that leaves is destroyed, and its fade animation with it; a new one starts fresh.
    void removedScreensAreDestroyed() {
        startShell(QStringLiteral("Home"));
        Async::fireAndForget(Navigator::instance()->push(Screens::Tiler));
        QTRY_VERIFY(!m_stack->property("busy").toBool());
        // A QPointer turns null when its object is destroyed, which makes the destruction visible
        // here. Index 1 is Tiler, above Home at 0.
        QPointer<QQuickItem> tiler = stackItem(m_stack, 1);
        QVERIFY(tiler);
        QPointer<QObject> fade = tiler->findChild<QQuickItem*>(QStringLiteral("body"));
        QVERIFY(fade);
        QVERIFY(Navigator::instance()->back());
        QTRY_VERIFY(!tiler);
        // No wait is needed: the body belongs to the page's object tree and is destroyed along
        // with it.
        QVERIFY(!fade);
        Async::fireAndForget(Navigator::instance()->push(Screens::Tiler));
        QTRY_VERIFY(!m_stack->property("busy").toBool());
        QQuickItem* again = stackItem(m_stack, 1);
        QVERIFY(again);
        QQuickItem* body = again->findChild<QQuickItem*>(QStringLiteral("body"));
        QVERIFY(body);
    }

    // A message floats above the bottom of the content, in the window (not in a screen), for its
    // time, then the next one follows.
    void snackBarFloatsAndQueues() {
        startShell(QStringLiteral("Home"));
        QQuickItem* bar = snackBar();
        QVERIFY(bar);
        QVERIFY(!bar->isVisible());
        QVERIFY(!m_stack->isAncestorOf(bar));
        QVERIFY(bar->z() > m_stack->z());

        QCOMPARE(Messenger::instance()->durationMs(), 4000);
        // Shortened here so the test need not sit through two real messages.
        Messenger::instance()->setDurationMs(1000);
        // The push, both messages and the step back happen before the event loop is given a turn
        // by the wait below.
        Async::fireAndForget(Navigator::instance()->push(Screens::Settings));
        Messenger::instance()->show(QStringLiteral("First message"));
        Messenger::instance()->show(QStringLiteral("Second message"));
        // The screen that showed it closes; the message stays over the screen beneath.
        QVERIFY(Navigator::instance()->back());
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->property("message").toString(), QStringLiteral("First message"));

        // The bar's rectangle is mapped to scene coordinates, so the margins are measured against
        // the window and not the bar's parent. In a window of 600 by 800 the bar must lie between
        // 8 and 592 across and end at 792 or higher up.
        const QRectF inWindow = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
        QVERIFY2(inWindow.left() >= 8 && inWindow.right() <= m_window->width() - 8, "side margins");
        QVERIFY2(inWindow.bottom() <= m_window->height() - 8, "floats above the bottom edge");
        QVERIFY(inWindow.height() >= 40);
        QVERIFY(bar->property("radius").toReal() > 0);

        const int duration = Messenger::instance()->durationMs();
        // At 1000 ms a message, the limit is 3000 ms; the extra 2000 leaves room for animations
        // and a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(bar->property("message").toString(), QStringLiteral("Second message"),
                                  duration + 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!Messenger::instance()->showing(), duration + 2000);
        QTRY_VERIFY(!bar->isVisible());
        QCOMPARE(Messenger::instance()->history(), (QStringList{"First message", "Second message"}));
        // The Messenger outlives this test, so the duration is put back to the value checked at
        // the top.
        Messenger::instance()->setDurationMs(4000);
    }

    // The window's colours come from the current scheme and switch at once with the system.
    void windowFollowsTheme() {
        startShell(QStringLiteral("Home"));
        QCOMPARE(m_window->color(), Theme::instance()->surface());
        // A copy by value, so it keeps the light colour after the window has changed.
        const QColor light = m_window->color();
        m_scheme.setDark(true);
        QVERIFY(Theme::instance()->dark());
        // No retry here: the new colour must have reached the window by the time setDark returns,
        // through the signal it emits. The comparison with the light colour below rules out that
        // both simply stayed as they were.
        QCOMPARE(m_window->color(), Theme::instance()->surface());
        QVERIFY(m_window->color() != light);
    }
};

TESSELY_TEST_MAIN(TestShell)
#include "tst_shell.moc"
