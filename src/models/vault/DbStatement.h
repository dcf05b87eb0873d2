#pragma once

#include "models/records/RowMap.h"
#include "models/records/Tile.h"
#include "models/vault/StoredValue.h"
#include <QByteArrayView>

#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// One use of a prepared statement of the connection's cache: binds values (1-based), steps, reads
// columns. Destroying it resets the statement and clears its bindings for the next use.
class DbStatement {
public:
    DbStatement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    ~DbStatement();
    DbStatement(const DbStatement&) = delete;
    DbStatement& operator=(const DbStatement&) = delete;

    DbStatement& bind(int index, qint64 value);
    DbStatement& bind(int index, const QString& value);
    DbStatement& bind(int index, const std::optional<qint64>& value);
    DbStatement& bind(int index, const std::optional<QString>& value);
    DbStatement& bindNull(int index);
    // Text that is UTF-8 already, bound without a copy: it must stay until the statement has run.
    DbStatement& bindUtf8(int index, QByteArrayView utf8);
    // Binds a value as stored, of its own type; its bytes must outlive this use of the statement.
    DbStatement& bind(int index, const StoredValue& value);

    // Advances to the next row: true while a row is available, false when done. Throws DbError.
    bool step();
    // Runs a statement that returns no rows of interest to its end.
    void run();
    // Resets for another run with new bindings (the same prepared statement).
    void reset();

    int columnCount() const;
    qint64 integer(int column) const;
    // The current row's value in `column` exactly as stored (its type and bytes).
    StoredValue stored(int column) const;
    // A view of the current row under the statement's column names, valid until the next step.
    RowMap row();
    // Every remaining row in its map form.
    QList<QVariantMap> maps();
    // Every remaining row of a statement over `tiles` as a Tile, read by column position (see
    // TileRowReader). `expected` rows are reserved up front.
    QList<Tile> tiles(qsizetype expected = 0);

private:
    void check(int rc) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    std::shared_ptr<const QStringList> m_names;
};
