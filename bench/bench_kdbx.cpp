// KeePass benchmark: 10,000 tiles exported as KDBX 4 through DB (the real export: Argon2d 64 MiB,
// parallelism 2, passes tuned to about a second) and imported back (planKdbxImport + appendTiles),
// beside the key derivation alone and the same work with a cheap key (1 MiB, 2 passes), which is
// the file work without the derivation. A timer on the UI thread measures its longest pause.
#include "../tests/support/Await.h"
#include "BenchStats.h"
#include "models/kdbx/KdbxCrypto.h"
#include "models/kdbx/KdbxKey.h"
#include "models/kdbx/KdbxReader.h"
#include "models/kdbx/KdbxWriter.h"
#include "models/vault/DB.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Fills a fresh vault with generated tiles, then times the same round of steps in each run and
// prints medians. The steps lean on each other: both exports need the full vault and write the
// files read later, the real-key plan needs the tiles still in place, and the cheap import comes
// after the vault is emptied and fills it again. Work that goes through DB runs inside timed(),
// which also gives the UI thread's pauses, while the bare derivation and the bare reader block
// this thread and are timed by the shared clock alone.
QList<Tile> tiles(int count) {
    QList<Tile> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        Tile t;
        t.category = QStringLiteral("GROUP %1").arg(i % 12);
        t.indexNumber = i;
        t.name = QStringLiteral("Account %1 mail").arg(i);
        t.username = QStringLiteral("user%1@example.org").arg(i);
        // 100003 is prime, so passwords stay distinct for the first 100,003 tiles: i = 13 gives 13
        // * 7919 = 102947, less 100003, hence 2944 behind the quote and comma.
        t.password = QStringLiteral("pa\"ss,%1").arg(i * 7919 % 100003);
        // Notes vary in length: tile 1 has the URL line alone, tile 3 gets two lines before it,
        // tile 5 one after it, and tiles 0 and 15 get both.
        t.notes = (i % 3 == 0 ? QStringLiteral("first line\nsecond line\n") : QString()) +
                  QStringLiteral("URL: https://site%1.example.com/login").arg(i) +
                  (i % 5 == 0 ? QStringLiteral("\nTOTP: JBSWY3DPEHPK3PXP") : QString());
        out << t;
    }
    return out;
}

