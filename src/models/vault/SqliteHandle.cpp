/*
 * Opens an SQLite file, sets up the connection and closes it again, remembering a failed open as a
 * message and code instead of throwing. With RemoveCreated, the constructor records which side
 * files are absent before the engine can make them, and close() deletes those that have appeared
 * since and hold nothing worth keeping. Moving a handle passes on both the connection and this
 * duty.
 */
#include "models/vault/SqliteHandle.h"

#include "models/vault/DbError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <utility>

namespace {

// Read once at each open, so a change affects only handles opened later. Atomic because it may be
// set on one thread while another opens a file.
std::atomic<int> s_busyTimeoutMs{SqliteHandle::defaultBusyTimeoutMs};

} // namespace

QStringList SqliteHandle::sideFilesOf(const QString& file) {
    QStringList files;
    for (const char* suffix : sideSuffixes)
        files << file + QLatin1String(suffix);
    return files;
}

void SqliteHandle::setBusyTimeout(int ms) {
    s_busyTimeoutMs = ms;
}

int SqliteHandle::busyTimeout() {
    return s_busyTimeoutMs;
}

SqliteHandle::SqliteHandle(const QString& path, int flags, Origin origin, SideFiles sideFiles) {
    // Must come before open(): if only "-wal" exists now, "-journal" and "-shm" are listed, and
    // the existing log is never touched.
    if (sideFiles == SideFiles::RemoveCreated) {
        for (const QString& side : sideFilesOf(path))
            if (!QFileInfo::exists(side))
                m_absentSideFiles << side;
    }
    open(path, flags, origin);
}

SqliteHandle::~SqliteHandle() {
    close();
}

SqliteHandle::SqliteHandle(SqliteHandle&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_error(std::move(other.m_error)),
      m_errorCode(std::exchange(other.m_errorCode, 0)),
      m_absentSideFiles(std::move(other.m_absentSideFiles)) {
    // A moved-from list has no promised content; left filled, the old handle's destructor could
    // delete side files the new one is using.
    other.m_absentSideFiles.clear();
}

SqliteHandle& SqliteHandle::operator=(SqliteHandle&& other) noexcept {
    if (this != &other) {
        // Closes this handle's own connection and removes its side files before both records are
        // overwritten.
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_error = std::move(other.m_error);
        m_errorCode = std::exchange(other.m_errorCode, 0);
        m_absentSideFiles = std::move(other.m_absentSideFiles);
        other.m_absentSideFiles.clear();
    }
    return *this;
}

void SqliteHandle::open(const QString& path, int flags, Origin origin) {
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(file.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        failed(rc);
        return;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Another program reading the file for a moment (a backup tool, an indexer, the sqlite3 shell)
    // delays a statement instead of failing it.
    sqlite3_busy_timeout(m_db, busyTimeout());
    // Lookaside can be resized only while none of it is in use, so this precedes the first
    // statement on the connection.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 0, 0);
    if (origin == Origin::Elsewhere &&
        sqlite3_exec(m_db, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
        failed(SQLITE_ERROR);
}

void SqliteHandle::failed(int rc) {
    // The message belongs to the connection, so it is copied before the close. Without a
    // connection, as when memory ran out, only `rc` is left to describe the failure.
    m_error = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    m_errorCode = m_db ? sqlite3_extended_errcode(m_db) : rc;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteHandle::fail() const {
    throw DbError(m_error, m_errorCode);
}

void SqliteHandle::close() {
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    // Runs after the connection is gone, when the engine has done its own clean-up, and also after
    // a failed open, where `m_db` is already null.
    removeCreatedSideFiles();
}

void SqliteHandle::removeCreatedSideFiles() {
    for (const QString& side : std::as_const(m_absentSideFiles)) {
        const QFileInfo info(side);
        if (!info.exists())
            continue;
        // The index of a WAL is remade from the log by the next reader; a journal or log with
        // content would be another writer's work.
        if (side.endsWith(QLatin1String("-shm")) || info.size() == 0)
            QFile::remove(side);
    }
    // With the list empty, a second close(), such as the destructor's, removes nothing.
    m_absentSideFiles.clear();
}
