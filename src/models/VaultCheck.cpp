/*
 * Checks a file in two stages, first its leading bytes and then its contents through a read-only
 * SQLite connection. verify() runs both and cleans up the sidecar files its own connection caused;
 * checkOpen() holds the rules on integrity, schema and version. Every refusal is an ImportError
 * whose reason tells which rule failed, and returning normally means that the file passed.
 */
#include "VaultCheck.h"

#include "DbConnection.h"
#include "ImportError.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

namespace {
// The names have to match the columns that the tile readers look for; extra columns in the file
// are accepted.
const QStringList& tileColumns() {
    static const QStringList columns{"id",       "category", "indexNumber", "iconCode", "name",   "username",
                                     "password", "notes",    "favorite",    "selected", "editing"};
    return columns;
}

const QStringList& userColumns() {
    static const QStringList columns{"id", "username", "password"};
    return columns;
}

// SQLite usually hands out a connection even when opening fails, and it must be closed then too;
// closing a null one does nothing.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Every row of a query as texts, one list per row. Any engine error refuses the file.
QList<QStringList> rows(sqlite3* db, const char* sql, const QString& parameter = QString()) {
    Statement s;
    if (sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) != SQLITE_OK)
        throw ImportError(std::string("unreadable: ") + sqlite3_errmsg(db));
    // Only a null QString means that there is no parameter; an empty one would still be bound.
    if (!parameter.isNull()) {
        const QByteArray utf8 = parameter.toUtf8();
        sqlite3_bind_text(s.stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    QList<QStringList> result;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(s.stmt); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, i)));
        result << row;
    }
    if (rc != SQLITE_DONE)
        throw ImportError(std::string("unreadable: ") + sqlite3_errmsg(db));
    return result;
}

// The comparison is case-sensitive, like the name lookup of the readers.
void requireColumns(sqlite3* db, const QString& table, const QStringList& required) {
    QSet<QString> present;
    for (const QStringList& row : rows(db, "SELECT name FROM pragma_table_info(?1)", table))
        present.insert(row.value(0));
    for (const QString& column : required)
        if (!present.contains(column))
            throw ImportError(
                QStringLiteral("table %1 lacks the column %2").arg(table, column).toStdString());
}

// The order matters: the schema is made untrusted before any query runs over the file, and its
// integrity is established before its tables are judged.
void checkOpen(sqlite3* db) {
    char* error = nullptr;
    if (sqlite3_exec(db, "PRAGMA trusted_schema=OFF", nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "trusted_schema refused";
        sqlite3_free(error);
        throw ImportError("unreadable: " + message);
    }
    // quick_check answers with the single row "ok" when it finds nothing, otherwise with rows that
    // describe problems.
    const QList<QStringList> integrity = rows(db, "PRAGMA quick_check");
    if (integrity.size() != 1 || integrity.first().value(0) != QLatin1String("ok"))
        throw ImportError("damaged (quick_check failed)");

    QSet<QString> tables;
    for (const QStringList& object : rows(db, "SELECT type, name, sql FROM sqlite_master")) {
        const QString& type = object.at(0);
        if (type == QLatin1String("trigger") || type == QLatin1String("view"))
            throw ImportError("holds a trigger or a view");
        if (type == QLatin1String("table")) {
            if (object.at(2).trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
                throw ImportError("holds a virtual table");
            // SQLite's own tables, such as sqlite_sequence, are not counted, so a database holding
            // only those still passes as empty.
            if (!object.at(1).startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                tables.insert(object.at(1));
        }
    }
    const qint64 version = rows(db, "PRAGMA user_version").value(0).value(0).toLongLong();
    const bool hasTiles = tables.contains(QStringLiteral("tiles"));
    const bool hasUsers = tables.contains(QStringLiteral("users"));
    // With no tables, version 0 passes and version 3 is refused; with only a foreign table,
    // version 0 is refused as well.
    if (!hasTiles && !hasUsers) {
        if (tables.isEmpty() && version == 0)
            return; // An empty database: the next open creates both tables.
        throw ImportError("another schema (no vault tables)");
    }
    if (!hasTiles || !hasUsers)
        throw ImportError("another schema (one vault table missing)");
    requireColumns(db, QStringLiteral("tiles"), tileColumns());
    requireColumns(db, QStringLiteral("users"), userColumns());
    if (version == 0)
        throw ImportError("vault tables under user version 0 (the next open would fail)");
}
} // namespace

// The isFile() test comes first, so a folder or a missing path is refused without an attempt to
// open it.
void VaultCheck::checkHeader(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw ImportError("cannot be read: " + file.errorString().toStdString());
    // The length is given because the signature ends with a NUL byte, which a plain C string would
    // drop.
    static const QByteArray magic("SQLite format 3\0", 16);
    // 100 bytes is the size of the SQLite header, so a shorter file cannot be a database with
    // contents.
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(magic))
        throw ImportError("not an SQLite database");
}

void VaultCheck::verify(const QString& path) {
    checkHeader(path);
    // Opening a database in WAL mode read-only creates its -wal and -shm files; remove ours.
    const QStringList sidecars{path + QStringLiteral("-wal"), path + QStringLiteral("-shm"),
                               path + QStringLiteral("-journal")};
    // Must be filled before the database is opened. Sidecars that were already there belong to the
    // file and are left alone.
    QStringList created;
    for (const QString& sidecar : sidecars)
        if (!QFile::exists(sidecar))
            created << sidecar;
    // The connection lives inside this block, so it is closed before the sidecars are removed on
    // both ways out; removing them earlier would pull them from under an open database.
    try {
        Connection c;
        if (sqlite3_open_v2(path.toUtf8().constData(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw ImportError(std::string("cannot be opened: ") +
                              (c.db ? sqlite3_errmsg(c.db) : "out of memory"));
        // Waits for a while when another connection holds a lock, instead of refusing the file at
        // once.
        sqlite3_busy_timeout(c.db, DbConnection::busyTimeout());
        checkOpen(c.db);
    } catch (...) {
        for (const QString& sidecar : created)
            QFile::remove(sidecar);
        throw;
    }
    for (const QString& sidecar : created)
        QFile::remove(sidecar);
}
