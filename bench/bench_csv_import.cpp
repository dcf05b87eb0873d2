// CSV import benchmark: a 10,000-row KeePassXC export read, parsed, checked against the vault and
// appended in one transaction through DB (planCsvImport + appendTiles), beside inserting the same
// rows, already mapped and encoded, through raw sqlite3 in one transaction on the same file (the
// floor). While DB works, a timer on the UI thread measures how long that thread is ever kept from
// its events: the parsing and the inserts run on the database worker.
#include "../tests/support/Await.h"
#include "models/CsvImport.h"
#include "models/DB.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

QByteArray keepassxcExport(int rows) {
    QByteArray csv = "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\","
                     "\"Last Modified\",\"Created\"\n";
    for (int i = 0; i < rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        csv += "\"Root/Group " + QByteArray::number(i % 12) + "\",\"Account " + n + " mail\",\"user" + n +
               "@example.org\",\"pa\"\"ss," + QByteArray::number(i * 7919 % 100003) + "\",\"https://site" +
               n + ".example.com/login\",\"" + (i % 3 == 0 ? "first line\nsecond line" : "") +
               "\",\"\",\"0\",\"2024-05-01T10:00:00Z\",\"2024-05-01T10:00:00Z\"\n";
    }
    return csv;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Encoded {
    QByteArray category, name, username, password, notes;
};

void bindText(sqlite3_stmt* stmt, int i, const QByteArray& text) {
    sqlite3_bind_text(stmt, i, text.constData(), int(text.size()), SQLITE_STATIC);
}

void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The same rows in one transaction through the engine directly, with the vault connection's
// durability setting.
double rawInsert(const QString& path, const std::vector<Encoded>& rows) {
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    check(db, sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr));
    QElapsedTimer clock;
    clock.start();
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    sqlite3_stmt* stmt = nullptr;
    check(db,
          sqlite3_prepare_v2(db,
                             "INSERT INTO tiles (category, indexNumber, iconCode, name, username, password, "
                             "notes, favorite, selected, editing) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
                             -1, &stmt, nullptr));
    qint64 index = 1;
    for (const Encoded& row : rows) {
        bindText(stmt, 1, row.category);
        sqlite3_bind_int64(stmt, 2, index++);
        sqlite3_bind_int64(stmt, 3, 58513);
        bindText(stmt, 4, row.name);
        bindText(stmt, 5, row.username);
        bindText(stmt, 6, row.password);
        bindText(stmt, 7, row.notes);
        check(db, sqlite3_step(stmt));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    const double ms = clock.nsecsElapsed() / 1e6;
    sqlite3_close_v2(db);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int runs = 7;

    const QString csvPath = QDir(dir.path()).filePath(QStringLiteral("keepassxc.csv"));
    const QByteArray csv = keepassxcExport(rows);
    QFile out(csvPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(csv) != csv.size())
        return 1;
    out.close();
    const QString vault = awaitTask(DB::initDB());

    std::vector<double> parse, dbTotal, raw, uiPause;
    qsizetype added = 0;
    for (int run = 0; run < runs; ++run) {
        // Parsing alone (no file, no vault), for the breakdown.
        QElapsedTimer clock;
        clock.start();
        const CsvImportPlan alone = CsvImport::plan(csv, {});
        parse.push_back(clock.nsecsElapsed() / 1e6);

        // The whole import through DB, the UI thread's longest wait for its events measured beside it.
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        sinceTick.start();
        ticker.start();
        clock.restart();
        const CsvImportPlan plan = awaitTask(DB::planCsvImport(csvPath));
        awaitTask(DB::appendTiles(plan.tiles));
        dbTotal.push_back(clock.nsecsElapsed() / 1e6);
        ticker.stop();
        uiPause.push_back(longest);
        added = plan.tiles.size();
        awaitTask(DB::deleteAccounts());

        // The floor: the same rows, mapped and encoded beforehand, inserted directly.
        std::vector<Encoded> encoded;
        encoded.reserve(alone.tiles.size());
        for (const Tile& t : alone.tiles)
            encoded.push_back({t.category.value_or(QString()).toUtf8(), t.name.toUtf8(), t.username.toUtf8(),
                               t.password.toUtf8(), t.notes.toUtf8()});
        raw.push_back(rawInsert(vault, encoded));
        awaitTask(DB::deleteAccounts());
    }
    DB::shutdown();

    std::printf("CSV import of %d KeePassXC rows (%.1f MB), %d runs, SQLite %s; medians in ms\n", rows,
                csv.size() / 1e6, runs, sqlite3_libversion());
    std::printf("  tiles added per run:                        %lld\n", static_cast<long long>(added));
    std::printf("  parse + map + check (in memory, no vault):  %8.1f\n", median(parse));
    std::printf("  DB: read, parse, check, one transaction:    %8.1f\n", median(dbTotal));
    std::printf("  raw sqlite3: same rows, one transaction:    %8.1f\n", median(raw));
    std::printf("  ratio DB / raw:                             %8.2f\n", median(dbTotal) / median(raw));
    std::printf("  longest UI-thread pause during the import:  %8.1f  (worst run %.1f)\n", median(uiPause),
                *std::max_element(uiPause.begin(), uiPause.end()));
    return 0;
}
