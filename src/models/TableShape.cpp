#include "models/TableShape.h"

#include "models/ImportError.h"
#include "models/SqlTokens.h"

#include <sqlite3.h>

namespace {

// Finalizes the statement on every way out, also when rows() throws; finalizing a null statement
// does nothing.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Every row of `sql` (one bound parameter: the table's name) as texts.
QList<QStringList> rows(sqlite3* db, const char* sql, const QString& table) {
    Statement s;
    if (sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) != SQLITE_OK)
        throw ImportError(std::string("unreadable schema: ") + sqlite3_errmsg(db));
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(s.stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QList<QStringList> result;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(s.stmt); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, i)));
        result << row;
    }
    if (rc != SQLITE_DONE)
        throw ImportError(std::string("unreadable schema: ") + sqlite3_errmsg(db));
    return result;
}

// Describes the first row that differs, or returns an empty text when the lists are equal.
QString firstDifference(const QString& part, const QList<QStringList>& actual,
                        const QList<QStringList>& expected) {
    // Runs to the longer list: past its end, value(i) gives an empty row, so a surplus or lacking
    // row counts as a difference. With 3 actual and 4 expected rows, i = 3 differs.
    for (qsizetype i = 0; i < qMax(actual.size(), expected.size()); ++i) {
        if (actual.value(i) == expected.value(i))
            continue;
        // Field 1 is the name in the column and index rows and the referenced table in the foreign
        // key rows; the expected row supplies it when the actual one is lacking.
        const QString name = actual.value(i).value(1, expected.value(i).value(1));
        return QStringLiteral("%1 %2 (%3)").arg(part).arg(i).arg(name);
    }
    return QString();
}

} // namespace

TableShape TableShape::read(sqlite3* db, const QString& table) {
    TableShape shape;
    // quote() keeps SQL NULL apart from a text: no default reads as NULL, the text default NULL
    // would read with quotes around it.
    shape.columns =
        rows(db,
             "SELECT quote(cid), quote(name), quote(type), quote(\"notnull\"), quote(dflt_value), "
             "quote(pk), quote(hidden) FROM pragma_table_xinfo(?1) ORDER BY cid",
             table);
    shape.indexes = rows(db,
                         "SELECT quote(seq), quote(name), quote(\"unique\"), quote(origin), quote(partial) "
                         "FROM pragma_index_list(?1) ORDER BY seq",
                         table);
    shape.foreignKeys = rows(db,
                             "SELECT quote(id), quote(\"table\"), quote(\"from\"), quote(\"to\") "
                             "FROM pragma_foreign_key_list(?1) ORDER BY id, seq",
                             table);
    shape.kind = rows(db,
                      "SELECT quote(schema), quote(type), quote(ncol), quote(wr), quote(strict) "
                      "FROM pragma_table_list(?1) WHERE schema = 'main'",
                      table);
    // Table names are case-insensitive in SQLite, hence NOCASE. A table that does not exist adds
    // no tokens.
    for (const QStringList& row :
         rows(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE", table))
        shape.tokens << SqlTokens::of(row.value(0));
    return shape;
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
