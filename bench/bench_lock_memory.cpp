// Copies of the master password and of the tile passwords in this process's memory, found the way
// someone reading /proc/PID/mem finds them (UTF-8 and UTF-16): the real shell and screens register an
// owner with a random marker password, 43 tiles of marker passwords are stored, the owner logs in,
// Home shows the cards, then the vault is locked and, LOCK_WAIT seconds later (25), the memory is
// scanned again. bench_lock_memory zeroes freed memory as the app does; bench_lock_memory_plain is
// the same program without that allocator, and with BENCH_SQLITE_WIPE=1 it zeroes only what SQLite
// frees (SQLITE_CONFIG_MALLOC), to compare the two ways.

#include "../tests/support/Await.h"
#include "MemoryScan.h"
#include "app/lock/LockState.h"
#include "app/progress/ProgressLog.h"
#include "app/shell/AppShell.h"
#include "app/theme/Fonts.h"
#include "models/records/Tile.h"
#include "models/vault/DB.h"
#include "screens/register/RegisterState.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <malloc.h>
#include <sqlite3.h>

// Drives the real interface through registration, login, Home and lock, finding items by object
// name and running the event loop until each page appears. The marker passwords exist as plain
// text in main only within an inner block; what outlives it is their scrambled list, which
// report() hands to the memory scan once on Home and once after the lock. That list has a fixed
// order, the master password first and the tiles after it. A stage that does not arrive in time
// ends the program with its own exit code, 1 to 5.
Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {

// Sixteen random characters follow the prefix, so a chance match elsewhere in memory is
// practically ruled out. All are ASCII: "Mst" plus 16 takes 19 bytes in UTF-8 and 38 in UTF-16.
QString marker(const char* prefix) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString text = QString::fromLatin1(prefix);
    for (int i = 0; i < 16; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]);
    return text;
}

// Depth-first search through the visual children; the root itself is not tested and must not be
// null. The first match wins, and null means no such item.
QQuickItem* find(QQuickItem* root, const QString& name) {
    const auto children = root->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = find(child, name))
            return found;
    }
    return nullptr;
}

// Null when the stack is not there yet or has no current item, which showing() treats as "not this
// page".
QQuickItem* topScreen(QQuickWindow* window) {
    auto* stack = window->findChild<QQuickItem*>(QStringLiteral("screenStack"));
    return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
}

// The condition is tested before the time limit, so it is checked at least once and returns at
// once if already true. Events are handled on this thread between checks, which is what lets the
// screens move on.
bool waitUntil(const std::function<bool()>& done, int ms = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool showing(QQuickWindow* window, const char* page) {
    QQuickItem* top = topScreen(window);
    return top && top->objectName() == QLatin1String(page);
}

void report(const char* when, const QList<QByteArray>& scrambled) {
    const QList<MemoryScan::Count> counts = MemoryScan::count(scrambled);
    int tileUtf8 = 0, tileUtf16 = 0, tilesWithCopies = 0;
    // Index 0 is the master password, so tiles start at 1. A tile found twice in UTF-8 and once in
    // UTF-16 adds 2 and 1 to the copies but only 1 to the tiles with a copy.
    for (qsizetype i = 1; i < counts.size(); ++i) {
        tileUtf8 += counts[i].utf8;
        tileUtf16 += counts[i].utf16;
        tilesWithCopies += counts[i].total() > 0 ? 1 : 0;
    }
    std::printf("%-22s master password: UTF-8 %d, UTF-16 %d; tile passwords: UTF-8 %d, UTF-16 %d, "
                "tiles with a copy %d of %lld\n",
                when, counts.value(0).utf8, counts.value(0).utf16, tileUtf8, tileUtf16, tilesWithCopies,
                qlonglong(counts.size() - 1));
    std::fflush(stdout);
}

// SQLite's memory through malloc, each block zeroed before it is freed.
void* sqliteMalloc(int size) {
    return std::malloc(std::size_t(size));
}
void sqliteFree(void* pointer) {
    // The whole usable size is cleared, not just the size asked for, because sqliteSize() reports
    // that larger size to SQLite. explicit_bzero is not optimised away, as a memset right before
    // free could be.
    if (pointer)
        explicit_bzero(pointer, malloc_usable_size(pointer));
    std::free(pointer);
}
void* sqliteRealloc(void* pointer, int size) {
    // std::realloc could move the block and free the old one unzeroed, so the move is done by
    // hand. Only the smaller size is copied: 40 bytes held and 100 asked copies 40, with 24 asked
    // it copies 24.
    const std::size_t held = pointer ? malloc_usable_size(pointer) : 0;
    void* moved = std::malloc(std::size_t(size));
    // On failure the old block stays untouched and still belongs to the caller, as SQLite expects
    // of a realloc.
    if (!moved)
        return nullptr;
    if (pointer)
        std::memcpy(moved, pointer, std::min(held, std::size_t(size)));
    sqliteFree(pointer);
    return moved;
}
int sqliteSize(void* pointer) {
    return int(malloc_usable_size(pointer));
}
int sqliteRoundup(int size) {
    return size;
}
int sqliteInit(void*) {
    return SQLITE_OK;
}
void sqliteShutdown(void*) {}

} // namespace

