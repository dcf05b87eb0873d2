/*
 * Wraps one use of a prepared statement: values are bound, step() moves through the rows, and
 * columns are read from the row it stopped on. Engine errors from binding and stepping become
 * DbError carrying the connection's message and extended code. run(), maps() and tiles() all loop
 * over step(), so rows that were already stepped to are not part of their results. The statement
 * itself is never finalized here; it is only reset, so its owner can hand it out again.
 */
#include "models/vault/DbStatement.h"

#include "models/vault/DbError.h"
#include "models/vault/TileRowReader.h"

#include <sqlite3.h>

DbStatement::~DbStatement() {
    // A reset alone keeps the bindings, so they are cleared too: the next use starts from NULLs,
    // and no pointer bound with SQLITE_STATIC outlives its bytes. The code returned by the reset
    // repeats an error that step() has already thrown.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// Fits the bind calls only: a successful step answers SQLITE_ROW or SQLITE_DONE, which this would
// treat as errors, so step() compares its own codes.
void DbStatement::check(int rc) const {
    if (rc != SQLITE_OK)
        throw DbError(sqlite3_errmsg(m_db), sqlite3_extended_errcode(m_db));
}

DbStatement& DbStatement::bind(int index, qint64 value) {
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

DbStatement& DbStatement::bind(int index, const QString& value) {
    // Length-aware UTF-8: embedded NULs, emoji and code points above U+FFFF survive unchanged.
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes before the call returns, since `utf8` is
    // destroyed at the end of this function.
    check(sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
    return *this;
}

DbStatement& DbStatement::bind(int index, const std::optional<qint64>& value) {
    return value ? bind(index, *value) : bindNull(index);
}

DbStatement& DbStatement::bind(int index, const std::optional<QString>& value) {
    // No value becomes NULL, while a present but empty string becomes the text ''. Queries can
    // tell the two apart.
    return value ? bind(index, *value) : bindNull(index);
}

DbStatement& DbStatement::bindUtf8(int index, QByteArrayView utf8) {
    // A view of nothing binds the empty text, never NULL.
    check(sqlite3_bind_text64(m_stmt, index, utf8.isNull() ? "" : utf8.constData(),
                              sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8));
    return *this;
}

DbStatement& DbStatement::bindNull(int index) {
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

DbStatement& DbStatement::bind(int index, const StoredValue& value) {
    switch (value.kind) {
    case StoredValue::Kind::Null:
        return bindNull(index);
    case StoredValue::Kind::Integer:
        return bind(index, value.integer);
    case StoredValue::Kind::Real:
        check(sqlite3_bind_double(m_stmt, index, value.real));
        return *this;
    case StoredValue::Kind::Text:
        // Static: the engine reads the caller's bytes and makes no copy of its own to free unwiped.
        check(sqlite3_bind_text64(m_stmt, index, value.bytes.constData(), sqlite3_uint64(value.bytes.size()),
                                  SQLITE_STATIC, SQLITE_UTF8));
        return *this;
    case StoredValue::Kind::Blob:
        // A blob bound from a null pointer would be stored as NULL, so an empty one is bound as a
        // zeroblob of length 0 and keeps its blob type.
        if (value.bytes.isEmpty())
            check(sqlite3_bind_zeroblob(m_stmt, index, 0));
        else
            check(sqlite3_bind_blob64(m_stmt, index, value.bytes.constData(),
                                      sqlite3_uint64(value.bytes.size()), SQLITE_STATIC));
        return *this;
    }
    return bindNull(index);
}

bool DbStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DbError(sqlite3_errmsg(m_db), sqlite3_extended_errcode(m_db));
}

void DbStatement::run() {
    while (step()) {
    }
}

// The column names cached by row() stay, as the statement is the same.
void DbStatement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int DbStatement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

qint64 DbStatement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

StoredValue DbStatement::stored(int column) const {
    StoredValue value;
    // The type is asked first, because reading a column in another form may convert it and make
    // its type undefined.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        value.kind = StoredValue::Kind::Integer;
        value.integer = sqlite3_column_int64(m_stmt, column);
        break;
    case SQLITE_FLOAT:
        value.kind = StoredValue::Kind::Real;
        value.real = sqlite3_column_double(m_stmt, column);
        break;
    case SQLITE_TEXT: {
        value.kind = StoredValue::Kind::Text;
        // The text is fetched before its length: the fetch may convert it to UTF-8, and the byte
        // count must be that of the converted form. The QByteArray copies the bytes, as the
        // engine's pointer lasts only until the next step or reset.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        value.bytes = QByteArray(text, sqlite3_column_bytes(m_stmt, column));
        break;
    }
    case SQLITE_BLOB: {
        value.kind = StoredValue::Kind::Blob;
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        value.bytes = QByteArray(blob, sqlite3_column_bytes(m_stmt, column));
        break;
    }
    default:
        break;
    }
    return value;
}

RowMap DbStatement::row() {
    // The names are built on the first row and shared by later ones: 300 rows of 11 columns decode
    // 11 names, not 3300.
    if (!m_names) {
        const int count = sqlite3_column_count(m_stmt);
        auto names = std::make_shared<QStringList>();
        names->reserve(count);
        for (int i = 0; i < count; ++i)
            names->append(QString::fromUtf8(sqlite3_column_name(m_stmt, i)));
        m_names = std::move(names);
    }
    return RowMap(m_names, m_stmt);
}

QList<QVariantMap> DbStatement::maps() {
    QList<QVariantMap> result;
    while (step())
        result.append(row().toMap());
    return result;
}

QList<Tile> DbStatement::tiles(qsizetype expected) {
    QList<Tile> result;
    result.reserve(expected);
    // One reader serves the whole loop; each read() takes the row the statement is on at that
    // moment.
    const TileRowReader reader(m_stmt);
    while (step())
        result.append(reader.read());
    return result;
}
