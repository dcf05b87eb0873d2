// Opening a tile with a long note in the editor: the time from the tap on its card to the first
// frame that shows the editor with the tile loaded, and the process's peak resident memory. A vault
// from elsewhere can hold notes of any length; the editor must open such a tile without blocking.
//
// Run without arguments: each note length runs in a child process of its own (clean memory
// figures, and a child that blocks is stopped after the time limit) and a table is printed.
// `--lengths 10000,1000000` measures only those lengths; `bench_notes --chars N` runs one length and
// prints "RESULT name value" lines on stderr.

#include "../tests/support/Await.h"
#include "BenchStats.h"
#include "app/shell/AppShell.h"
#include "app/theme/Fonts.h"
#include "models/records/Tile.h"
#include "models/records/User.h"
#include "models/vault/DB.h"
#include "screens/home/HomeState.h"
#include "screens/home/TileListModel.h"
#include "screens/tiler/TilerState.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {

constexpr int childLimitSeconds = 180;

QQuickItem* currentScreen(QQuickWindow* window) {
    auto* stack = window->findChild<QQuickItem*>(QStringLiteral("screenStack"));
    return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
}

// Runs the event loop until `done` holds; false after `seconds`.
template <typename Done> bool spinUntil(Done done, int seconds = childLimitSeconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A note of `chars` characters in lines of 79 letters.
QString note(qint64 chars) {
    QString line(79, QLatin1Char('n'));
    line += QLatin1Char('\n');
    QString text;
    text.reserve(chars);
    while (text.size() + line.size() <= chars)
        text += line;
    text += QString(chars - text.size(), QLatin1Char('e'));
    return text;
}

int runOne(int argc, char** argv, qint64 chars) {
    QGuiApplication app(argc, argv);
    AppShell::prepare(app);
    Fonts::load();
    User owner;
    owner.username = QStringLiteral("Bench");
    owner.password = QStringLiteral("master");
    awaitTask(DB::createUser(owner));
    Tile tile;
    tile.name = QStringLiteral("Long note");
    tile.username = QStringLiteral("user");
    tile.password = QStringLiteral("password");
    tile.notes = note(chars);
    tile.indexNumber = 1;
    awaitTask(DB::createTile(tile));
    tile = Tile();

    QQmlApplicationEngine engine;
    if (!AppShell::start(engine, Screens::Register))
        return 1;
    QQuickWindow* window = AppShell::window(engine);
    const auto on = [window](const char* page) {
        QQuickItem* screen = currentScreen(window);
        return screen && screen->objectName() == QLatin1String(page);
    };
    if (!spinUntil([&] { return on("loginPage"); }, 30))
        return 2;
    QQuickItem* field = currentScreen(window)->findChild<QQuickItem*>(QStringLiteral("passwordField"));
    field->setProperty("text", QStringLiteral("master"));
    if (!spinUntil([&] { return on("homePage"); }, 60))
        return 3;
    auto* home = currentScreen(window)->property("home").value<HomeState*>();
    if (!spinUntil([&] { return home->cardList()->count() == 1; }, 60))
        return 4;
    const qint64 rssBefore = statusKb("VmRSS:");

    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    QElapsedTimer timer;
    timer.start();
    home->tapCard(home->cardList(), 0);
    TilerState* editor = nullptr;
    int framesAtLoad = -1;
    const bool opened = spinUntil([&] {
        if (!editor && on("tilerPage"))
            editor = currentScreen(window)->property("editor").value<TilerState*>();
        if (editor && editor->editMode() && framesAtLoad < 0)
            framesAtLoad = frames;
        return framesAtLoad >= 0 && frames > framesAtLoad;
    });
    if (!opened)
        return 5;
    result("open_ms", double(timer.nsecsElapsed()) / 1e6);
    result("rss_before_mb", rssBefore / 1024.0);
    result("peak_rss_mb", statusKb("VmHWM:") / 1024.0);
    result("kept", editor->property("notesKept").toBool() ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--chars") == 0)
            return runOne(argc, argv, QByteArray(argv[i + 1]).toLongLong());

    QCoreApplication app(argc, argv);
    // `--lengths 10000,1000000` measures only those lengths.
    QList<qint64> lengths{10'000, 100'000, 1'000'000, 10'000'000, 50'000'000};
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--lengths") != 0)
            continue;
        lengths.clear();
        for (const QByteArray& length : QByteArray(argv[i + 1]).split(','))
            lengths << length.toLongLong();
    }
    std::printf("Opening a tile with a long note (offscreen, time to the editor's first frame)\n");
    std::printf("%14s %12s %14s %8s\n", "note (chars)", "open (ms)", "peak RSS (MB)", "kept");
    for (const qint64 chars : std::as_const(lengths)) {
        QTemporaryDir dir;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(dir.path());
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--chars"), QString::number(chars)});
        const bool finished = child.waitForFinished(childLimitSeconds * 1000);
        if (!finished) {
            child.kill();
            child.waitForFinished();
            std::printf("%14lld %12s %14s %8s\n", chars, "> 180 s", "-", "-");
            continue;
        }
        QMap<QString, double> figures;
        for (const QByteArray& line : child.readAllStandardError().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3 && parts[0] == "RESULT")
                figures[QString::fromLatin1(parts[1])] = parts[2].toDouble();
        }
        if (!figures.contains(QStringLiteral("open_ms"))) {
            std::printf("%14lld failed (exit %d)\n", chars, child.exitCode());
            continue;
        }
        std::printf("%14lld %12.0f %14.0f %8s\n", chars, figures.value(QStringLiteral("open_ms")),
                    figures.value(QStringLiteral("peak_rss_mb")),
                    figures.value(QStringLiteral("kept")) > 0 ? "yes" : "no");
        std::fflush(stdout);
    }
    return 0;
}
