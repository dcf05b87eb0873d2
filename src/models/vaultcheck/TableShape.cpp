#include "models/vaultcheck/TableShape.h"

#include "models/vaultcheck/SchemaRows.h"
#include "models/vaultcheck/SqlTokens.h"

#include <sqlite3.h>

namespace {

// Every row of `sql` (one bound parameter: the table's name) as texts.
std::optional<Refusal> rows(sqlite3* db, const char* sql, const QString& table, QList<QStringList>& out) {
    return schemaRows(db, sql, "unreadable schema: ", out, table);
}

QString firstDifference(const QString& part, const QList<QStringList>& actual,
                        const QList<QStringList>& expected) {
    // Runs to the longer list; value(i) past the end is an empty row, so a missing or additional
    // row counts as a difference.
    for (qsizetype i = 0; i < qMax(actual.size(), expected.size()); ++i) {
        if (actual.value(i) == expected.value(i))
            continue;
        // Field 1 is the name in the column and index queries and the referenced table in the
        // foreign key query. When the actual table lacks the row, the expected one supplies it.
        const QString name = actual.value(i).value(1, expected.value(i).value(1));
        return QStringLiteral("%1 %2 (%3)").arg(part).arg(i).arg(name);
    }
    return QString();
}

} // namespace

std::optional<Refusal> TableShape::read(sqlite3* db, const QString& table, TableShape& shape) {
    shape = TableShape();
    // Rows are later compared by position, hence the ORDER BY clauses. Column names that are also
    // SQL keywords, such as notnull, are quoted.
    const std::pair<const char*, QList<QStringList>*> parts[] = {
        {"SELECT quote(cid), quote(name), quote(type), quote(\"notnull\"), quote(dflt_value), "
         "quote(pk), quote(hidden) FROM pragma_table_xinfo(?1) ORDER BY cid",
         &shape.columns},
        {"SELECT quote(seq), quote(name), quote(\"unique\"), quote(origin), quote(partial) "
         "FROM pragma_index_list(?1) ORDER BY seq",
         &shape.indexes},
        {"SELECT quote(id), quote(\"table\"), quote(\"from\"), quote(\"to\") "
         "FROM pragma_foreign_key_list(?1) ORDER BY id, seq",
         &shape.foreignKeys},
        {"SELECT quote(schema), quote(type), quote(ncol), quote(wr), quote(strict) "
         "FROM pragma_table_list(?1) WHERE schema = 'main'",
         &shape.kind},
    };
    // A refusal leaves the shape partly filled, so use it only when nothing is returned.
    for (const auto& [sql, into] : parts) {
        if (std::optional<Refusal> refusal = rows(db, sql, table, *into))
            return refusal;
    }
    QList<QStringList> statements;
    // SQLite matches table names without regard to case, so a table created as Tiles has to be
    // found under tiles too.
    if (std::optional<Refusal> refusal =
            rows(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE", table,
                 statements))
        return refusal;
    for (const QStringList& row : statements)
        shape.tokens << SqlTokens::of(row.value(0));
    return std::nullopt;
}

QString TableShape::differenceFrom(const TableShape& expected) const {
    if (QString d = firstDifference(QStringLiteral("column"), columns, expected.columns); !d.isEmpty())
        return d;
    if (QString d = firstDifference(QStringLiteral("index"), indexes, expected.indexes); !d.isEmpty())
        return d;
    if (QString d = firstDifference(QStringLiteral("foreign key"), foreignKeys, expected.foreignKeys);
        !d.isEmpty())
        return d;
    if (kind != expected.kind)
        return QStringLiteral("kind (rowid or strict)");
    if (tokens != expected.tokens)
        return QStringLiteral("constraints of its creation statement");
    return QString();
}
