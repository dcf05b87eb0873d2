#pragma once

// Helpers shared by the transfer and Settings tests: vault contents with awkward values, files
// made with the engine directly, and looks at the files and the worker's connection.

#include "Await.h"
#include "models/records/Tile.h"
#include "models/records/User.h"
#include "models/vault/DB.h"
#include "models/vault/DbSql.h"
#include "models/vault/DbWorker.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

namespace TransferTest {

// Values that a careless copy or conversion would damage: quotes, line breaks, emoji and other
// code points above U+FFFF, an empty text.
inline QList<Tile> awkwardTiles() {
    QList<Tile> tiles;
    const QStringList names{QStringLiteral("O'Brien \"bank\""), QStringLiteral("Mail 📬"),
                            QStringLiteral("𝄞 music; DROP TABLE tiles;--")};
    for (int i = 0; i < names.size(); ++i) {
        Tile tile;
        tile.category = i == 1 ? std::optional<QString>() : QStringLiteral("WORK 𐐷");
        tile.indexNumber = i;
        tile.iconCode = 58000 + i;
        tile.name = names[i];
        tile.username = QStringLiteral("user%1@example.org").arg(i);
        tile.password = QStringLiteral("p'w\"%1😀\\n").arg(i);
        tile.notes = i == 2 ? QString() : QStringLiteral("line one\nline two\r\n\ttabbed 🦊");
        tiles << tile;
    }
    return tiles;
}

inline void seedVault(const QString& ownerName, const QList<Tile>& tiles) {
    User owner;
    owner.username = ownerName;
    owner.password = QStringLiteral("master 🔑'");
    awaitTask(DB::createUser(owner));
    for (const Tile& tile : tiles)
        awaitTask(DB::createTile(tile));
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs `statements` on a new database file at `path`; answers false when one fails.
inline bool makeDatabase(const QString& path, const QStringList& statements) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    for (const QString& statement : statements)
        ok = ok && sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The statements of a vault of the given version with one owner.
inline QStringList vaultStatements(int version) {
    return {
        QString::fromUtf8(DbSql::createTiles), QString::fromUtf8(DbSql::createUsers),
        QStringLiteral("INSERT INTO users (username, password) VALUES ('Imported', 'pw')"),
        QStringLiteral("INSERT INTO tiles (category, indexNumber, iconCode, name, username, password, notes, "
                       "favorite, selected, editing) VALUES ('C', 0, 1, 'n', 'u', 'p', 'x', 1, 0, 0)"),
        QStringLiteral("PRAGMA user_version = %1").arg(version)};
}

// One text column of every row of `sql` on the file at `path`, read-only.
inline QStringList query(const QString& path, const char* sql) {
    QStringList result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                result << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Whether the worker holds the vault connection open right now (asked in order with the jobs).
inline QCoro::Task<bool> askConnectionOpen() {
    auto answer = DbWorker::postWithoutOpening<bool>([](DbConnection& c) { return c.isOpen(); });
    co_return co_await answer;
}

inline bool connectionOpen() {
    return awaitTask(askConnectionOpen());
}

// The file's permission bits (0600 expected for vault files).
inline int mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// What a vault file holds, as text: version, schema, owner rows and tile rows.
inline QStringList content(const QString& path) {
    return query(path, "PRAGMA user_version") + query(path, "SELECT sql FROM sqlite_master ORDER BY name") +
           query(path, "SELECT quote(id)||quote(username)||quote(password) FROM users ORDER BY id") +
           query(path, "SELECT quote(id)||quote(category)||quote(indexNumber)||quote(iconCode)||quote(name)||"
                       "quote(username)||quote(password)||quote(notes)||favorite||selected||editing "
                       "FROM tiles ORDER BY id");
}

// Every entry of a directory, hidden ones included.
inline QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace TransferTest
