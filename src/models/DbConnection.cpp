#include "models/DbConnection.h"

#include "models/DbError.h"
#include "models/DbSql.h"
#include "models/VaultFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include <sqlite3.h>

#include <atomic>

namespace {

std::atomic<int> s_busyTimeoutMs{DbConnection::defaultBusyTimeoutMs};

} // namespace

void DbConnection::setBusyTimeout(int ms) {
    s_busyTimeoutMs = ms;
}

int DbConnection::busyTimeout() {
    return s_busyTimeoutMs;
}

DbConnection::~DbConnection() {
    close();
}

QString DbConnection::open(const QString& path) {
    if (m_db && m_path == path)
        return m_path;
    close();

    const QString folder = QFileInfo(path).path();
    VaultFile::makeDirectory(folder);
    // A folder or file made looser elsewhere (copied in, unpacked) is made private again.
    VaultFile::tighten(folder);
    createFileIfMissing(path);
    VaultFile::tighten(path);

    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    // Only the worker thread touches this connection: the engine's per-call locking is not needed.
    const int rc = sqlite3_open_v2(file.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw DbError(message, code);
    }
    sqlite3_extended_result_codes(db, 1);
    // Another program reading the file for a moment (a backup tool, an indexer, the sqlite3 shell)
    // delays a statement instead of failing it.
    sqlite3_busy_timeout(db, busyTimeout());
    // No lookaside slots: SQLite reuses them without freeing, so a value copied into one (a
    // password read or written) would stay in memory until the slot happens to be reused.
    sqlite3_db_config(db, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 0, 0);
    m_db = db;
    m_path = path;
    try {
        // With the rollback journal (the format the other editions read), EXTRA also flushes the
        // folder after the journal's deletion: an acknowledged write survives a power cut.
        exec(DbSql::synchronousExtra);
        applyVersion();
    } catch (...) {
        close();
        throw;
    }
    return m_path;
}

void DbConnection::createFileIfMissing(const QString& path) {
    if (QFileInfo::exists(path))
        return;
    // The engine would create the file with a wider mode; an empty file is a valid new database.
    VaultFile::createEmpty(path);
}

qint64 DbConnection::readVersion() {
    DbStatement read = statement(DbSql::readVersion);
    return read.step() ? read.integer(0) : 0;
}

// A new file (version 0) gets both tables; any other version except 2 is only re-stamped. Both in
// one transaction that holds the write lock from its start, with the version read again inside it:
// another program may have created the tables meanwhile.
void DbConnection::applyVersion() {
    if (readVersion() == DbSql::schemaVersion)
        return;
    exec(DbSql::beginImmediate);
    try {
        const qint64 version = readVersion();
        if (version == DbSql::schemaVersion) {
            exec(DbSql::commit);
            return;
        }
        if (version == 0) {
            exec(DbSql::createTiles);
            exec(DbSql::createUsers);
        }
        exec(DbSql::stampVersion);
        exec(DbSql::commit);
    } catch (...) {
        rollback();
        throw;
    }
}

void DbConnection::close() {
    for (auto& [sql, stmt] : m_statements)
        sqlite3_finalize(stmt);
    m_statements.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

DbStatement DbConnection::statement(const char* sql) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            fail();
        it = m_statements.emplace(sql, stmt).first;
    }
    return DbStatement(m_db, it->second);
}

void DbConnection::exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

void DbConnection::fail() {
    throw DbError(sqlite3_errmsg(m_db), sqlite3_extended_errcode(m_db));
}

void DbConnection::rollback() {
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, DbSql::rollback, nullptr, nullptr, nullptr);
}

void DbConnection::releaseMemory() {
    // Closing gives back all of it, the page cache's first bulk allocation included (which
    // sqlite3_db_release_memory keeps); the next job opens the vault again.
    close();
    sqlite3_release_memory(std::numeric_limits<int>::max());
}
