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

// Every row of a fixed query as texts, one list per row. Any engine error refuses the file.
QList<QStringList> rows(sqlite3* db, const char* sql) {
    return schemaRows(db, sql, "unreadable: ");
}

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "refused";
        sqlite3_free(error);
        throw Refusal{Refusal::Reason::NotVault, 0, "unreadable: " + message};
    }
}

// The tables as this program creates them, read from an in-memory database made with the real
// creation statements.
struct Reference {
    TableShape tiles;
    TableShape users;
};

Reference reference() {
    const SqliteHandle memory(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!memory.isOpen())
        throw Refusal(Refusal::Reason::NotVault, 0, "no reference schema");
    exec(memory.get(), DbSql::createTiles);
    exec(memory.get(), DbSql::createUsers);
    return {TableShape::read(memory.get(), QStringLiteral("tiles")),
            TableShape::read(memory.get(), QStringLiteral("users"))};
}

// Runs `sql` and reads each row with the reader `reading(statement)` makes once; an engine error or
// a row the reader refuses (RecordError) refuses the file.
template <typename Reading> void readEveryRow(sqlite3* db, const char* sql, Reading reading) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr) != SQLITE_OK)
        throw Refusal{Refusal::Reason::NotVault, 0, std::string("unreadable: ") + sqlite3_errmsg(db)};
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
    auto read = reading(prepared);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
        try {
            read();
        } catch (const RecordError& refused) {
            throw Refusal{Refusal::Reason::NotVault, 0,
                          std::string("a record cannot be read: ") + refused.what()};
        }
    }
    if (rc != SQLITE_DONE)
        throw Refusal{Refusal::Reason::NotVault, 0, std::string("unreadable: ") + sqlite3_errmsg(db)};
}

// Every row of both tables, read as the app reads them (its statements and record readers), so a
// value of another kind (a BLOB name, an indexNumber of 0.5, a BLOB password) is found before the
// file can replace the vault.
void checkRecords(sqlite3* db) {
    readEveryRow(db, DbSql::loadTiles, [](sqlite3_stmt* statement) {
        return [reader = TileRowReader(statement)] { reader.read(); };
    });
    readEveryRow(db, "SELECT * FROM users", [](sqlite3_stmt* statement) {
        auto names = std::make_shared<QStringList>();
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            names->append(QString::fromUtf8(sqlite3_column_name(statement, c)));
        return [names, statement] { User::fromRow(RowMap(names, statement)); };
    });
}

void checkOpen(sqlite3* db) {
    const QList<QStringList> integrity = rows(db, "PRAGMA quick_check");
    if (integrity.size() != 1 || integrity.first().value(0) != QLatin1String("ok"))
        throw Refusal{Refusal::Reason::NotVault, 0, "damaged (quick_check failed)"};

    // Every schema object, by kind. The vault holds its two tables and the engine's sequence table
    // of AUTOINCREMENT, nothing else.
    bool hasTiles = false;
    bool hasUsers = false;
    QString extra;
    for (const QStringList& object : rows(db, "SELECT type, lower(name), sql FROM sqlite_schema")) {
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
        throw Refusal{Refusal::Reason::NotVault, 0, "another schema (no vault tables)"};
    if (!hasTiles || !hasUsers)
        throw Refusal{Refusal::Reason::NotVault, 0, "another schema (one vault table missing)"};

    const qint64 version = rows(db, "PRAGMA user_version").value(0).value(0).toLongLong();
    if (version > DbSql::schemaVersion)
        throw Refusal{Refusal::Reason::NewerVault, 0, "user version " + std::to_string(version)};
    if (version < 1)
        throw Refusal{Refusal::Reason::NotVault, 0, "user version " + std::to_string(version)};
    if (!extra.isEmpty())
        throw Refusal{Refusal::Reason::NotVault, 0, extra.toStdString()};

    const Reference expected = reference();
    for (const auto& [name, shape] : {std::pair{QStringLiteral("tiles"), &expected.tiles},
                                      std::pair{QStringLiteral("users"), &expected.users}}) {
        const QString difference = TableShape::read(db, name).differenceFrom(*shape);
        if (!difference.isEmpty())
            throw Refusal{Refusal::Reason::NotVault, 0,
                          QStringLiteral("table %1 differs: %2").arg(name, difference).toStdString()};
    }
    checkRecords(db);
}

} // namespace

void VaultCheck::checkHeader(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Refusal{Refusal::Reason::NotVault, 0, "cannot be read: " + file.errorString().toStdString()};
    static const QByteArray magic("SQLite format 3\0", 16);
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(magic))
        throw Refusal{Refusal::Reason::NotVault, 0, "not an SQLite database"};
}

void VaultCheck::verify(const QString& path) {
    checkHeader(path);
    // The file runs no function of its schema; opening a database in WAL mode read-only creates
    // its -wal and -shm files, which go again when the handle closes.
    const SqliteHandle c(path, SQLITE_OPEN_READONLY, SqliteHandle::Origin::Elsewhere,
                         SqliteHandle::SideFiles::RemoveCreated);
    if (!c.isOpen())
        throw Refusal(Refusal::Reason::NotVault, 0, "cannot be opened: " + c.error());
    checkOpen(c.get());
}
