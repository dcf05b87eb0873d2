// CSV import benchmark: a 10,000-row KeePassXC export read, parsed, checked against the vault and
// appended in one transaction through DB (planCsvImport + appendTiles), beside inserting the same
// rows, already mapped and encoded, through raw sqlite3 in one transaction on the same file (the
// floor). While DB works, a timer on the UI thread measures how long that thread is ever kept from
// its events: the parsing and the inserts run on the database worker.
//
// Then the memory of reading large files, each in a child process of its own (`--memory KIND`):
// a 1,000,000-row file of short rows and a file of one 45 MB field, read through DB::planCsvImport;
// the peak resident memory it added beside the file's size.
#include "../tests/support/Await.h"
#include "BenchStats.h"
#include "models/csv/CsvImport.h"
#include "models/vault/DB.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// A generic export of short rows (name, user name, password), as a large browser export has them.
QByteArray shortRows(int rows) {
    QByteArray csv = "name,username,password\n";
    csv.reserve(qsizetype(rows) * 26);
    for (int i = 0; i < rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        csv.append("Site ").append(n).append(",u").append(n).append(",p");
        csv.append(QByteArray::number(qint64(i) * 7919 % 1000003)).append('\n');
    }
    return csv;
}

// One record whose notes are a single quoted field of `bytes` bytes.
QByteArray oneLargeField(qsizetype bytes) {
    QByteArray csv = "name,username,password,notes\nBig,user,pass,\"";
    csv += QByteArray(bytes, 'n');
    csv += "\"\n";
    return csv;
}

// In a child process: reads the file through DB and prints the figures.
int measureMemory(const QByteArray& kind) {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("big.csv"));
    qsizetype fileBytes = 0;
    {
        const QByteArray csv = kind == "field" ? oneLargeField(45LL * 1000 * 1000) : shortRows(1000000);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(csv) != csv.size())
            return 1;
        fileBytes = csv.size();
    }
    awaitTask(DB::initDb());
    // The file's text is out of this process's memory now (written and freed); what is resident
    // from here on is the program and the vault.
    const qint64 before = statusKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    const CsvImportPlan plan = awaitTask(DB::planCsvImport(path)).plan;
    const double ms = clock.nsecsElapsed() / 1e6;
    const qint64 peak = statusKb("VmHWM:");
    std::printf("%lld %lld %lld %lld %.1f\n", static_cast<long long>(fileBytes),
                static_cast<long long>(before), static_cast<long long>(peak),
                static_cast<long long>(plan.tiles.size()), ms);
    DB::shutdown();
    return 0;
}

// CPU time of this process (every thread) in ms: unlike the wall clock, it leaves out the waits for
// the disk's flushes, which other programs on a busy machine make long and uneven.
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
    if (argc == 3 && qstrcmp(argv[1], "--memory") == 0)
        return measureMemory(argv[2]);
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
    const QString vault = awaitTask(DB::initDb());

    std::vector<double> parse, dbTotal, raw, uiPause, dbCpu, rawCpu;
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
        double cpu = cpuMs();
        const CsvImportPlan plan = awaitTask(DB::planCsvImport(csvPath)).plan;
        awaitTask(DB::appendTiles(plan.tiles));
        dbTotal.push_back(clock.nsecsElapsed() / 1e6);
        dbCpu.push_back(cpuMs() - cpu);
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
        cpu = cpuMs();
        raw.push_back(rawInsert(vault, encoded));
        rawCpu.push_back(cpuMs() - cpu);
        awaitTask(DB::deleteAccounts());
    }
    DB::shutdown();

    std::printf("CSV import of %d KeePassXC rows (%.1f MB), %d runs, SQLite %s; medians in ms\n", rows,
                csv.size() / 1e6, runs, sqlite3_libversion());
    std::printf("  tiles added per run:                        %lld\n", static_cast<long long>(added));
    std::printf("  parse + map + check (in memory, no vault):  %8.1f\n", median(parse));
    std::printf("  DB: read, parse, check, one transaction:    %8.1f\n", median(dbTotal));
    std::printf("  raw sqlite3: same rows, one transaction:    %8.1f\n", median(raw));
    std::printf("  ratio DB / raw:                             %8.2f  (goal <= 2)\n",
                median(dbTotal) / median(raw));
    std::printf("  CPU: DB %.1f, raw %.1f, ratio %.2f (the disk's flushes left out)\n", median(dbCpu),
                median(rawCpu), median(dbCpu) / median(rawCpu));
    std::printf("  longest UI-thread pause during the import:  %8.1f  (worst run %.1f)\n", median(uiPause),
                *std::max_element(uiPause.begin(), uiPause.end()));
    std::printf("  DB total, all runs (ms):                   ");
    for (double v : dbTotal)
        std::printf(" %.1f", v);
    std::printf("\n  raw, all runs (ms):                        ");
    for (double v : raw)
        std::printf(" %.1f", v);
    std::printf("\n");

    // Memory while large files are read (planCsvImport: read, parse, check), each in a fresh process.
    std::printf(
        "\nReading large files (DB::planCsvImport), peak resident memory (goal: added <= 4x the file)\n");
    for (const char* kind : {"rows", "field"}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory"), QString::fromLatin1(kind)});
        child.waitForFinished(600000);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 5) {
            std::printf("  %s: failed\n", kind);
            continue;
        }
        const double fileMb = f[0].toDouble() / 1e6;
        const double beforeMb = f[1].toDouble() / 1024.0;
        const double peakMb = f[2].toDouble() / 1024.0;
        std::printf("  %-34s file %6.1f MB, %lld tiles, %.0f ms; resident before %5.1f MB, peak %6.1f MB: "
                    "added %6.1f MB = %.2fx the file (peak %.2fx)\n",
                    qstrcmp(kind, "rows") == 0 ? "1,000,000 short rows" : "one 45 MB field", fileMb,
                    f[3].toLongLong(), f[4].toDouble(), beforeMb, peakMb, peakMb - beforeMb,
                    (peakMb - beforeMb) * 1.048576 / fileMb, peakMb * 1.048576 / fileMb);
    }
    return 0;
}
