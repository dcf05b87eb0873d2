// The finder at 10,000 tiles with 200-character notes: from a key press in the "Find" field to the
// frame that shows its results (the real Home.qml and FindDialog.qml, software scene graph), and
// the memory of what the finder keeps (its own count of bytes, and the resident memory it added).
//
// Run without arguments; prints a small table. QT_QPA_PLATFORM and QT_QUICK_BACKEND default to
// offscreen and software.

#include "BenchFrames.h"
#include "app/Navigator.h"
#include "models/DB.h"
#include "models/Preferences.h"
#include "screens/HomeState.h"
#include "screens/TileListModel.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {

const int tileCount = 10000;

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

qint64 statusKb(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double percentile(QList<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0
                            : values[std::min<qsizetype>(values.size() - 1, qsizetype(values.size() * p))];
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
}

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
double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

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

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QGuiApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("TesselyBench"));
    app.setApplicationName(QStringLiteral("TesselyBench"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QCoro::waitFor(DB::initDB());
    DB::shutdown();
    seed(tileCount);
    QCoro::waitFor(Preferences::getInstance());

    // Home is the top screen, as after a login (its keys act only then).
    Navigator::instance()->setRoot(Screens::Home);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(600, 800);
    view.setSource(QUrl(QStringLiteral("qrc:/Tessely/screens/Home.qml")));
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
    frames.removeAll(-1);

    std::printf("Finder at %d tiles (200-character notes); QT_QPA_PLATFORM=%s, QT_QUICK_BACKEND=%s\n\n",
                tileCount, qgetenv("QT_QPA_PLATFORM").constData(), qgetenv("QT_QUICK_BACKEND").constData());
    std::printf("%-44s %10.2f\n", "first key on Home -> dialog opened, ms", openMs);
    std::printf("%-44s %10d\n", "keystrokes timed", int(frames.size()));
    std::printf("%-44s %10.2f\n", "keystroke -> results drawn, median ms", percentile(frames, 0.5));
    std::printf("%-44s %10.2f   (goal <= 16)\n", "keystroke -> results drawn, p95 ms",
                percentile(frames, 0.95));
    std::printf("%-44s %10.2f\n", "keystroke -> results drawn, max ms",
                frames.isEmpty() ? 0 : *std::max_element(frames.begin(), frames.end()));
    std::printf("%-44s %10.2f\n", "keystroke -> results drawn, CPU median ms", percentile(keyCpu, 0.5));
    std::printf("%-44s %10.2f\n", "keystroke -> results drawn, CPU p95 ms", percentile(keyCpu, 0.95));
    std::printf("%-44s %10.2f\n", "search alone (no drawing), p95 ms", percentile(searchOnly, 0.95));
    std::printf("%-44s %10.2f\n", "taking 10,000 tiles in (first opening), ms", percentile(loads, 0.5));
    std::printf("%-44s %10.0f\n", "finder data, KiB (own count)", double(finderBytes) / 1024.0);
    std::printf("%-44s %10lld\n", "resident memory added by opening, KiB",
                static_cast<long long>(rssOpen - rssBefore));
    std::printf("%-44s %10lld\n", "resident memory, KiB", static_cast<long long>(statusKb("VmRSS:")));
    DB::shutdown();
    return 0;
}