int main(int argc, char** argv) {
    // SQLite accepts this setting only before it is initialised, so it comes ahead of anything
    // that opens the vault. The functions must stand in the field order of sqlite3_mem_methods.
    if (qEnvironmentVariableIntValue("BENCH_SQLITE_WIPE") == 1) {
        static const sqlite3_mem_methods wiping{sqliteMalloc,  sqliteFree, sqliteRealloc,  sqliteSize,
                                                sqliteRoundup, sqliteInit, sqliteShutdown, nullptr};
        sqlite3_config(SQLITE_CONFIG_MALLOC, &wiping);
    }
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    QGuiApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("TesselyBench"));
    app.setApplicationName(QStringLiteral("TesselyBench"));
    AppShell::prepare(app);
    Fonts::load();
    ProgressLog::setSink([](const QString&) {});
    // Testing for presence lets LOCK_WAIT=0 mean no wait instead of falling back to 25.
    const int waitS = qEnvironmentVariableIsSet("LOCK_WAIT") ? qEnvironmentVariableIntValue("LOCK_WAIT") : 25;
    const int tileCount = 43;

    QQmlApplicationEngine engine;
    if (!AppShell::start(engine))
        return 1;
    QQuickWindow* window = AppShell::window(engine);
    window->resize(600, 800);
    if (!waitUntil([&] { return showing(window, "registerPage"); }))
        return 2;
    QList<QByteArray> scrambled;
    {
        // The block ends the life of this string before the first scan, so main's own copy is not
        // held while counting.
        const QString password = marker("Mst");
        scrambled << MemoryScan::scramble(password);
        auto* registerState = topScreen(window)->property("registerState").value<RegisterState*>();
        find(topScreen(window), QStringLiteral("nameField"))->setProperty("text", QStringLiteral("Ann"));
        find(topScreen(window), QStringLiteral("passwordField"))->setProperty("text", password);
        find(topScreen(window), QStringLiteral("confirmField"))->setProperty("text", password);
        registerState->submit();
        if (!waitUntil([&] { return showing(window, "loginPage"); }))
            return 3;
        // Stored while the login page is showing, so the tiles are in the vault before Home opens.
        for (int i = 0; i < tileCount; ++i) {
            Tile tile;
            tile.category = QStringLiteral("CAT");
            tile.indexNumber = i + 1;
            tile.iconCode = 58513;
            tile.name = QStringLiteral("Tile %1").arg(i + 1);
            tile.username = QStringLiteral("user%1@example.org").arg(i + 1);
            tile.password = marker("Tpw");
            tile.notes = QStringLiteral("notes %1").arg(i + 1);
            scrambled << MemoryScan::scramble(tile.password);
            awaitTask(DB::createTile(tile));
        }
        // Setting the text is the last step before waiting for Home; no submit call follows,
        // unlike registration.
        find(topScreen(window), QStringLiteral("passwordField"))->setProperty("text", password);
    }
    if (!waitUntil([&] {
            return showing(window, "homePage") && find(window->contentItem(), QStringLiteral("titleID_2"));
        }))
        return 4;
    // A condition that is never true turns waitUntil() into a pause of 2 s during which the app
    // keeps running.
    waitUntil([] { return false; }, 2000);
    report("on Home:", scrambled);
    LockState::instance()->lock();
    // find() searches the whole window, so the login page counts wherever it sits, while showing()
    // would accept it only as the stack's current item.
    if (!waitUntil([&] {
            return LockState::instance()->isLocked() &&
                   find(window->contentItem(), QStringLiteral("loginPage"));
        }))
        return 5;
    // Events keep running through the wait, so the app's timers and queued clean-up can act; a
    // plain sleep would hold them back.
    waitUntil([] { return false; }, waitS * 1000);
    report(qPrintable(QStringLiteral("%1 s after the lock:").arg(waitS)), scrambled);
    return 0;
}
