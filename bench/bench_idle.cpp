// Idle CPU per screen: the app sitting on Register, Login, Home and the tile editor (a tile without
// and with a one-time code line, whose row ticks once a second) with nothing happening, beside
// the bare Qt Quick Controls window, as the share of one core used over a few seconds after the
// screen has settled. Runs under whatever QT_QPA_PLATFORM / QT_QUICK_BACKEND are set (for the
// OpenGL path on a software rasteriser: xvfb-run with the default backend).
//
// Each screen runs in a child process of its own (`bench_idle --screen NAME`), the subjects in
// turns so a change of the machine's load weighs on all alike. BENCH_BASELINE_APP, when set, names
// another build of the app whose Register and Login are measured too (its own executable, started
// on an empty and on a registered vault). Prints medians.
#include "BenchStats.h"
#include "app/shell/AppShell.h"
#include "app/shell/DesktopRules.h"
#include "app/tasks/Async.h"
#include "app/theme/Fonts.h"
#include "models/vault/DB.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {

constexpr int kSettleMs = 1500; // start-up, the vault's first answers and the 300 ms fade-in
constexpr int kMeasureMs = 5000;

// A vault with an owner and `tiles` tiles in `dir`; with `editing`, the first one is marked for the
// editor and its notes are `notes`.
void seedVault(const QString& dir, int tiles, bool editing = false, const char* notes = "") {
    QDir(dir).mkpath(QStringLiteral("databases"));
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(dir + QStringLiteral("/databases/database.db")).constData(), &db);
    sqlite3_exec(
        db,
        "BEGIN;"
        "CREATE TABLE tiles(id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT, indexNumber INTEGER, "
        "iconCode INTEGER, name TEXT, username TEXT, password TEXT, notes TEXT, favorite INTEGER NOT "
        "NULL, selected INTEGER NOT NULL, editing INTEGER NOT NULL);"
        "CREATE TABLE users(id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT NOT NULL, password TEXT "
        "NOT NULL);"
        "INSERT INTO users(username, password) VALUES('Bench', 'master');"
        "PRAGMA user_version = 2;",
        nullptr, nullptr, nullptr);
    for (int i = 0; i < tiles; ++i) {
        const QByteArray sql =
            QStringLiteral("INSERT INTO tiles(category, indexNumber, iconCode, name, username, "
                           "password, notes, favorite, selected, editing) VALUES('WORK', %1, "
                           "58513, 'Account %1', 'user%1', 'pw', '', 0, 0, 0)")
                .arg(i)
                .toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    if (editing) {
        sqlite3_stmt* mark = nullptr;
        sqlite3_prepare_v2(db, "UPDATE tiles SET editing = 1, notes = ? WHERE indexNumber = 0", -1, &mark,
                           nullptr);
        sqlite3_bind_text(mark, 1, notes, -1, SQLITE_STATIC);
        sqlite3_step(mark);
        sqlite3_finalize(mark);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// CPU time (user + system) of a process so far, in ms.
double cpuMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name (which may hold spaces) start behind the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Starts `program`, lets it settle, and answers the share of one core it used while idle (%).
double idleShare(const QString& program, const QStringList& args, const QString& workDir) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), workDir + QStringLiteral("/config"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return -1;
    QThread::msleep(kSettleMs);
    const double before = cpuMs(process.processId());
    QElapsedTimer wall;
    wall.start();
    QThread::msleep(kMeasureMs);
    const double used = cpuMs(process.processId()) - before;
    const double share = process.state() == QProcess::Running ? 100.0 * used / double(wall.elapsed()) : -1;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return share;
}

// The child: the real shell showing `screen` over a vault fit for it, started as main() starts it,
// until terminated.
int runScreen(int argc, char** argv, const QString& screen) {
    QGuiApplication app(argc, argv);
    AppShell::prepare(app);
    Fonts::load();
    Async::fireAndForget(DesktopRules());
    const std::optional<Screens::Screen> first = Screens::fromName(screen);
    QQmlApplicationEngine engine;
    if (!first || !AppShell::start(engine, *first))
        return 2;
    const int code = app.exec();
    DB::shutdown();
    return code;
}

struct Subject {
    QString label;
    QString program;
    QStringList args;
    int tiles; // -1: no vault (Register)
    bool editing = false;
    const char* notes = "";
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--screen") == 0)
        return runScreen(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int rounds =
        qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 3;
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<Subject> subjects{
        {QStringLiteral("bare window"), QStringLiteral(BARE_WINDOW_EXECUTABLE), {}, -1},
        {QStringLiteral("Register"), self, {QStringLiteral("--screen"), QStringLiteral("Register")}, -1},
        {QStringLiteral("Login"), self, {QStringLiteral("--screen"), QStringLiteral("Login")}, 0},
        {QStringLiteral("Home (100 tiles)"), self, {QStringLiteral("--screen"), QStringLiteral("Home")}, 100},
        {QStringLiteral("Editor, no code"),
         self,
         {QStringLiteral("--screen"), QStringLiteral("Tiler")},
         1,
         true,
         "plain notes"},
        {QStringLiteral("Editor, code row"),
         self,
         {QStringLiteral("--screen"), QStringLiteral("Tiler")},
         1,
         true,
         "plain notes\nTOTP: JBSWY3DPEHPK3PXP"},
    };
    const QString baseline = qEnvironmentVariable("BENCH_BASELINE_APP");
    if (!baseline.isEmpty()) {
        subjects.push_back({QStringLiteral("baseline Register"), baseline, {}, -1});
        subjects.push_back({QStringLiteral("baseline Login"), baseline, {}, 0});
    }
    std::printf("Idle CPU, %% of one core over %d s after %d ms settling; %d rounds in turns; platform %s, "
                "backend %s\n",
                kMeasureMs / 1000, kSettleMs, rounds,
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("(default)"))),
                qPrintable(qEnvironmentVariable("QT_QUICK_BACKEND", QStringLiteral("(default)"))));
    std::fflush(stdout);
    std::map<QString, std::vector<double>> shares;
    for (int round = 0; round < rounds; ++round) {
        for (const Subject& s : subjects) {
            QTemporaryDir dir;
            if (s.tiles >= 0)
                seedVault(dir.path(), s.tiles, s.editing, s.notes);
            shares[s.label].push_back(idleShare(s.program, s.args, dir.path()));
        }
    }
    for (const Subject& s : subjects) {
        const auto& v = shares[s.label];
        std::printf("%-20s median %6.2f %%  (min %6.2f, max %6.2f)\n", qPrintable(s.label), median(v),
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    }
    return 0;
}
