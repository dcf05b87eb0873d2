// Data-layer benchmark: each DB operation beside the same statement(s) run through raw sqlite3 on
// the same file, in the same process and run (the floor). Prints medians and the ratio.
#include "../tests/support/Await.h"
#include "BenchStats.h"
#include "models/vault/DB.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// A second connection to the file DB works on. Failures to open, run, prepare or finalize become
// std::runtime_error, so a broken raw side ends the benchmark instead of giving a figure. It owns
// the handle, so it is passed by reference.
class Raw {
public:
    explicit Raw(const QString& path) {
        // Without SQLITE_OPEN_CREATE the file must already exist, so DB::initDb() has to finish
        // first.
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    ~Raw() { sqlite3_close_v2(m_db); }
    void exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    // The caller owns the statement and hands it to finish().
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return stmt;
    }
    void finish(sqlite3_stmt* stmt) {
        // sqlite3_finalize returns the error of a last step that failed and was not reset, so
        // callers that step once, or until no row comes, can leave the step's result unread and
        // still get an exception here.
        const int rc = sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    sqlite3* handle() { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

void bindText(sqlite3_stmt* stmt, int i, const QByteArray& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers pass "WORK", whose temporary
    // QByteArray is gone before the statement is stepped.
    sqlite3_bind_text(stmt, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Both sides write these same bytes, so the ratio compares equal payloads.
const QByteArray kName = QByteArrayLiteral("Example account");
const QByteArray kUser = QByteArrayLiteral("someone@example.org");
const QByteArray kPass = QByteArrayLiteral("correct horse battery staple");
const QByteArray kNotes = QByteArrayLiteral("Recovery codes are in the drawer; security question: 'blue'.");

Tile sampleTile(qint64 index) {
    Tile t;
    t.category = QStringLiteral("WORK");
    t.indexNumber = index;
    // 0xe88a is 59530, the iconCode that populate() writes as a literal.
    t.iconCode = 0xe88a;
    t.name = QString::fromUtf8(kName);
    t.username = QString::fromUtf8(kUser);
    t.password = QString::fromUtf8(kPass);
    t.notes = QString::fromUtf8(kNotes);
    return t;
}

// Fills the table in one transaction, so the rows share a single commit.
void populate(Raw& raw, int count) {
    raw.exec("BEGIN");
    sqlite3_stmt* stmt = raw.prepare("INSERT INTO tiles (category, indexNumber, iconCode, name, username, "
                                     "password, notes, favorite, selected, editing) VALUES "
                                     "('WORK', ?, 59530, ?, ?, ?, ?, 0, 0, 0)");
    for (int i = 0; i < count; ++i) {
        // Scatters indexNumber so that it differs from insertion order: 10 rows get 0, 9, 8 and so
        // on, 1000 rows get 0, 919, 838. 7919 shares no factor with 10, 1000 or 10000, so each
        // value from 0 to count - 1 occurs once. The int product would overflow from about 271,000
        // rows.
        sqlite3_bind_int64(stmt, 1, (i * 7919) % count);
        bindText(stmt, 2, kName);
        bindText(stmt, 3, kUser);
        bindText(stmt, 4, kPass);
        bindText(stmt, 5, kNotes);
        sqlite3_step(stmt);
        // A stepped statement must be reset before it takes new bindings.
        sqlite3_reset(stmt);
    }
    raw.finish(stmt);
    raw.exec("COMMIT");
}

// Reads every column of every row, as any caller of the statement must.
qint64 rawReadAll(Raw& raw, const char* sql) {
    sqlite3_stmt* stmt = raw.prepare(sql);
    qint64 sink = 0;
    // The loop ends on an error as well as on the last row; finish() tells the two apart.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) {
                sink += sqlite3_column_bytes(stmt, c);
                // Reading the first byte touches the text itself. An empty text still has its
                // terminating zero, which adds 0.
                sink += reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))[0];
            } else {
                sink += sqlite3_column_int64(stmt, c);
            }
        }
    }
    raw.finish(stmt);
    return sink;
}

// Both figures are in milliseconds.
struct Sample {
    double wall;
    double cpu;
};

