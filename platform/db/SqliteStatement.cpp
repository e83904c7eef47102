// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SqliteStatement.h"

#include "platform/Error.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/RowStore.h"

#include <sqlite3.h>

// Builds the message from the connection's last error when a handle is given, and otherwise from
// the generic SQLite text for the code alone.
QString SqliteErrorText(sqlite3* db, int code) {
    const QString engine =
        db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    QString text;
    // The file open here was deleted or had another put in its place: nothing more can be written to it.
    if (db != nullptr && sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED)
        return QStringLiteral(
                   "La base de données a été supprimée ou remplacée par un autre programme pendant "
                   "que ce programme l'utilisait : la modification n'a pas été enregistrée. Fermez le "
                   "programme puis relancez-le. (") +
               engine + QLatin1Char(')');
    // Masking with 0xFF keeps the primary result code, so an extended code such as
    // SQLITE_BUSY_SNAPSHOT or SQLITE_IOERR_WRITE lands in its family's case below.
    switch (code & 0xFF) {
    // With the engine's busy handler installed, SQLITE_BUSY arrives only after it has stopped
    // retrying, once LockWaitMilliseconds have passed since the first attempt.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = QStringLiteral(
            "La base de données est verrouillée par un autre programme. Fermez-le puis recommencez.");
        break;
    case SQLITE_READONLY:
        text = QStringLiteral(
            "La base de données est en lecture seule : la modification n'a pas été enregistrée.");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        text = QStringLiteral("La base de données est endommagée.");
        break;
    case SQLITE_FULL:
        text = QStringLiteral("Le disque est plein : la modification n'a pas été enregistrée.");
        break;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        text = QStringLiteral("La base de données ne peut pas être lue ou écrite.");
        break;
    case SQLITE_CONSTRAINT:
        text = QStringLiteral("La modification est refusée par une contrainte de la base de données.");
        break;
    default:
        text = QStringLiteral("Erreur de la base de données.");
        break;
    }
    // Result shape: the French sentence, then the engine's own words in parentheses, for example
    // "Le disque est plein : … (database or disk is full)".
    return text + QStringLiteral(" (") + engine + QLatin1Char(')');
}

// Marked noreturn, which lets Step end without a return after its call.
void ThrowSqliteError(sqlite3* db, int code) {
    throw EDatabaseError(SqliteErrorText(db, code));
}

// FDb is kept for error texts and AffectedRows. Only the first SQL statement in the text is
// compiled, since no tail pointer is requested. When preparing fails, the constructor throws, so
// no statement object exists to be used.
TSqliteStatement::TSqliteStatement(sqlite3* db, const QString& sql) : FDb(db), FSql(sql) {
    const QByteArray text = sql.toUtf8();
    const int code = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &FStmt, nullptr);
    if (code != SQLITE_OK)
        ThrowSqliteError(db, code);
}

TSqliteStatement::~TSqliteStatement() {
    sqlite3_finalize(FStmt);
}

