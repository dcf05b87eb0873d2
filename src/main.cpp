#include "app/navigation/ModuleTypes.h"
#include "app/shell/AppShell.h"
#include "app/shell/DesktopRules.h"
#include "app/shell/SingleWindow.h"
#include "app/tasks/Async.h"
#include "app/theme/Fonts.h"
#include "models/vault/DB.h"
#include "platform/process/ProcessHardening.h"
#include "platform/services/Platform.h"
#include "platform/services/Services.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {
// Another Tessely holds the vault and did not answer, or something stands in place of the lock
// file: a small window says so, and OK ends.
int showAlreadyOpen(QGuiApplication& app, const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("message"), text}});
    engine.load(ModuleTypes::fileOf(QStringLiteral("AlreadyOpen")));
    if (engine.rootObjects().isEmpty())
        return 1;
    app.exec();
    return 1;
}
} // namespace

int main(int argc, char* argv[]) {
    // Before anything can hold a secret: no core file, no reading by the user's other programs.
    ProcessHardening::apply();

    QGuiApplication app(argc, argv);
    AppShell::prepare(app);

    // One window per vault: a second start brings the first window forward and ends.
    SingleWindow single(QFileInfo(DB::databasePath()).path());
    const SingleWindow::Claim claim = single.claim();
    if (claim == SingleWindow::Claim::Forwarded)
        return 0;

    if (claim == SingleWindow::Claim::Unreachable || claim == SingleWindow::Claim::Replaced) {
        Fonts::load();
        return showAlreadyOpen(app, claim == SingleWindow::Claim::Replaced ? SingleWindow::replacedText()
                                                                           : SingleWindow::unreachableText());
    }

    Services::connectSessionBusEarly();

    // Qt's QML loading thread reads the shell while this thread checks SQLite. The fonts are
    // loaded after the window's first frame, which shows no text (AppShell::start).
    QQmlApplicationEngine engine;
    AppShell::preload(engine);

    if (Platform::isDesktop()) {
        Async::fireAndForget(DesktopRules());
        const QString error = AppShell::checkSqlite();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "Tessely cannot start: the SQLite engine failed: %s\n",
                         error.toLocal8Bit().constData());
            return 1;
        }
    }

    // Temporary files of an export or import that a killed run left behind go before anything else
    // touches the vault. Only the holder of the vault's lock runs it: another window's export in
    // progress is not a leftover.
    if (claim == SingleWindow::Claim::Ours)
        Async::fireAndForget(DB::removeLeftovers());

    if (!AppShell::start(engine))
        return 1;
    single.setWindow(AppShell::window(engine));
    const int code = app.exec();
    DB::shutdown();
    return code;
}
