#pragma once

#include "models/vault/DbStatement.h"
#include "models/vault/SqliteHandle.h"

#include <QString>

#include <unordered_map>

struct sqlite3_stmt;

// The one connection to the vault file, used only on the database worker thread. Opening applies
// the file's rules (directory and file modes, creation of the tables, version stamp); prepared
// statements are kept for reuse until the connection closes.
class DbConnection {
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // How long a statement waits for another program's lock before it fails with "database is
    // locked" (tests shorten it).
    static constexpr int defaultBusyTimeoutMs = SqliteHandle::defaultBusyTimeoutMs;
    static void setBusyTimeout(int ms) { SqliteHandle::setBusyTimeout(ms); }
    static int busyTimeout() { return SqliteHandle::busyTimeout(); }

    // Opens the file at `path` unless it is already the open one; answers the path. A failed open
    // leaves the connection closed, so the next call tries again. Throws DbError.
    QString open(const QString& path);
    void close();
    // Closes the connection, giving back the memory of its page cache and statements (freed
    // memory is zeroed), as after a lock: no page of the vault stays in memory until it is read
    // again by the next job, which opens it again.
    void releaseMemory();
    bool isOpen() const { return m_handle.isOpen(); }
    QString path() const { return m_path; }

    // A use of the cached prepared statement for `sql` (a fixed text of DbSql).
    DbStatement statement(const char* sql);
    // Runs a fixed statement without results.
    void exec(const char* sql);
    // Rolls back an open transaction, if any; never throws.
    void rollback();

private:
    void createFileIfMissing(const QString& path);
    void applyVersion();
    qint64 readVersion();
    [[noreturn]] void fail();

    SqliteHandle m_handle;
    QString m_path;
    std::unordered_map<const char*, sqlite3_stmt*> m_statements;
};
