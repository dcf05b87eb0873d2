// Writes while another program reads the vault for a moment: 900 tile creations through the data
// layer with a second process (vault_reader) holding 5 ms read transactions every 10 ms, without a
// busy timeout (as the program was) and with the program's timeout; then how long a write waits
// before it fails when another program holds the lock beyond the timeout.
//
//   bench_busy [creations]
#include "../tests/support/Await.h"
#include "models/vault/DB.h"
#include "models/vault/DbConnection.h"
#include "models/vault/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#ifndef VAULT_READER
#define VAULT_READER "vault_reader" // built with the tests
#endif

namespace {

struct Run {
    int failed = 0;
    qint64 ms = 0;
    QString firstError;
};

Tile sampleTile(int i) {
    Tile tile;
    tile.category = QStringLiteral("WORK");
    tile.indexNumber = i + 1;
    tile.iconCode = 57898;
    tile.name = QStringLiteral("Account %1").arg(i);
    tile.username = QStringLiteral("someone@example.org");
    tile.password = QStringLiteral("correct horse battery staple");
    tile.notes = QStringLiteral("notes");
    return tile;
}

std::unique_ptr<QProcess> startReader() {
    auto reader = std::make_unique<QProcess>();
    reader->start(QStringLiteral(VAULT_READER), {DB::databasePath(), "5", "10", "600"});
    reader->waitForStarted();
    while (!reader->canReadLine() && reader->waitForReadyRead(5000)) {
    }
    reader->readLine();
    return reader;
}

// A fresh vault in a new folder, `creations` tile creations, with or without the reader.
Run creations(int timeoutMs, bool withReader, int count) {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    DB::shutdown();
    DbConnection::setBusyTimeout(timeoutMs);
    awaitTask(DB::initDb());
    std::unique_ptr<QProcess> reader;
    if (withReader)
        reader = startReader();
    Run run;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        try {
            awaitTask(DB::createTile(sampleTile(i)));
        } catch (const DbError& e) {
            if (run.failed++ == 0)
                run.firstError = QString::fromUtf8(e.what());
        }
    }
    run.ms = timer.elapsed();
    if (reader) {
        reader->kill();
        reader->waitForFinished();
    }
    DB::shutdown();
    return run;
}

// How long one creation waits before failing while another connection holds the exclusive lock.
qint64 lockedBeyondTimeout(int timeoutMs) {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    DB::shutdown();
    DbConnection::setBusyTimeout(timeoutMs);
    awaitTask(DB::initDb());
    sqlite3* holder = nullptr;
    sqlite3_open_v2(DB::databasePath().toUtf8().constData(), &holder, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    qint64 ms = -1;
    try {
        awaitTask(DB::createTile(sampleTile(0)));
    } catch (const DbError&) {
        ms = timer.elapsed();
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    DB::shutdown();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 900;
    const QString home = QDir::currentPath();
    std::printf("%d tile creations, reader: 5 ms read transactions every 10 ms (second process)\n", count);
    const struct {
        const char* label;
        int timeoutMs;
        bool reader;
    } cases[] = {{"no reader,   busy timeout 0 ms (before)", 0, false},
                 {"with reader, busy timeout 0 ms (before)", 0, true},
                 {"no reader,   busy timeout 5000 ms (after)", DbConnection::defaultBusyTimeoutMs, false},
                 {"with reader, busy timeout 5000 ms (after)", DbConnection::defaultBusyTimeoutMs, true}};
    for (const auto& c : cases) {
        const Run run = creations(c.timeoutMs, c.reader, count);
        std::printf("  %s: %d of %d failed, %lld ms (%.2f ms per creation)%s%s\n", c.label, run.failed, count,
                    static_cast<long long>(run.ms), double(run.ms) / count,
                    run.firstError.isEmpty() ? "" : ", first error: ", qPrintable(run.firstError));
    }
    std::printf("lock held beyond the timeout: a creation fails after %lld ms (timeout %d ms)\n",
                static_cast<long long>(lockedBeyondTimeout(DbConnection::defaultBusyTimeoutMs)),
                DbConnection::defaultBusyTimeoutMs);
    QDir::setCurrent(home);
    return 0;
}
