// Home screen figures at 10, 10,000 and 100,000 tiles, as the owner runs the program: login ->
// Home's first frame showing cards (the real Home.qml), the whole list loaded after it (and whether
// the first card stayed where it was), a tap on a heart -> the frame that shows it
// redrawn, a drop -> its order stored, refresh, the renumbering against one raw SQLite transaction,
// resident memory, and frame times while scrolling the full list with the software renderer.
//
// Run without arguments: each size runs in a child process of its own (clean memory figures) and a
// table is printed. `bench_home --size N` runs one size and prints "RESULT name value" lines on
// stderr. The app's progress lines are written as the program writes them, to a file (the child's
// stdout), never to a replaced sink. BENCH_SIZES (e.g. "10,1000") chooses the sizes, BENCH_ROUNDS
// the runs per size; BENCH_BASELINE_HOME names another build of this benchmark, run in the same
// turns, whose medians are printed beside (before/after in one run).

#include "../tests/support/Await.h"
#include "BenchFrames.h"
#include "BenchStats.h"
#include "app/navigation/ModuleTypes.h"
#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"
#include "screens/home/HomeState.h"
#include "screens/home/TileListModel.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {

// Fills the vault with n tiles in one transaction (DB::createTile one at a time would take minutes).
void seed(int n) {
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(DB::databasePath()).constData(), &db), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "INSERT INTO users (username, password) VALUES ('Bench', 'master')", nullptr,
                       nullptr, nullptr),
          db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO tiles (category, indexNumber, iconCode, name, username, password, notes, "
              "favorite, selected, editing) VALUES (?, ?, 58513, ?, ?, 'pw', 'notes', ?, 0, 0)",
              -1, &insert, nullptr),
          db);
    const char* categories[] = {"MAIL", "BANK", "WORK", "GAMES", "SHOPPING", "SOCIAL", "TRAVEL", ""};
    for (int i = 0; i < n; ++i) {
        const QByteArray name = QStringLiteral("Account %1").arg(i).toUtf8();
        const QByteArray user = QStringLiteral("user%1@example.org").arg(i).toUtf8();
        sqlite3_bind_text(insert, 1, categories[i % 8], -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 2, i + 1);
        sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, user.constData(), int(user.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, i % 5 == 0 ? 1 : 0);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// The baseline of a renumbering: one raw transaction updating n rows with a prepared statement.
double rawRenumber(const QList<qint64>& ids) {
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(DB::databasePath()).constData(), &db), db);
    sqlite3_stmt* update = nullptr;
    check(sqlite3_prepare_v2(db, "UPDATE tiles SET indexNumber = ?, editing = 0 WHERE id = ?", -1, &update,
                             nullptr),
          db);
    QElapsedTimer timer;
    timer.start();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        sqlite3_bind_int64(update, 1, i);
        sqlite3_bind_int64(update, 2, ids[i]);
        check(sqlite3_step(update), db);
        sqlite3_reset(update);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    const double ms = elapsedMs(timer);
    sqlite3_finalize(update);
    sqlite3_close(db);
    return ms;
}

void drain() {
    for (int i = 0; i < 8; ++i) {
        awaitTask(DB::getTilesLength());
        QCoreApplication::processEvents();
    }
}

