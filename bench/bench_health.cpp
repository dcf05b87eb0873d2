// The password health report at 10,000 tiles: from opening the screen (the real
// PasswordHealth.qml, software scene graph) to the frame that shows its summary and first rows, the
// check alone on the database worker, and how long the window's event loop went without a turn
// while the check ran (its responsiveness).
//
// The vault: 10,000 tiles, most with random 16-character passwords, one in ten a weak word and
// number, one in twenty sharing a password with others, a few equal to the master password.
// Run without arguments; prints a small table. BENCH_ROUNDS chooses the openings timed (5).

#include "../tests/support/Await.h"
#include "BenchFrames.h"
#include "BenchStats.h"
#include "app/navigation/ModuleTypes.h"
#include "app/navigation/Navigator.h"
#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"
#include "screens/health/HealthRowModel.h"
#include "screens/health/PasswordHealthState.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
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

// Fills a temporary vault through raw SQLite, then measures the health check along two paths. The
// first awaits DB::checkPasswordHealth directly and keeps the row count of its report. The second
// opens the screen in a new view each round and waits until its state holds that same number of
// rows and a drawn frame follows. So the direct rounds must run first: their count tells the
// screen rounds when to stop the clock. A zero-interval timer runs beside each opening and records
// the longest gap between its own ticks.
Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {

const int tileCount = 10000;
// Stored as the owner's password and also returned for some tiles, so both places must use this
// one constant for the reuse to be found.
const char* const master = "Xq8!Lm3@Rv7#Tz2$";

// Picks the kind of password from the tile's number alone, so the mix is the same in each run. The
// three special cases end in different digits (7, 3 and 1) and can't overlap: of 10,000 tiles, 20
// get the master password, 500 a shared one, 1,000 a weak one, and 8,480 are random.
QByteArray password(QRandomGenerator& random, int i) {
    static const char* const words[] = {"summer", "dragon", "monkey", "shadow", "welcome", "letmein"};
    if (i % 500 == 7)
        return master;
    // Numbers with i % 20 == 3 leave 3, 23 or 43 as i % 60, so the 500 tiles share just three
    // passwords, about 167 tiles each.
    if (i % 20 == 3)
        return QByteArray("Shared!") + QByteArray::number(i % 60) + "#Pw$k9";
    // Six words with 100 numbers give 600 values for 1,000 tiles, so some weak passwords are
    // repeated as well.
    if (i % 10 == 1)
        return QByteArray(words[random.bounded(6)]) + QByteArray::number(random.bounded(100));
    QByteArray text;
    // 33 + 0..93 covers the printable ASCII characters from '!' to '~', without the space.
    for (int k = 0; k < 16; ++k)
        text += char(33 + random.bounded(94));
    return text;
}

// Writes the owner and the tiles over its own connection in one transaction, which spares a commit
// per row. The tables must already exist, so main runs DB::initDb first.
void seed(int n) {
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(DB::databasePath()).constData(), &db), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* user = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO users (username, password) VALUES ('Bench', ?)", -1, &user,
                             nullptr),
          db);
    sqlite3_bind_text(user, 1, master, -1, SQLITE_STATIC);
    check(sqlite3_step(user), db);
    sqlite3_finalize(user);
    sqlite3_stmt* insert = nullptr;
    check(
        sqlite3_prepare_v2(db,
                           "INSERT INTO tiles (category, indexNumber, iconCode, name, username, password, "
                           "notes, favorite, selected, editing) VALUES ('MAIL', ?, 58513, ?, ?, ?, 'notes', "
                           "0, 0, 0)",
                           -1, &insert, nullptr),
        db);
    // The fixed seed gives the same passwords in each run, which keeps the figures comparable.
    QRandomGenerator random(11);
    for (int i = 0; i < n; ++i) {
        const QByteArray name = QStringLiteral("Account %1").arg(i).toUtf8();
        const QByteArray login = QStringLiteral("user%1@example.org").arg(i).toUtf8();
        const QByteArray secret = password(random, i);
        sqlite3_bind_int64(insert, 1, i + 1);
        // SQLITE_TRANSIENT makes SQLite copy the text, since these byte arrays end with each pass.
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, login.constData(), int(login.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, secret.constData(), int(secret.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv) {
    // Both variables must be set before QGuiApplication is built, as it picks its platform plugin
    // then. Values from the caller win.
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
    const int rounds =
        qEnvironmentVariableIsSet("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 5;

    awaitTask(DB::initDb());
    DB::shutdown();
    seed(tileCount);
    awaitTask(Preferences::getInstance());

    // The check alone, on the worker.
    QList<double> checks;
    int rows = 0;
    int checked = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const HealthReport report = awaitTask(DB::checkPasswordHealth());
        checks << elapsedMs(timer);
        // The vault doesn't change between rounds, so the last report's counts stand for all of
        // them.
        rows = int(report.rows.size());
        checked = report.checked;
    }

    Navigator::instance()->setRoot(Screens::Home);
    QList<double> openings;
    QList<double> longestTurns;
    QString summary;
    for (int i = 0; i < rounds; ++i) {
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(600, 800);
        view.show();
        // Waits for a frame of the still empty window, so that creating and showing it stays out
        // of the opening time.
        untilFrameAfter(&view, [] { return true; });
        // The event loop's longest wait between two turns while the screen opens and checks.
        QElapsedTimer turn;
        double longest = 0;
        QTimer ticker;
        // An interval of 0 fires once per turn of the event loop, so a long gap between two ticks
        // means that something held this thread.
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, elapsedMs(turn));
            turn.restart();
        });
        QElapsedTimer timer;
        timer.start();
        view.setSource(ModuleTypes::fileOf(QStringLiteral("PasswordHealth")));
        if (view.status() != QQuickView::Ready) {
            for (const auto& error : view.errors())
                std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
            return 2;
        }
        // Started after setSource has returned: loading the QML counts towards the opening time
        // but not towards the longest wait.
        turn.start();
        ticker.start();
        auto* state = view.rootObject()->property("health").value<PasswordHealthState*>();
        if (!untilFrameAfter(&view, [&] {
                // The model can be filled before the list has built its items, so the first row's
                // item is required too. A null state keeps the condition false, and the run ends
                // with code 2.
                return state && !state->busy() && state->rows()->count() == rows &&
                       findItem(view.rootObject(), QStringLiteral("healthRow_0")) != nullptr;
            })) {
            std::fprintf(stderr, "the report did not show\n");
            return 2;
        }
        openings << elapsedMs(timer);
        ticker.stop();
        longestTurns << longest;
        // Read now because the state goes away with the view at the end of this round.
        summary = state->summary();
    }

    std::printf("Password health at %d tiles; QT_QPA_PLATFORM=%s, QT_QUICK_BACKEND=%s\n\n", tileCount,
                qgetenv("QT_QPA_PLATFORM").constData(), qgetenv("QT_QUICK_BACKEND").constData());
    std::printf("%-52s %s\n", "summary", qPrintable(summary));
    std::printf("%-52s %10d\n", "passwords checked", checked);
    std::printf("%-52s %10d\n", "rows", rows);
    std::printf("%-52s %10.1f\n", "check alone on the worker, median ms", median(checks));
    std::printf("%-52s %10.1f\n", "check alone on the worker, max ms", maximum(checks));
    // The goal is only printed beside the figure; missing it doesn't change the exit code.
    std::printf("%-52s %10.1f   (goal <= 1000)\n", "screen opened -> report drawn, median ms",
                median(openings));
    std::printf("%-52s %10.1f\n", "screen opened -> report drawn, max ms", maximum(openings));
    std::printf("%-52s %10.1f\n", "longest event-loop wait while checking, median ms", median(longestTurns));
    std::printf("%-52s %10.1f\n", "longest event-loop wait while checking, max ms", maximum(longestTurns));
    DB::shutdown();
    return 0;
}
