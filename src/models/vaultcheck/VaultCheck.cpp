#include "models/vaultcheck/VaultCheck.h"

#include "models/outcomes/Refusal.h"
#include "models/records/RecordError.h"
#include "models/records/RowMap.h"
#include "models/records/User.h"
#include "models/vault/DbSql.h"
#include "models/vault/SqliteHandle.h"
#include "models/vault/TileRowReader.h"
#include "models/vaultcheck/SchemaRows.h"
#include "models/vaultcheck/TableShape.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <memory>

#include <sqlite3.h>

namespace {

Refusal notVault(std::string finding) {
    return Refusal{Refusal::Reason::NotVault, 0, std::move(finding)};
}

// Every row of a fixed query as texts, one list per row. Any engine error refuses the file.
std::optional<Refusal> rows(sqlite3* db, const char* sql, QList<QStringList>& out) {
    return schemaRows(db, sql, "unreadable: ", out);
}

std::optional<Refusal> exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "refused";
        sqlite3_free(error);
        return notVault("unreadable: " + message);
    }
    return std::nullopt;
}

// The tables as this program creates them, read from an in-memory database made with the real
// creation statements.
struct Reference {
    TableShape tiles;
    TableShape users;
};

std::optional<Refusal> reference(Reference& expected) {
    const SqliteHandle memory(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!memory.isOpen())
        return notVault("no reference schema");
    if (std::optional<Refusal> refusal = exec(memory.get(), DbSql::createTiles))
        return refusal;
    if (std::optional<Refusal> refusal = exec(memory.get(), DbSql::createUsers))
        return refusal;
    if (std::optional<Refusal> refusal =
            TableShape::read(memory.get(), QStringLiteral("tiles"), expected.tiles))
        return refusal;
    return TableShape::read(memory.get(), QStringLiteral("users"), expected.users);
}

// Runs `sql` and reads each row with the reader `reading(statement)` makes once; an engine error or
// a row the reader refuses (RecordError) refuses the file.
template <typename Reading>
std::optional<Refusal> readEveryRow(sqlite3* db, const char* sql, Reading reading) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr) != SQLITE_OK)
        return notVault(std::string("unreadable: ") + sqlite3_errmsg(db));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
    auto read = reading(prepared);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
        try {
            read();
        } catch (const RecordError& refused) {
            return notVault(std::string("a record cannot be read: ") + refused.what());
        }
    }
    if (rc != SQLITE_DONE)
        return notVault(std::string("unreadable: ") + sqlite3_errmsg(db));
    return std::nullopt;
}

// Every row of both tables, read as the app reads them (its statements and record readers), so a
// value of another kind (a BLOB name, an indexNumber of 0.5, a BLOB password) is found before the
// file can replace the vault.
std::optional<Refusal> checkRecords(sqlite3* db) {
    if (std::optional<Refusal> refusal = readEveryRow(db, DbSql::loadTiles, [](sqlite3_stmt* statement) {
            return [reader = TileRowReader(statement)] { reader.read(); };
        }))
        return refusal;
    return readEveryRow(db, "SELECT * FROM users", [](sqlite3_stmt* statement) {
        auto names = std::make_shared<QStringList>();
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            names->append(QString::fromUtf8(sqlite3_column_name(statement, c)));
        return [names, statement] { User::fromRow(RowMap(names, statement)); };
    });
}

std::optional<Refusal> checkOpen(sqlite3* db) {
    QList<QStringList> integrity;
    if (std::optional<Refusal> refusal = rows(db, "PRAGMA quick_check", integrity))
        return refusal;
    if (integrity.size() != 1 || integrity.first().value(0) != QLatin1String("ok"))
        return notVault("damaged (quick_check failed)");

    // Every schema object, by kind. The vault holds its two tables and the engine's sequence table
    // of AUTOINCREMENT, nothing else.
    QList<QStringList> objects;
    if (std::optional<Refusal> refusal =
            rows(db, "SELECT type, lower(name), sql FROM sqlite_schema", objects))
        return refusal;
    bool hasTiles = false;
    bool hasUsers = false;
    QString extra;
    for (const QStringList& object : objects) {
        const QString& type = object.at(0);
        const QString& name = object.at(1);
        const bool table = type == QLatin1String("table");
        if (table && object.at(2).trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            extra = QStringLiteral("holds a virtual table");
        else if (table && name == QLatin1String("tiles"))
            hasTiles = true;
        else if (table && name == QLatin1String("users"))
            hasUsers = true;
        else if (table && name == QLatin1String("sqlite_sequence"))
            continue;
        else if (extra.isEmpty())
            extra =
                table ? QStringLiteral("holds another table")
                      : QStringLiteral("holds %1 %2")
                            .arg(type == QLatin1String("index") ? QStringLiteral("an") : QStringLiteral("a"),
                                 type);
    }
    if (!hasTiles && !hasUsers)
        return notVault("another schema (no vault tables)");
    if (!hasTiles || !hasUsers)
        return notVault("another schema (one vault table missing)");

    QList<QStringList> userVersion;
    if (std::optional<Refusal> refusal = rows(db, "PRAGMA user_version", userVersion))
        return refusal;
    const qint64 version = userVersion.value(0).value(0).toLongLong();
    if (version > DbSql::schemaVersion)
        return Refusal{Refusal::Reason::NewerVault, 0, "user version " + std::to_string(version)};
    if (version < 1)
        return notVault("user version " + std::to_string(version));
    if (!extra.isEmpty())
        return notVault(extra.toStdString());

    Reference expected;
    if (std::optional<Refusal> refusal = reference(expected))
        return refusal;
    for (const auto& [name, shape] : {std::pair{QStringLiteral("tiles"), &expected.tiles},
                                      std::pair{QStringLiteral("users"), &expected.users}}) {
        TableShape actual;
        if (std::optional<Refusal> refusal = TableShape::read(db, name, actual))
            return refusal;
        const QString difference = actual.differenceFrom(*shape);
        if (!difference.isEmpty())
            return notVault(QStringLiteral("table %1 differs: %2").arg(name, difference).toStdString());
    }
    return checkRecords(db);
}

} // namespace

std::optional<Refusal> VaultCheck::checkHeader(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return notVault("cannot be read: " + file.errorString().toStdString());
    static const QByteArray magic("SQLite format 3\0", 16);
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(magic))
        return notVault("not an SQLite database");
    return std::nullopt;
}

std::optional<Refusal> VaultCheck::verify(const QString& path) {
    if (std::optional<Refusal> refusal = checkHeader(path))
        return refusal;
    // The file runs no function of its schema; opening a database in WAL mode read-only creates
    // its -wal and -shm files, which go again when the handle closes.
    const SqliteHandle c(path, SQLITE_OPEN_READONLY, SqliteHandle::Origin::Elsewhere,
                         SqliteHandle::SideFiles::RemoveCreated);
    if (!c.isOpen())
        return notVault("cannot be opened: " + c.error());
    return checkOpen(c.get());
}
