// The finder at 10, 10,000 and 100,000 tiles with 200-character notes, typed as a person types:
// key events into the real window (Home.qml and FindDialog.qml, software scene graph), each timed
// from the key press to the frame that shows its results settled, and the memory of what the
// finder keeps (its own count of bytes, and the resident memory it added).
//
// Run without arguments: each size runs in a child process of its own and a table is printed.
// `bench_find --size N` runs one size. BENCH_SIZES (e.g. "10,100000") chooses the sizes,
// BENCH_ROUNDS the runs per size (the table shows the medians of each figure over the runs).
// QT_QPA_PLATFORM and QT_QUICK_BACKEND default to offscreen and software.

#include "../tests/support/Await.h"
#include "BenchFrames.h"
#include "BenchStats.h"
#include "app/navigation/ModuleTypes.h"
#include "app/navigation/Navigator.h"
#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"
#include "screens/home/HomeState.h"
#include "screens/home/TileListModel.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {

// Words for names and notes: mixed case and a few accents, as real vaults have.
const char* const words[] = {"Mail",  "Bank",   "Git",     "Café",   "Server", "Cloud",  "Shop",
                             "Forum", "Router", "Backup",  "Pay",    "Travel", "Music",  "Photo",
                             "Wiki",  "Crédit", "Account", "Office", "Token",  "Garden", "Phone"};

QByteArray randomText(QRandomGenerator& random, int length) {
    QString text;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::fromUtf8(words[random.bounded(int(std::size(words)))]);
        if (random.bounded(3) == 0)
            text += QString::number(random.bounded(1000));
    }
    return text.left(length).toUtf8();
}