int runSize(int n) {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    int argc = 1;
    char name[] = "bench_home";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("TesselyBench"));
    app.setApplicationName(QStringLiteral("TesselyBench"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    awaitTask(DB::initDb());
    DB::shutdown();
    seed(n);

    // What the login screen leaves behind: the connection open, the owner read, the preferences
    // loaded, Qt Quick Controls up and a frame on screen.
    awaitTask(DB::loadUser());
    awaitTask(Preferences::getInstance());
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.resize(600, 800);
    QQmlComponent login(view.engine());
    login.setData("import QtQuick\nimport QtQuick.Controls\nPage { anchors.fill: parent\n"
                  "header: ToolBar { Label { text: 'LOGIN' } }\n"
                  "Column { TextField { placeholderText: 'Password' } Button { text: 'RESET' } } }",
                  QUrl(QStringLiteral("qrc:/bench/Login.qml")));
    view.show();
    QObject* loginPage = login.create();
    if (!loginPage) {
        std::fprintf(stderr, "%s\n", qPrintable(login.errorString()));
        return 2;
    }
    qobject_cast<QQuickItem*>(loginPage)->setParentItem(view.contentItem());
    untilFrameAfter(&view, [] { return true; });
    result("rss_login_kb", double(statusKb("VmRSS:")));

    // Login replaces itself with Home: from here to the first frame that shows cards.
    QElapsedTimer timer;
    timer.start();
    delete loginPage;
    QQmlComponent homeComponent(view.engine(), ModuleTypes::fileOf(QStringLiteral("Home")));
    double loadedAt = -1;     // when the first reload has filled the card list
    double firstFrameAt = -1; // the frame after the first card was seen to exist
    double cardFrameAt = -1;  // the first frame drawn with the first card
    bool firstCardKept = false;
    auto showHome = [&]() -> QQuickItem* {
        auto* page = qobject_cast<QQuickItem*>(homeComponent.beginCreate(view.engine()->rootContext()));
        if (!page) {
            std::fprintf(stderr, "%s\n", qPrintable(homeComponent.errorString()));
            std::exit(2);
        }
        auto* home = page->property("home").value<HomeState*>();
        homeComponent.completeCreate();
        page->setParentItem(view.contentItem());
        page->setSize(QSizeF(600, 800));
        // The first swapped frame drawn while the first card exists (the software renderer swaps on
        // this thread, so the check runs right after that frame).
        const auto swaps = QObject::connect(&view, &QQuickWindow::frameSwapped, page, [&] {
            if (cardFrameAt < 0 && findItem(page, QStringLiteral("titleID_0")))
                cardFrameAt = elapsedMs(timer);
        });
        // Polled with the frame condition (every millisecond), not through a signal: the state
        // starts loading while it is being created, before anything here could connect to it.
        const bool shown = untilFrameAfter(&view, [&] {
            if (loadedAt < 0 && home->cardList()->count() == n)
                loadedAt = elapsedMs(timer);
            return findItem(page, QStringLiteral("titleID_0")) != nullptr;
        });
        if (!shown) {
            std::fprintf(stderr, "no card shown\n");
            std::exit(2);
        }
        firstFrameAt = elapsedMs(timer);
        QObject::disconnect(swaps);
        // A large list is shown in two steps: the first cards, then the rest after that frame. The
        // first card's delegate and the list's position stay as they were (no jump).
        QQuickItem* firstCard = findItem(page, QStringLiteral("titleID_0"));
        QQuickItem* list = findItem(page, QStringLiteral("cardList"));
        const double y = list ? list->property("contentY").toDouble() : 0;
        untilFrameAfter(&view, [&] {
            if (loadedAt < 0 && home->cardList()->count() == n)
                loadedAt = elapsedMs(timer);
            return loadedAt >= 0;
        });
        firstCardKept = findItem(page, QStringLiteral("titleID_0")) == firstCard && list &&
                        list->property("contentY").toDouble() == y;
        return page;
    };
    QQuickItem* page = showHome();
    result("home_first_frame_ms", firstFrameAt);
    result("home_card_frame_ms", cardFrameAt);
    result("home_cards_loaded_ms", loadedAt);
    result("home_first_card_kept", firstCardKept ? 1 : 0);
    auto* state = page->property("home").value<HomeState*>();
    drain();
    if (state->tilesLength() != n || state->cardList()->count() != n) {
        std::fprintf(stderr, "expected %d tiles, have %lld\n", n,
                     static_cast<long long>(state->tilesLength()));
        return 2;
    }
    untilFrameAfter(&view, [] { return true; });
    result("rss_home_kb", double(statusKb("VmRSS:")));

    // Home shown again (compiled QML, warm caches), as when a new Home replaces a dialog.
    delete page;
    drain();
    timer.restart();
    loadedAt = -1;
    cardFrameAt = -1;
    page = showHome();
    result("home_again_ms", firstFrameAt);
    result("home_again_loaded_ms", loadedAt);
    state = page->property("home").value<HomeState*>();
    drain();

    // A tap on the first card's heart: the favorite stored, the lists reloaded, the heart redrawn.
    {
        untilFrameAfter(&view, [] { return true; });
        QQuickItem* card = findItem(page, QStringLiteral("titleID_0"));
        QList<double> hearts;
        for (int i = 0; i < 5 && card; ++i) {
            const bool before = card->property("favorite").toBool();
            timer.restart();
            state->tapFavorite(state->cardList(), 0);
            const bool redrawn = untilFrameAfter(&view, [&] {
                card = findItem(page, QStringLiteral("titleID_0"));
                return card && card->property("favorite").toBool() != before;
            });
            if (!redrawn) {
                std::fprintf(stderr, "heart not redrawn\n");
                return 2;
            }
            hearts << elapsedMs(timer);
            drain();
        }
        result("heart_redrawn_ms", median(hearts));
    }

    // refresh: load, count, categories (its printed lines included).
    QList<double> refreshes;
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        awaitTask(state->refresh());
        refreshes << elapsedMs(timer);
    }
    result("refresh_ms", median(refreshes));

    // A drop: the new order on screen at once, then the renumbering stored (the first job the
    // drop posts; a job posted now runs right after it).
    QList<double> dropsShown, dropsStored;
    for (int i = 0; i < 3; ++i) {
        timer.restart();
        state->reorderCardList(0, n);
        dropsShown << elapsedMs(timer);
        awaitTask(DB::getTilesLength());
        dropsStored << elapsedMs(timer);
        drain();
    }
    result("drop_shown_ms", median(dropsShown));
    result("drop_persisted_ms", median(dropsStored));

    QList<qint64> ids = state->cardList()->ids();
    QList<double> stores, raws;
    for (int i = 0; i < 3; ++i) {
        std::reverse(ids.begin(), ids.end());
        timer.restart();
        awaitTask(DB::storeOrder(ids));
        stores << elapsedMs(timer);
        std::reverse(ids.begin(), ids.end());
        raws << rawRenumber(ids);
    }
    result("store_order_ms", median(stores));
    result("raw_transaction_ms", median(raws));
    drain();

    // Scrolling the full list: the time from moving the list to the frame that shows it.
    untilFrameAfter(&view, [] { return true; });
    QQuickItem* list = findItem(page, QStringLiteral("cardList"));
    const double maxY = list->property("contentHeight").toDouble() - list->height();
    QList<double> frames;
    double y = 0;
    for (int i = 0; i < 600 && maxY > 0; ++i) {
        y = std::min(maxY, y + (i < 300 ? 36.0 : 240.0)); // a slow scroll, then a fast one
        timer.restart();
        list->setProperty("contentY", y);
        if (!untilFrameAfter(
                &view, [] { return true; }, 5000))
            break;
        frames << elapsedMs(timer);
    }
    result("scroll_frames", double(frames.size()));
    result("scroll_frame_median_ms", median(frames));
    result("scroll_frame_p95_ms", percentile(frames, 0.95));
    result("scroll_frame_max_ms", frames.isEmpty() ? 0 : *std::max_element(frames.begin(), frames.end()));
    result("rss_after_scroll_kb", double(statusKb("VmRSS:")));
    result("rss_peak_kb", double(statusKb("VmHWM:")));
    delete page;
    DB::shutdown();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--size") == 0)
        return runSize(QByteArray(argv[2]).toInt());

    QCoreApplication app(argc, argv);
    QList<int> sizes{10, 10000, 100000};
    if (qEnvironmentVariableIsSet("BENCH_SIZES")) {
        sizes.clear();
        for (const QString& size : qEnvironmentVariable("BENCH_SIZES").split(QLatin1Char(',')))
            sizes << size.toInt();
    }
    // Each size runs several times, interleaved, in fresh processes; the table shows medians.
    const int rounds =
        qEnvironmentVariableIntValue("BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 3;
    struct Build {
        QString label;
        QString program;
        std::map<int, std::map<QString, QList<double>>> samples;
    };
    std::vector<Build> builds{{QStringLiteral("now"), QCoreApplication::applicationFilePath(), {}}};
    if (qEnvironmentVariableIsSet("BENCH_BASELINE_HOME"))
        builds.push_back({QStringLiteral("baseline"), qEnvironmentVariable("BENCH_BASELINE_HOME"), {}});
    QTemporaryDir outDir;
    for (int round = 0; round < rounds; ++round) {
        for (int n : sizes) {
            for (Build& build : builds) {
                QProcess child;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
                    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
                if (!env.contains(QStringLiteral("QT_QUICK_BACKEND")))
                    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
                child.setProcessEnvironment(env);
                // The progress lines go to a file, as when the owner's terminal or a log takes them.
                const QString outPath = outDir.filePath(QStringLiteral("stdout-%1.txt").arg(n));
                QFile::remove(outPath);
                child.setStandardOutputFile(outPath);
                child.start(build.program, {QStringLiteral("--size"), QString::number(n)});
                child.waitForFinished(1800000);
                const QString err = QString::fromLocal8Bit(child.readAllStandardError());
                for (const QString& line : err.split(QLatin1Char('\n'))) {
                    const QStringList parts = line.split(QLatin1Char(' '));
                    if (parts.size() == 3 && parts[0] == QLatin1String("RESULT"))
                        build.samples[n][parts[1]] << parts[2].toDouble();
                    else if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("QStandardPaths")))
                        std::fprintf(stderr, "[%s %d] %s\n", qPrintable(build.label), n, qPrintable(line));
                }
                if (child.exitCode() != 0)
                    std::fprintf(stderr, "%s: size %d failed (exit %d)\n", qPrintable(build.label), n,
                                 child.exitCode());
                build.samples[n][QStringLiteral("stdout_kb")] << double(QFileInfo(outPath).size()) / 1024.0;
            }
        }
    }

    QTextStream out(stdout);
    const QStringList rows{"home_card_frame_ms",
                           "home_first_frame_ms",
                           "home_cards_loaded_ms",
                           "home_first_card_kept",
                           "home_again_loaded_ms",
                           "home_again_ms",
                           "heart_redrawn_ms",
                           "refresh_ms",
                           "drop_shown_ms",
                           "drop_persisted_ms",
                           "store_order_ms",
                           "raw_transaction_ms",
                           "rss_login_kb",
                           "rss_home_kb",
                           "rss_after_scroll_kb",
                           "rss_peak_kb",
                           "stdout_kb",
                           "scroll_frames",
                           "scroll_frame_median_ms",
                           "scroll_frame_p95_ms",
                           "scroll_frame_max_ms"};
    out << QStringLiteral("Medians of %1 runs per size; QT_QPA_PLATFORM=%2, QT_QUICK_BACKEND=%3; "
                          "progress lines to a file\n\n")
               .arg(rounds)
               .arg(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")),
                    qEnvironmentVariable("QT_QUICK_BACKEND", QStringLiteral("software")));
    for (const Build& build : builds) {
        std::map<int, std::map<QString, double>> figures;
        for (const auto& [n, byName] : build.samples)
            for (const auto& [name, values] : byName)
                figures[n][name] = median(values);
        out << build.label << " (" << build.program << ")\n";
        out << QStringLiteral("%1").arg(QStringLiteral("figure"), -24);
        for (int n : sizes)
            out << QStringLiteral("%1").arg(QStringLiteral("%1 tiles").arg(n), 14);
        out << "\n";
        for (const QString& row : rows) {
            out << QStringLiteral("%1").arg(row, -24);
            for (int n : sizes)
                out << QStringLiteral("%1").arg(figures[n][row], 14, 'f',
                                                row.endsWith(QLatin1String("_kb")) ? 0 : 2);
            out << "\n";
        }
        auto ratio = [&](const QString& a, int na, const QString& b, int nb) {
            const double den = figures[nb][b];
            return den > 0 ? figures[na][a] / den : 0.0;
        };
        const int small = sizes.first();
        out << "\n";
        for (int n : sizes) {
            if (n == small)
                continue;
            out << QStringLiteral("Login -> first card, %1 / %2 tiles: %3 (goal at 10,000: <= 1.2)\n")
                       .arg(n)
                       .arg(small)
                       .arg(ratio("home_first_frame_ms", n, "home_first_frame_ms", small), 0, 'f', 2);
            out << QStringLiteral("Login -> first frame drawn with a card, %1 / %2 tiles: %3\n")
                       .arg(n)
                       .arg(small)
                       .arg(ratio("home_card_frame_ms", n, "home_card_frame_ms", small), 0, 'f', 2);
            out << QStringLiteral("RSS at Home, %1 / %2 tiles: %3 (goal at 100,000: <= 2)\n")
                       .arg(n)
                       .arg(small)
                       .arg(ratio("rss_home_kb", n, "rss_home_kb", small), 0, 'f', 2);
            out << QStringLiteral("Renumbering %1 / raw transaction: %2\n")
                       .arg(n)
                       .arg(ratio("store_order_ms", n, "raw_transaction_ms", n), 0, 'f', 2);
        }
        if (figures.count(100000))
            out << QStringLiteral(
                       "At 100,000 tiles: login -> first card %1 ms (goal <= 600), heart -> redrawn "
                       "%2 ms (goal <= 250), drop -> stored %3 ms (goal <= 300)\n")
                       .arg(figures[100000]["home_first_frame_ms"], 0, 'f', 0)
                       .arg(figures[100000]["heart_redrawn_ms"], 0, 'f', 0)
                       .arg(figures[100000]["drop_persisted_ms"], 0, 'f', 0);
        out << "\n";
    }
    return 0;
}
