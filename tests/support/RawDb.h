/*
 * Opens one SQLite connection per object and runs SQL on it synchronously, turning SQLite errors
 * into std::runtime_error. exec() is for statements whose rows do not matter; rows() prepares,
 * binds, steps and converts, and value() and userVersion() narrow its result. The connection lives
 * as long as the object, so a transaction begun through exec() stays open until it is ended there
 * or the object is destroyed.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <sqlite3.h>

#include <stdexcept>

// A plain SQLite connection of its own, for tests that prepare or inspect a vault file beside the
// application's connection.
class RawDb {
public:
    explicit RawDb(const QString& path) {
        const QByteArray file = path.toUtf8();
        if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // Like any second program, it waits while the application writes instead of failing with
        // "database is locked" (slow builds such as the sanitizers' make that wait real).
        sqlite3_busy_timeout(m_db, 10000);
    }
    ~RawDb() { sqlite3_close_v2(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const QString& sql) {
        // Without a callback any result rows are dropped. The message is SQLite's own allocation,
        // so it is copied into a std::string before it is freed and thrown.
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "error";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }

    // Every row of `sql` as a list of values (INTEGER as qlonglong, TEXT as QString, NULL invalid).
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // SQLite numbers parameters from 1, hence i + 1. An invalid QVariant is skipped, and an
        // unbound parameter counts as NULL; a valid value that is no QString is bound as a 64-bit
        // integer, so true becomes 1.
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& p = params.at(i);
            if (p.typeId() == QMetaType::QString) {
                const QByteArray utf8 = p.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone before the
                // first sqlite3_step().
                sqlite3_bind_text(stmt, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else if (p.isValid()) {
                sqlite3_bind_int64(stmt, i + 1, p.toLongLong());
            }
        }
        QList<QVariantList> result;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row.append(qlonglong(sqlite3_column_int64(stmt, c)));
                    break;
                case SQLITE_FLOAT:
                    row.append(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT:
                    row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                 sqlite3_column_bytes(stmt, c)));
                    break;
                case SQLITE_BLOB:
                    row.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, c)),
                                          sqlite3_column_bytes(stmt, c)));
                    break;
                default:
                    row.append(QVariant());
                }
            }
            result.append(row);
        }
        // The statement is released whether stepping succeeded or failed. An end other than
        // SQLITE_DONE means the rows are incomplete, so the throw drops them.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return result;
    }

    QVariant value(const QString& sql, const QVariantList& params = {}) {
        // No row and a NULL in the first column both come back as an invalid QVariant.
        const auto all = rows(sql, params);
        return all.isEmpty() || all.first().isEmpty() ? QVariant() : all.first().first();
    }

    qint64 userVersion() { return value(QStringLiteral("PRAGMA user_version")).toLongLong(); }

private:
    sqlite3* m_db = nullptr;
};