// Wall time, and the CPU time of the whole process (both threads), which the load of other
// programs on the machine does not inflate.
Sample measure(const std::function<void()>& run) {
    QElapsedTimer timer;
    const double cpu0 = cpuMs();
    timer.start();
    run();
    // Braced initialisers are evaluated left to right, so the wall time is read before the closing
    // cpuMs() call can add to it.
    return {double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu0};
}

// Wall and CPU medians are taken separately and may come from different runs. The ratio divides
// the medians: 3 ms against 2 ms prints 1.50x, and a raw median of 0 prints 0.00x.
void report(int tiles, const char* op, const std::vector<Sample>& db, const std::vector<Sample>& raw) {
    std::vector<double> dw, dc, rw, rc;
    for (const Sample& s : db) {
        dw.push_back(s.wall);
        dc.push_back(s.cpu);
    }
    for (const Sample& s : raw) {
        rw.push_back(s.wall);
        rc.push_back(s.cpu);
    }
    const double w = median(dw), r = median(rw), c = median(dc), rcpu = median(rc);
    std::printf("%6d  %-15s %9.3f %9.3f %6.2fx   %9.3f %9.3f %6.2fx\n", tiles, op, w, r, r > 0 ? w / r : 0.0,
                c, rcpu, rcpu > 0 ? c / rcpu : 0.0);
}

using Start = std::function<QCoro::Task<void>()>;

// Drops the result so that operations with different return types all fit Start. The task is taken
// by value and lives in this coroutine's frame until it is done.
template <typename T> QCoro::Task<void> discard(QCoro::Task<T> task) {
    co_await task;
}

// Times one operation as application code sees it: from the call to the resumption after co_await,
// with the event loop running.
QCoro::Task<void> timed(Start start, Sample* out) {
    QElapsedTimer timer;
    const double cpu0 = cpuMs();
    timer.start();
    auto task = start();
    co_await task;
    *out = {double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu0};
}

Sample measureDb(const Start& start) {
    Sample sample{};
    // timed() writes through the pointer, so sample has to outlive the task; awaitTask() is waited
    // for before it is returned.
    awaitTask(timed(start, &sample));
    return sample;
}

// Runs the DB side and the raw side alternately so drift hits both alike.
QByteArray g_only; // optional: run only the operation of this name

void compare(int tiles, const char* op, int runs, const Start& viaDb, const std::function<void()>& viaRaw,
             const std::function<void()>& between = {}) {
    // The name must match exactly, e.g. "storeOrder". The table is still filled for a skipped
    // operation.
    if (!g_only.isEmpty() && g_only != op)
        return;
    std::vector<Sample> db, raw;
    for (int i = 0; i < runs; ++i) {
        db.push_back(measureDb(viaDb));
        // Clean-up runs untimed after each side, so the other side starts from the same table.
        if (between)
            between();
        raw.push_back(measure(viaRaw));
        if (between)
            between();
    }
    report(tiles, op, db, raw);
}

