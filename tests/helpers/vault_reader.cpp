// A second program that reads the vault for a moment, again and again, as a backup tool, a file
// indexer or the sqlite3 shell would: each round holds a read transaction for <hold> ms, then
// pauses <pause> ms. Prints "reading" once the first read transaction holds its lock, and runs until
// it is killed or <seconds> have passed.
//
//   vault_reader <vault path> <hold ms> <pause ms> <seconds>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: vault_reader <vault> <hold ms> <pause ms> <seconds>\n");
        return 2;
    }
    const auto hold = std::chrono::milliseconds(std::atoi(argv[2]));
    const auto pause = std::chrono::milliseconds(std::atoi(argv[3]));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[4]));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "vault_reader: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    // The reader itself waits for the writer's short commits instead of giving up.
    sqlite3_busy_timeout(db, 5000);
    bool announced = false;
    while (std::chrono::steady_clock::now() < end) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // Reading the schema takes the shared lock, which a write's commit must wait for.
        if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK &&
            !announced) {
            std::printf("reading\n");
            std::fflush(stdout);
            announced = true;
        }
        std::this_thread::sleep_for(hold);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        std::this_thread::sleep_for(pause);
    }
    sqlite3_close(db);
    return 0;
}
