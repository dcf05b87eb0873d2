#include "models/vault/DbConnection.h"

#include "models/transfer/VaultFile.h"
#include "models/vault/DbError.h"
#include "models/vault/DbSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <utility>

#include <sqlite3.h>

DbConnection::~DbConnection() {
    close();
}

QString DbConnection::open(const QString& path) {
    if (m_handle.isOpen() && m_path == path)
        return m_path;
    close();

    const QString folder = QFileInfo(path).path();
    VaultFile::makeDirectory(folder);
    // A folder or file made looser elsewhere (copied in, unpacked) is made private again.
    VaultFile::tighten(folder);
    createFileIfMissing(path);
    VaultFile::tighten(path);

    // Only the worker thread touches this connection: the engine's per-call locking is not needed.
    SqliteHandle handle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (!handle.isOpen())
        handle.fail();
    m_handle = std::move(handle);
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
    m_handle.close();
    m_path.clear();
}

DbStatement DbConnection::statement(const char* sql) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(m_handle.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK)
            fail();
        it = m_statements.emplace(sql, stmt).first;
    }
    return DbStatement(m_handle.get(), it->second);
}

void DbConnection::exec(const char* sql) {
    if (sqlite3_exec(m_handle.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

void DbConnection::fail() {
    throw DbError(sqlite3_errmsg(m_handle.get()), sqlite3_extended_errcode(m_handle.get()));
}

void DbConnection::rollback() {
    if (m_handle.isOpen() && !sqlite3_get_autocommit(m_handle.get()))
        sqlite3_exec(m_handle.get(), DbSql::rollback, nullptr, nullptr, nullptr);
}

void DbConnection::releaseMemory() {
    // Closing gives back all of it, the page cache's first bulk allocation included (which
    // sqlite3_db_release_memory keeps); the next job opens the vault again.
    close();
    sqlite3_release_memory(std::numeric_limits<int>::max());
}
