#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <string>

struct sqlite3;

// A raw connection to an SQLite file, closed when it goes. Every handle reports the engine's full
// (extended) result codes, waits up to busyTimeout() for another program's lock, and has no
// lookaside slots: the engine reuses them without freeing, so a value copied into one (a password
// read or written) would stay in memory until the slot happens to be reused. A file from elsewhere
// runs no function of its schema while it is open (trusted_schema=OFF). A handle that only reads a
// file can take away the side files that its open made beside it.
class SqliteHandle {
public:
    // Whether the schema's functions may run: not for a file that comes from elsewhere.
    enum class Origin { Own, Elsewhere };
    // What becomes of side files that were not there at the open, once the handle is closed.
    enum class SideFiles { Keep, RemoveCreated };

    // The engine's files beside a database file: the rollback journal and, in WAL mode, the log
    // and its index.
    static constexpr std::array<const char*, 3> sideSuffixes{"-journal", "-wal", "-shm"};
    // The paths of the side files of `file` (whether they exist or not).
    static QStringList sideFilesOf(const QString& file);

    // How long a statement waits for another program's lock before it fails with "database is
    // locked" (tests shorten it).
    static constexpr int defaultBusyTimeoutMs = 5000;
    static void setBusyTimeout(int ms);
    static int busyTimeout();

    SqliteHandle() = default;
    // Opens `path` with the engine's open `flags`. A failed open leaves the handle closed with the
    // engine's words and code (error(), errorCode()); it never throws.
    SqliteHandle(const QString& path, int flags, Origin origin = Origin::Own,
                 SideFiles sideFiles = SideFiles::Keep);
    ~SqliteHandle();
    SqliteHandle(SqliteHandle&& other) noexcept;
    SqliteHandle& operator=(SqliteHandle&& other) noexcept;
    SqliteHandle(const SqliteHandle&) = delete;
    SqliteHandle& operator=(const SqliteHandle&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    sqlite3* get() const { return m_db; }
    // The engine's words and extended code for a failed open; empty and 0 after a good one.
    const std::string& error() const { return m_error; }
    int errorCode() const { return m_errorCode; }
    // Throws DbError with the failed open's words and code.
    [[noreturn]] void fail() const;

    // Closes the connection (statements are finalized first by their owner). With
    // SideFiles::RemoveCreated, a side file that was not there at the open is then removed; a
    // journal or log that holds anything is another writer's and stays.
    void close();

private:
    void open(const QString& path, int flags, Origin origin);
    void failed(int rc);
    void removeCreatedSideFiles();

    sqlite3* m_db = nullptr;
    std::string m_error;
    int m_errorCode = 0;
    // The side files that did not exist when the handle was opened (RemoveCreated only).
    QStringList m_absentSideFiles;
};
