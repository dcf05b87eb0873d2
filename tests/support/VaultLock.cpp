/*
 * Keeps an exclusive transaction open on a second connection to the vault until release() or
 * destruction; a second hold() changes nothing.
 */
#include "VaultLock.h"

#include "RawDb.h"
#include "models/vault/DB.h"
#include "models/vault/DbConnection.h"

#include <QDir>
#include <QFileInfo>

VaultLock::VaultLock(QObject* parent) : QObject(parent) {}

VaultLock::~VaultLock() {
    release();
}

void VaultLock::hold(int busyTimeoutMs) {
    if (m_holder)
        return;
    DB::shutdown();
    DbConnection::setBusyTimeout(busyTimeoutMs);
    // After a fresh start the databases folder is gone, and SQLite creates a file but no folder.
    QDir().mkpath(QFileInfo(DB::databasePath()).absolutePath());
    m_holder = std::make_unique<RawDb>(DB::databasePath());
    m_holder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
}

void VaultLock::release() {
    if (!m_holder)
        return;
    m_holder->exec(QStringLiteral("COMMIT"));
    m_holder.reset();
    DbConnection::setBusyTimeout(DbConnection::defaultBusyTimeoutMs);
}