void seed(int n) {
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(DB::databasePath()).constData(), &db), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "INSERT INTO users (username, password) VALUES ('Bench', 'master')", nullptr,
                       nullptr, nullptr),
          db);
    sqlite3_stmt* insert = nullptr;
    check(
        sqlite3_prepare_v2(db,
                           "INSERT INTO tiles (category, indexNumber, iconCode, name, username, password, "
                           "notes, favorite, selected, editing) VALUES (?, ?, 58513, ?, ?, 'pw', ?, 0, 0, 0)",
                           -1, &insert, nullptr),
        db);
    const char* categories[] = {"MAIL", "BANK", "WORK", "GAMES", "SHOPPING", "SOCIAL", "TRAVEL", ""};
    QRandomGenerator random(42);
    for (int i = 0; i < n; ++i) {
        const QByteArray name = randomText(random, 8 + random.bounded(16)) + ' ' + QByteArray::number(i);
        const QByteArray user = QStringLiteral("user%1@example.org").arg(i).toUtf8();
        const QByteArray notes = randomText(random, 200);
        sqlite3_bind_text(insert, 1, categories[i % 8], -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 2, i + 1);
        sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, user.constData(), int(user.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, notes.constData(), int(notes.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// CPU time of this process in milliseconds: the software scene graph renders on this thread, so
// it counts the whole work of a key, and unlike the wall clock it does not grow with the load other
// programs put on the machine.
QList<double> g_cpu;

// A key press and release as the window gets them from the system, timed to the next frame (wall
// clock; the CPU time goes to g_cpu).
double keystroke(QQuickWindow* window, int key, const QString& text) {
    QElapsedTimer timer;
    const double cpuStart = cpuMs();
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(window, &release);
    if (!untilFrameAfter(
            window, [] { return true; }, 5000))
        return -1;
    const double wall = elapsedMs(timer);
    g_cpu << cpuMs() - cpuStart;
    return wall;
}

int runSize(int argc, char** argv, int tileCount) {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QGuiApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("TesselyBench"));
    app.setApplicationName(QStringLiteral("TesselyBench"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    awaitTask(DB::initDb());
    DB::shutdown();
    seed(tileCount);
    awaitTask(Preferences::getInstance());

    // Home is the top screen, as after a login (its keys act only then).
    Navigator::instance()->setRoot(Screens::Home);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(600, 800);
    view.setSource(ModuleTypes::fileOf(QStringLiteral("Home")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 2;
    }
    view.show();
    QQuickItem* page = view.rootObject();
    auto* home = page->property("home").value<HomeState*>();
    if (!untilFrameAfter(&view, [&] { return home->cardList()->count() == tileCount; })) {
        std::fprintf(stderr, "Home did not load\n");
        return 2;
    }
    page->forceActiveFocus();

    // The first key on Home opens the finder: it takes in the loaded list then.
    const qint64 rssBefore = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    keystroke(&view, Qt::Key_G, QStringLiteral("g"));
    const double openMs = elapsedMs(timer);
    if (!untilFrameAfter(
            &view, [&] { return findItem(view.contentItem(), QStringLiteral("findResults")) != nullptr; },
            10000)) {
        std::fprintf(stderr, "the finder did not open\n");
        return 2;
    }
    const qint64 rssOpen = statusKb("VmRSS:");
    const qint64 finderBytes = home->finder()->finder().dataBytes();
    // Taking the 10,000 tiles in again, as the first opening after a reload does.
    QList<double> loads;
    for (int i = 0; i < 5; ++i) {
        home->finder()->markStale();
        timer.restart();
        home->startFind(QStringLiteral("g"));
        loads << elapsedMs(timer);
    }
    g_cpu.clear();

    // Typing: several queries letter by letter, then erased; each key timed to its frame.
    const QStringList queries{"it serv", "cafe 12", "account token", "credit", "photo garden 7", "zzzz"};
    QList<double> frames;
    QList<double> searchOnly;
    QList<int> counts;
    for (const QString& query : queries) {
        for (const QChar c : query) {
            const int key = c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode());
            frames << keystroke(&view, key, QString(c));
            counts << home->finder()->count();
        }
        for (qsizetype i = 0; i < query.size(); ++i)
            frames << keystroke(&view, Qt::Key_Backspace, QString());
    }
    const QList<double> keyCpu = g_cpu;
    // The search alone, without drawing: the same queries through the finder state.
    for (const QString& query : queries) {
        for (qsizetype i = 1; i <= query.size(); ++i) {
            timer.restart();
            home->finder()->setQuery(query.left(i));
            searchOnly << elapsedMs(timer);
        }
    }
    // The matching alone: the finder's answers, with no model or view around them, each query
    // typed letter by letter into a finder that has answered nothing yet (so no answer comes from
    // the earlier runs of the same queries).
    QList<double> matchOnly;
    for (const QString& query : queries) {
        TileFinder fresh;
        fresh.load(home->cardList()->tiles());
        for (qsizetype i = 1; i <= query.size(); ++i) {
            timer.restart();
            const QList<int> found = fresh.find(query.left(i));
            matchOnly << elapsedMs(timer);
            if (found.size() > tileCount)
                return 2;
        }
    }
    frames.removeAll(-1);

    result("open_ms", openMs);
    result("keys", double(frames.size()));
    result("key_frame_p50_ms", percentile(frames, 0.5));
    result("key_frame_p95_ms", percentile(frames, 0.95));
    result("key_frame_max_ms", frames.isEmpty() ? 0 : *std::max_element(frames.begin(), frames.end()));
    result("key_cpu_p50_ms", percentile(keyCpu, 0.5));
    result("key_cpu_p95_ms", percentile(keyCpu, 0.95));
    result("search_p50_ms", percentile(searchOnly, 0.5));
    result("search_p95_ms", percentile(searchOnly, 0.95));
    result("match_p50_ms", percentile(matchOnly, 0.5));
    result("match_p95_ms", percentile(matchOnly, 0.95));
    result("take_in_ms", percentile(loads, 0.5));
    result("finder_kb", double(finderBytes) / 1024.0);
    result("rss_added_kb", double(rssOpen - rssBefore));
    result("rss_kb", double(statusKb("VmRSS:")));
    DB::shutdown();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (argc == 3 && qstrcmp(argv[1], "--size") == 0)
        return runSize(argc, argv, QByteArray(argv[2]).toInt());

    QCoreApplication app(argc, argv);
    QList<int> sizes{10, 10000, 100000};
    if (qEnvironmentVariableIsSet("BENCH_SIZES")) {
        sizes.clear();
        for (const QString& size : qEnvironmentVariable("BENCH_SIZES").split(QLatin1Char(',')))
            sizes << size.toInt();
    }
    const int rounds =
        qEnvironmentVariableIntValue("BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 3;
    // Each size runs several times, interleaved, in fresh processes.
    std::map<int, std::map<QString, QList<double>>> samples;
    for (int round = 0; round < rounds; ++round) {
        for (int n : sizes) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--size"), QString::number(n)});
            child.waitForFinished(1800000);
            const QString err = QString::fromLocal8Bit(child.readAllStandardError());
            for (const QString& line : err.split(QLatin1Char('\n'))) {
                const QStringList parts = line.split(QLatin1Char(' '));
                if (parts.size() == 3 && parts[0] == QLatin1String("RESULT"))
                    samples[n][parts[1]] << parts[2].toDouble();
                else if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("QStandardPaths")))
                    std::fprintf(stderr, "[%d] %s\n", n, qPrintable(line));
            }
            if (child.exitCode() != 0)
                std::fprintf(stderr, "size %d failed (exit %d)\n", n, child.exitCode());
        }
    }

    struct Row {
        const char* name;
        const char* label;
        const char* goal;
    };
    const Row rows[] = {
        {"open_ms", "first key on Home -> dialog opened, ms", ""},
        {"keys", "keystrokes timed per run", ""},
        {"key_frame_p50_ms", "key -> results drawn, median ms", ""},
        {"key_frame_p95_ms", "key -> results drawn, p95 ms", "  (goal <= 16)"},
        {"key_frame_max_ms", "key -> results drawn, max ms", ""},
        {"key_cpu_p50_ms", "key -> results drawn, CPU median ms", ""},
        {"key_cpu_p95_ms", "key -> results drawn, CPU p95 ms", ""},
        {"search_p50_ms", "query -> model and view, no drawing, p50", ""},
        {"search_p95_ms", "query -> model and view, no drawing, p95", ""},
        {"match_p50_ms", "matching alone (no model), median ms", ""},
        {"match_p95_ms", "matching alone (no model), p95 ms", ""},
        {"take_in_ms", "taking the tiles in (first opening), ms", ""},
        {"finder_kb", "finder data, KiB (own count)", ""},
        {"rss_added_kb", "resident memory added by opening, KiB", ""},
        {"rss_kb", "resident memory, KiB", ""},
    };
    double load[3] = {};
    if (QFile file(QStringLiteral("/proc/loadavg")); file.open(QIODevice::ReadOnly))
        std::sscanf(file.readAll().constData(), "%lf %lf %lf", &load[0], &load[1], &load[2]);
    std::printf("Finder, 200-character notes; medians of %d runs per size; QT_QPA_PLATFORM=%s, "
                "QT_QUICK_BACKEND=%s; load average %.2f (%d cores)\n\n",
                rounds, qgetenv("QT_QPA_PLATFORM").constData(), qgetenv("QT_QUICK_BACKEND").constData(),
                load[0], QThread::idealThreadCount());
    std::printf("%-42s", "figure");
    for (int n : sizes)
        std::printf("%14s", qPrintable(QStringLiteral("%1 tiles").arg(n)));
    std::printf("\n");
    for (const Row& row : rows) {
        std::printf("%-42s", row.label);
        for (int n : sizes) {
            QList<double> values = samples[n][QString::fromLatin1(row.name)];
            std::sort(values.begin(), values.end());
            std::printf("%14.2f", values.isEmpty() ? 0.0 : values[values.size() / 2]);
        }
        std::printf("%s\n", row.goal);
    }
    return 0;
}
