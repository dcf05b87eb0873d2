#include "app/shell/AppShell.h"

#include "app/accessibility/MaskedTextAccessibility.h"
#include "app/lock/LockState.h"
#include "app/lock/SealedQuickItem.h"
#include "app/navigation/ModuleTypes.h"
#include "app/navigation/Navigator.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"
#include "platform/display/SceneGraphChoice.h"
#include "platform/services/Platform.h"
#include "platform/services/Services.h"
#include "platform/sessionlock/SessionLockSource.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The component of a preload() still under way, kept until start() has loaded the shell.
constexpr char kPreloadName[] = "shellPreload";

// How long the first screen waits for the window's first frame at most.
constexpr int kFirstFrameWaitMs = 500;

// Runs `then` once, after the next frame of `window` has been shown.
void afterNextFrame(QQuickWindow* window, std::function<void()> then) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection, then = std::move(then)] {
            QObject::disconnect(*connection);
            then();
        });
}

// A benchmark hook: the start-up benchmark measures process start to the first frame shown, and to
// the first frame that shows the first screen.
void report(const char* line) {
    if (!qEnvironmentVariableIsSet("TESSELY_REPORT_FIRST_FRAME"))
        return;
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

} // namespace

void AppShell::prepare(QGuiApplication& app) {
    app.setOrganizationName(QStringLiteral("Tessely"));
    app.setApplicationName(QStringLiteral("Tessely"));
    app.setApplicationDisplayName(QStringLiteral("Tessely"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Nothing beneath the lock screen takes a change through the accessibility tree; masked fields
    // read as password fields with their length, never their text.
    SealedQuickItem::install();
    MaskedTextAccessibility::install();
    if (Platform::isDesktop())
        SceneGraphChoice::apply();
    // Read by the style when the first QML is loaded.
    if (!qEnvironmentVariableIsSet("QT_QUICK_CONTROLS_MATERIAL_VARIANT"))
        qputenv("QT_QUICK_CONTROLS_MATERIAL_VARIANT", density());
}

QByteArray AppShell::density() {
    return Platform::isDesktop() ? QByteArrayLiteral("Dense") : QByteArrayLiteral("Normal");
}

QString AppShell::checkSqlite() {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString error;
    if (rc != SQLITE_OK)
        error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (sqlite3_close(db) != SQLITE_OK && error.isEmpty())
        error = QStringLiteral("the in-memory database could not be closed");
    return error;
}

void AppShell::preload(QQmlApplicationEngine& engine) {
    // The module's qmldir (and so its QML types) lives in the resources at :/Tessely.
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto* component = new QQmlComponent(&engine, ModuleTypes::fileOf(QStringLiteral("Main")),
                                        QQmlComponent::Asynchronous, &engine);
    component->setObjectName(QLatin1String(kPreloadName));
}

bool AppShell::start(QQmlApplicationEngine& engine, Screens::Screen firstScreen) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The owner's light/dark choice is in place before anything is drawn.
    Theme::instance()->applyStoredChoice();
    // The load waits for a preload's reading where there was one, and reads the files itself
    // otherwise.
    engine.load(ModuleTypes::fileOf(QStringLiteral("Main")));
    delete engine.findChild<QQmlComponent*>(QLatin1String(kPreloadName), Qt::FindDirectChildrenOnly);
    QQuickWindow* shell = window(engine);
    if (!shell)
        return false;
    // The system-interface settings come before the window is shown (they show on phones only).
    SystemUi& systemUi = Services::systemUi();
    systemUi.setTransparentNavigationBar(*shell);
    systemUi.setEdgeToEdge(*shell);
    systemUi.setPortraitUpOnly(*shell);
    shell->show();
    Services::windowSize().attach(shell);
    // The vault locks after ten minutes without input in this window, and when the session locks
    // or the machine goes to sleep.
    LockState::instance()->attach(shell);
    SessionLockSource::start(shell, [] { LockState::instance()->lock(); });
    // The window's first frame comes before the first screen is built: the shell shows at once,
    // and the screen (the largest part of the start) follows in the next frame. Nothing else is
    // shown in between. A window that draws no frame soon (not exposed, no size yet) gets its
    // screen anyway.
    auto shown = std::make_shared<bool>(false);
    const auto showFirstScreen = [shell, firstScreen, shown] {
        if (*shown)
            return;
        *shown = true;
        // The first frame shows the window's colour only: the fonts and the shell's dialogs, messages
        // and lock come after it, before the first screen's text.
        Fonts::load();
        shell->setProperty("partsWanted", true);
        Navigator::instance()->setRoot(firstScreen);
        afterNextFrame(shell, [] { report("FIRST SCREEN FRAME"); });
    };
    afterNextFrame(shell, [showFirstScreen] {
        report("FIRST FRAME");
        showFirstScreen();
    });
    QTimer::singleShot(kFirstFrameWaitMs, shell, showFirstScreen);
    return true;
}

QQuickWindow* AppShell::window(QQmlApplicationEngine& engine) {
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}
