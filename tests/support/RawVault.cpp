/*
 * Writes and reads single rows of the tiles table with plain SQL, on a RawDb opened for each call,
 * so a test can store a value of any type and compare a row before and after.
 */
#include "RawVault.h"

#include "RawDb.h"
#include "models/vault/DB.h"

#include <QStringList>

RawVault::RawVault(QObject* parent) : QObject(parent) {}

void RawVault::setTileColumn(qint64 id, const QString& column, const QVariant& value) {
    // A column name cannot be bound like a value, so it goes into the SQL text; this list limits
    // that text to known names.
    static const QStringList columns{"category", "indexNumber", "iconCode", "name",
                                     "username", "password",    "notes"};
    if (!columns.contains(column))
        qFatal("RawVault: unknown column");
    RawDb(DB::databasePath())
        .rows(QStringLiteral("UPDATE tiles SET %1 = ? WHERE id = ?").arg(column), {value, id});
}

QString RawVault::tileRow(qint64 id) {
    QStringList columns;
    // Type and bytes are both kept: the text A reads text:X'41', the integer 1 integer:X'31'.
    for (const char* c : {"id", "category", "indexNumber", "iconCode", "name", "username", "password",
                          "notes", "favorite", "selected", "editing"})
        columns << QStringLiteral("typeof(%1) || ':' || quote(CAST(%1 AS BLOB))").arg(QLatin1String(c));
    const QString sql =
        QStringLiteral("SELECT %1 FROM tiles WHERE id = ?").arg(columns.join(QStringLiteral(", ")));
    QStringList parts;
    for (const QVariant& v : RawDb(DB::databasePath()).rows(sql, {id}).value(0))
        parts << v.toString();
    return parts.join(QLatin1Char('|'));
}
