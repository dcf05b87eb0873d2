/*
 * Runs one query to its end and collects its rows as text. The result is cleared at the start and
 * again when stepping fails, so a refusal never comes with partial rows.
 */
#include "models/vaultcheck/SchemaRows.h"

#include "models/outcomes/Refusal.h"

#include <sqlite3.h>

#include <string>

namespace {

// Finalizes on every return path; SQLite ignores a null statement, which is what a failed prepare
// leaves.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

} // namespace

std::optional<Refusal> schemaRows(sqlite3* db, const char* sql, const char* failure,
                                  QList<QStringList>& result, const std::optional<QString>& parameter) {
    result.clear();
    Statement s;
    if (sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) != SQLITE_OK)
        return Refusal{Refusal::Reason::NotVault, 0, std::string(failure) + sqlite3_errmsg(db)};
    if (parameter) {
        const QByteArray text = parameter->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since `text` is gone before the first
        // step.
        sqlite3_bind_text(s.stmt, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(s.stmt); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, i)));
        result << row;
    }
    if (rc != SQLITE_DONE) {
        result.clear();
        return Refusal{Refusal::Reason::NotVault, 0, std::string(failure) + sqlite3_errmsg(db)};
    }
    return std::nullopt;
}