void benchmark(int tiles, int runs) {
    awaitTask(DB::deleteDatabase());
    const QString path = awaitTask(DB::initDb());
    // Opened after the old database is deleted and the new one set up. It closes when this
    // function returns, before the next size deletes the file.
    Raw raw(path);
    populate(raw, tiles);

    compare(
        tiles, "loadTiles", runs, [] { return discard(DB::loadTiles()); },
        [&] { rawReadAll(raw, "SELECT * FROM tiles ORDER BY indexNumber"); });

    compare(
        tiles, "getTilesLength", runs * 4, [] { return discard(DB::getTilesLength()); },
        [&] { rawReadAll(raw, "SELECT COUNT(*) FROM tiles"); });

    // Each insert is removed again outside the timing, so the table keeps its size.
    compare(
        tiles, "createTile", runs, [tiles] { return DB::createTile(sampleTile(tiles)); },
        [&] {
            // Preparing is part of the timed work here, and with no BEGIN the insert commits by
            // itself.
            sqlite3_stmt* stmt = raw.prepare(
                "INSERT INTO tiles (category, indexNumber, iconCode, name, username, password, notes, "
                "favorite, selected, editing) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)");
            bindText(stmt, 1, "WORK");
            sqlite3_bind_int64(stmt, 2, tiles);
            sqlite3_bind_int64(stmt, 3, 0xe88a);
            bindText(stmt, 4, kName);
            bindText(stmt, 5, kUser);
            bindText(stmt, 6, kPass);
            bindText(stmt, 7, kNotes);
            sqlite3_step(stmt);
            raw.finish(stmt);
        },
        [&] { raw.exec("DELETE FROM tiles WHERE id = (SELECT MAX(id) FROM tiles)"); });

    Tile target = sampleTile(1);
    // Picks a row in the middle, counting on ids that run from 1: 6 of 10, 501 of 1000.
    target.id = tiles / 2 + 1;
    compare(
        tiles, "updateTiles", runs, [&] { return DB::updateTiles(target); },
        [&] {
            sqlite3_stmt* stmt = raw.prepare(
                "UPDATE tiles SET category = ?, indexNumber = ?, iconCode = ?, name = ?, username = ?, "
                "password = ?, notes = ?, favorite = ?, selected = ?, editing = ? WHERE id = ?");
            bindText(stmt, 1, "WORK");
            sqlite3_bind_int64(stmt, 2, 1);
            sqlite3_bind_int64(stmt, 3, 0xe88a);
            bindText(stmt, 4, kName);
            bindText(stmt, 5, kUser);
            bindText(stmt, 6, kPass);
            bindText(stmt, 7, kNotes);
            sqlite3_bind_int64(stmt, 8, 0);
            sqlite3_bind_int64(stmt, 9, 0);
            sqlite3_bind_int64(stmt, 10, 0);
            sqlite3_bind_int64(stmt, 11, *target.id);
            sqlite3_step(stmt);
            raw.finish(stmt);
        });

    QList<qint64> ids;
    {
        // Read once, outside the timing, so both sides store the same list. Descending ids give a
        // reversed order: of ids 1 to 10, id 10 gets position 0 and id 1 gets 9.
        sqlite3_stmt* stmt = raw.prepare("SELECT id FROM tiles ORDER BY id DESC");
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ids.append(sqlite3_column_int64(stmt, 0));
        // Finalizing ends the read, so this connection holds no lock when DB writes.
        raw.finish(stmt);
    }
    compare(
        tiles, "storeOrder", runs, [&] { return DB::storeOrder(ids); },
        [&] {
            raw.exec("BEGIN");
            sqlite3_stmt* stmt = raw.prepare("UPDATE tiles SET indexNumber = ?, editing = 0 WHERE id = ?");
            for (qsizetype i = 0; i < ids.size(); ++i) {
                sqlite3_bind_int64(stmt, 1, i);
                sqlite3_bind_int64(stmt, 2, ids.at(i));
                sqlite3_step(stmt);
                sqlite3_reset(stmt);
            }
            raw.finish(stmt);
            raw.exec("COMMIT");
        });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Done before the first DB call, since benchmark() begins by deleting the database.
    QDir::setCurrent(dir.path());
    // bench_db [repeat factor] [operation]
    const int repeat = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    // The operation is the second argument, so a repeat factor has to precede it: bench_db 1
    // loadTiles.
    if (argc > 2)
        g_only = argv[2];
    std::printf(
        "SQLite %s; medians in ms (DB = through DB, raw = same statements via sqlite3 on the same file)\n",
        sqlite3_libversion());
    std::printf("%6s  %-15s %9s %9s %7s   %9s %9s %7s\n", "tiles", "operation", "DB wall", "raw wall",
                "ratio", "DB cpu", "raw cpu", "ratio");
    // Larger tables get fewer runs. With a repeat factor of 1 the counts are odd, so the median is
    // a measured run, except for getTilesLength, which takes four times as many.
    benchmark(10, 15 * repeat);
    benchmark(1000, 11 * repeat);
    benchmark(10000, 7 * repeat);
    // Must come before dir is destroyed at the end of main, which removes the folder.
    DB::shutdown();
    return 0;
}