// Runs `work` with a 1 ms timer on this thread; answers (elapsed ms, longest gap between ticks ms).
template <typename Work> std::pair<double, double> timed(Work work) {
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    // A tick can only arrive while this thread's event loop runs, so a blocked thread shows up as
    // one late tick and a long gap. The lambda refers to locals declared before the ticker, which
    // therefore outlive it.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    sinceTick.start();
    ticker.start();
    QElapsedTimer clock;
    clock.start();
    work();
    const double ms = clock.nsecsElapsed() / 1e6;
    ticker.stop();
    return {ms, longest};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // Text that is no number reads as 0 and is raised to 1; the defaults apply only when the
    // argument is absent.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    awaitTask(DB::initDb());
    for (const Tile& t : tiles(count))
        awaitTask(DB::createTile(t));

    QElapsedTimer clock;
    clock.start();
    const quint64 passes = KdbxWriter::tunedIterations();
    const double tuning = clock.nsecsElapsed() / 1e6;

    KdbxWriteOptions cheap;
    // Memory is given in bytes: 1024 * 1024 is 1 MiB, against 64ull << 20 = 67,108,864 for the
    // real key.
    cheap.memory = 1024 * 1024;
    cheap.iterations = 2;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("out.kdbx"));
    const QString cheapPath = QDir(dir.path()).filePath(QStringLiteral("cheap.kdbx"));
    // The same password as in the exports below, so this key also opens the cheap file when the
    // reader is called directly.
    const KdbxKey key(QStringLiteral("bench"), std::nullopt);
    const QByteArray salt = KdbxCrypto::randomBytes(32);

    std::vector<double> kdf, exportReal, exportCheap, importReal, importCheap, readCheap, pauses;
    qsizetype size = 0;
    qsizetype planned = 0;
    for (int run = 0; run < runs; ++run) {
        clock.restart();
        // The derived key is dropped, as only the time counts. Running outside timed(), this
        // blocking call adds nothing to the pauses.
        KdbxCrypto::argon2(KdbxCrypto::Argon2Type::D, key.composite(), salt, 2, 64ull << 20, passes, 0x13);
        kdf.push_back(clock.nsecsElapsed() / 1e6);

        auto [ms, pause] = timed([&] { awaitTask(DB::exportKdbx(path, QStringLiteral("bench"))); });
        exportReal.push_back(ms);
        pauses.push_back(pause);
        std::tie(ms, pause) =
            timed([&] { awaitTask(DB::exportKdbx(cheapPath, QStringLiteral("bench"), cheap)); });
        exportCheap.push_back(ms);
        pauses.push_back(pause);
        QFile f(path);
        size = f.size();

        std::tie(ms, pause) = timed([&] {
            // Over the same tiles: every entry is read and found in the vault.
            const CsvImportPlan plan =
                awaitTask(DB::planKdbxImport(path, QStringLiteral("bench"), QString())).plan;
            // New tiles and those already in the vault are added up, so the printed number covers
            // the entries of either kind.
            planned = plan.tiles.size() + plan.inVault;
        });
        importReal.push_back(ms);
        pauses.push_back(pause);
        // Into an empty vault, the tiles added: the vault holds them all again for the next run.
        awaitTask(DB::deleteAccounts());
        std::tie(ms, pause) = timed([&] {
            const CsvImportPlan plan =
                awaitTask(DB::planKdbxImport(cheapPath, QStringLiteral("bench"), QString())).plan;
            awaitTask(DB::appendTiles(plan.tiles));
        });
        importCheap.push_back(ms);
        pauses.push_back(pause);

        // The file is loaded before the clock restarts, which keeps disk reading out of the
        // reader's figure; the cheap derivation stays in it.
        QFile c(cheapPath);
        c.open(QIODevice::ReadOnly);
        const QByteArray bytes = c.readAll();
        clock.restart();
        QList<KdbxEntry> entries;
        // A true result means failure here, so the branch is the error path.
        if (KdbxReader::read(bytes, key, entries)) {
            std::fprintf(stderr, "the reader refused the file it was given\n");
            return 2;
        }
        readCheap.push_back(clock.nsecsElapsed() / 1e6);
        // A short read would look like a fast one, so the run stops unless each exported tile came
        // back.
        if (entries.size() != count) {
            std::fprintf(stderr, "read %lld entries of %d\n", static_cast<long long>(entries.size()), count);
            return 2;
        }
    }
    DB::shutdown();

    std::printf("KeePass files of %d tiles (%.1f MB), %d runs; medians in ms\n", count, size / 1e6, runs);
    std::printf("  Argon2d passes tuned to ~1 s (64 MiB, 2 lanes):  %llu (tuning took %.0f)\n",
                static_cast<unsigned long long>(passes), tuning);
    std::printf("  key derivation alone:                            %8.1f\n", median(kdf));
    std::printf("  export through DB, real key:                     %8.1f\n", median(exportReal));
    std::printf("  export through DB, cheap key (file work):        %8.1f\n", median(exportCheap));
    std::printf("  import plan through DB, real key:                %8.1f  (%lld tiles)\n",
                median(importReal), static_cast<long long>(planned));
    std::printf("  import plan + append, cheap key (file work):     %8.1f\n", median(importCheap));
    std::printf("  reader alone, cheap key (decrypt, unzip, XML):   %8.1f\n", median(readCheap));
    // The worst value, not the median, since one long freeze is what a user notices. Each run adds
    // four values, so 5 runs give 20.
    std::printf("  longest UI-thread pause in any of them:          %8.1f\n", maximum(pauses));
    result("kdbx_kdf_ms", median(kdf));
    result("kdbx_export_ms", median(exportReal));
    result("kdbx_export_file_work_ms", median(exportCheap));
    result("kdbx_import_ms", median(importReal));
    result("kdbx_import_file_work_ms", median(importCheap));
    result("kdbx_ui_pause_ms", maximum(pauses));
    return 0;
}