// Parameter indexes are 1-based. An index outside the statement's parameters makes SQLite return
// an error code, which is thrown below.
void TSqliteStatement::Bind(int index, const QVariant& value) {
    int code = SQLITE_OK;
    // A null or invalid variant is bound as SQL NULL whatever its type.
    if (value.isNull()) {
        code = sqlite3_bind_null(FStmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            // A Bool is bound as 0 or 1.
            code = sqlite3_bind_int64(FStmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            code = sqlite3_bind_double(FStmt, index, value.toDouble());
            break;
        // Every other type, including dates, is bound as its toString text. SQLITE_TRANSIENT makes
        // SQLite copy the bytes, which is needed because the local array is destroyed at the end
        // of this block.
        default: {
            const QByteArray text = value.toString().toUtf8();
            code = sqlite3_bind_text(FStmt, index, text.constData(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
        }
        }
    }
    if (code != SQLITE_OK)
        ThrowSqliteError(FDb, code);
}

// Returns true for each row and false once the statement is done. Any other code throws.
bool TSqliteStatement::Step() {
    const int code = sqlite3_step(FStmt);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Resetting after a failure leaves a cached statement ready to run again before the error is
    // raised.
    sqlite3_reset(FStmt);
    ThrowSqliteError(FDb, code);
}

// Clearing the bindings sets every parameter back to NULL, so a caller must bind all of them again
// before the next Step. CachedStatement does this reset each time it hands a statement out.
void TSqliteStatement::Reset() {
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
}

int TSqliteStatement::ColumnCount() const {
    return sqlite3_column_count(FStmt);
}

QString TSqliteStatement::ColumnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(FStmt, column));
}

QString TSqliteStatement::ColumnDeclaredType(int column) const {
    return QString::fromUtf8(sqlite3_column_decltype(FStmt, column));
}

// An expression column has no declared type, so the text passed on is empty.
TColumnType TSqliteStatement::ColumnType(int column) const {
    return ColumnTypeFromDeclared(ColumnDeclaredType(column));
}

// sqlite3_changes64 counts the rows of the most recent INSERT, UPDATE or DELETE on the whole
// connection. It must be read right after this statement's Step, before any other write.
qint64 TSqliteStatement::AffectedRows() const {
    return sqlite3_changes64(FDb);
}

void TSqliteStatement::ReadStored(int column, TFieldType type, TRowStore& rows, int row, int field,
                                  bool keepFileValue) const {
    const int held = sqlite3_column_type(FStmt, column);
    // A NULL column becomes a null value whatever the field type.
    if (held == SQLITE_NULL)
        return rows.SetValue(row, field, QVariant());
    // Each case takes the direct path only when SQLite's storage class matches the field. For
    // example, an Integer field holding 12.5 as a FLOAT falls through to the general conversion
    // below.
    switch (type) {
    case TFieldType::String:
        if (held == SQLITE_TEXT)
            return rows.SetUtf8Text(row, field, reinterpret_cast<const char*>(sqlite3_column_text(FStmt, column)),
                                    sqlite3_column_bytes(FStmt, column));
        break;
    case TFieldType::Integer:
    case TFieldType::Currency:
        if (held == SQLITE_INTEGER)
            return rows.SetInteger(row, field, sqlite3_column_int64(FStmt, column));
        break;
    case TFieldType::Float:
        if (held == SQLITE_FLOAT)
            return rows.SetDouble(row, field, sqlite3_column_double(FStmt, column));
        break;
    case TFieldType::DateTime:
        if (held == SQLITE_TEXT) {
            // A date text that MsecsOfWrittenDate accepts goes straight to milliseconds. Any other
            // text falls through.
            qint64 msecs = 0;
            if (MsecsOfWrittenDate(reinterpret_cast<const char*>(sqlite3_column_text(FStmt, column)),
                                   sqlite3_column_bytes(FStmt, column), msecs))
                return rows.SetDateTimeMsecs(row, field, msecs);
        }
        break;
    }
    // Values another program wrote in another form.
    const QVariant raw = ColumnValue(column);
    const QVariant stored = StoredFromSqlite(raw, type);
    rows.SetValue(row, field, stored);
    // When converting the stored value back would not give the raw value, the raw value is kept as
    // well. This lets a later WHERE compare against exactly what the file holds.
    if (keepFileValue && !SqliteWritesBackAsRead(raw, stored, type))
        rows.SetFileValue(row, field, raw);
}

qint64 TSqliteStatement::ColumnInteger(int column) const {
    return sqlite3_column_int64(FStmt, column);
}

// Converts by the column's current storage class. A BLOB falls to the default branch and is read
// as UTF-8 text.
QVariant TSqliteStatement::ColumnValue(int column) const {
    switch (sqlite3_column_type(FStmt, column)) {
    case SQLITE_INTEGER:
        // The cast makes the variant hold a LongLong.
        return static_cast<qint64>(sqlite3_column_int64(FStmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(FStmt, column);
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStmt, column)),
                                 sqlite3_column_bytes(FStmt, column));
    }
}
