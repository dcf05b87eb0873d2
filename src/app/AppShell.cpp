/*
 * Brings up the application's window in two steps. prepare sets the names, locale and Controls
 * style, and has to run before start, which loads the main QML and then hands the window to the
 * size keeper and the first screen to the navigator. window finds the shell among the engine's
 * root objects, and checkSqlite probes the SQLite library on its own, without touching a file.
 */
#include "AppShell.h"

#include "Navigator.h"
#include "Platform.h"
#include "WindowSize.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <sqlite3.h>

#include <cstdio>

namespace {
// A benchmark hook: the start-up benchmark measures process start to the first frame shown.
void reportFirstFrame(QQuickWindow* window) {
    if (!qEnvironmentVariableIsSet("TESSELY_REPORT_FIRST_FRAME"))
        return;
    // The handler needs its own connection to disconnect, but that exists only after connect
    // returns; the shared pointer lets it be filled in afterwards. Disconnecting makes the line
    // appear once.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection] {
        QObject::disconnect(*connection);
        std::fprintf(stderr, "FIRST FRAME\n");
        std::fflush(stderr);
    });
}
} // namespace

void AppShell::prepare(QGuiApplication& app) {
    app.setOrganizationName(QStringLiteral("Tessely"));
    app.setApplicationName(QStringLiteral("Tessely"));
    app.setApplicationDisplayName(QStringLiteral("Tessely"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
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
    // A failed open usually still yields a handle with the message; it is null when SQLite could
    // not allocate one, and then the code alone is described.
    if (rc != SQLITE_OK)
        error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // Closing is needed after a failed open too, and a null handle is accepted. An earlier error
    // is kept over a closing one.
    if (sqlite3_close(db) != SQLITE_OK && error.isEmpty())
        error = QStringLiteral("the in-memory database could not be closed");
    return error;
}

bool AppShell::start(QQmlApplicationEngine& engine, const QString& firstScreen) {
    // The module's qmldir (and so its QML types) lives in the resources at :/Tessely.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Tessely/app/Main.qml")));
    QQuickWindow* shell = window(engine);
    // A failed load leaves no root object, so nothing is attached or navigated.
    if (!shell)
        return false;
    reportFirstFrame(shell);
    WindowSize::instance()->attach(shell);
    Navigator::instance()->setRoot(firstScreen);
    return true;
}

QQuickWindow* AppShell::window(QQmlApplicationEngine& engine) {
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}
