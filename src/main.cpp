#include "AppShell.h"
#include "Async.h"
#include "DB.h"
#include "DesktopRules.h"
#include "Fonts.h"
#include "Platform.h"
#include "ProcessHardening.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {
// Temporary files of an export or import that a killed run left behind go before anything else
// touches the vault.
QCoro::Task<void> removeLeftovers() {
    auto sweep = DB::removeLeftovers();
    co_await sweep;
}
} // namespace

int main(int argc, char* argv[]) {
    // Before anything can hold a secret: no core file, no reading by the user's other programs.
    ProcessHardening::apply();

    QGuiApplication app(argc, argv);
    AppShell::prepare(app);
    Fonts::load();

    if (Platform::isDesktop()) {
        Async::fireAndForget(DesktopRules());
        const QString error = AppShell::checkSqlite();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "Tessely cannot start: the SQLite engine failed: %s\n",
                         error.toLocal8Bit().constData());
            return 1;
        }
    }

    Async::fireAndForget(removeLeftovers());

    QQmlApplicationEngine engine;
    if (!AppShell::start(engine))
        return 1;
    const int code = app.exec();
    DB::shutdown();
    return code;
}
