// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/FieldTypes.h"
#include "platform/db/RowStore.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TSqlDialect;

// A statement prepared by an engine. Its text is the engine's own (see TSqlDialect::NativeSql).
// Values are the engine's raw values: what it gives when read, and what it reads back when
// bound; TDbEngine turns them into and out of the data sets' stored form.
class TDbStatement {
public:
    virtual ~TDbStatement() = default;

    // Binds a raw value at 1-based index; a parameter left unbound is NULL.
    virtual void Bind(int index, const QVariant& value) = 0;
    // The first call runs the statement; each call then moves to the next row: true while there is one.
    virtual bool Step() = 0;
    // Forgets the result and the bound values, ready to run again.
    virtual void Reset() = 0;
    // Rows changed by the write the statement last ran.
    virtual qint64 AffectedRows() const = 0;

    virtual int ColumnCount() const = 0;
    virtual QString ColumnName(int column) const = 0;
    // What the engine says the column holds; a text of no given size when it cannot say.
    virtual TColumnType ColumnType(int column) const = 0;
    virtual QVariant ColumnValue(int column) const = 0;
    virtual qint64 ColumnInteger(int column) const = 0;
};

// Where a column of a statement's rows goes in a row store.
struct TColumnRead {
    int Column;
    int Field;
    TFieldType Type;
};

// One column of a table as the engine describes it.
struct TColumnInfo {
    QString Name;
    TColumnType Type;
};

// What the data sets ask of a database engine: the local file (SQLite) or a shared server
// (PostgreSQL). Everything else of the data sets is the same on both. Every failure is an
// EDatabaseError with a French text.
class TDbEngine {
public:
    virtual ~TDbEngine() = default;

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool Connected() const = 0;
    // Which database this is, as the user knows it.
    virtual QString Description() const = 0;
    virtual const TSqlDialect& Dialect() const = 0;

    // Kept for the life of the link: the program's statements repeat with new values.
    virtual TDbStatement& CachedStatement(const QString& sql) = 0;
    virtual std::unique_ptr<TDbStatement> Prepare(const QString& sql) = 0;

    // The outermost transaction; steps inside it are savepoints, the same on every engine. One
    // begun for writing keeps what it read true until it ends.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    // Never throws: it runs while an error is on its way out.
    virtual void Rollback() noexcept = 0;
    // Runs a statement without parameters or rows, such as a savepoint.
    virtual void Execute(const QString& sql) = 0;
    // Runs it while an error is on its way out: failures are ignored.
    virtual void ExecuteQuietly(const QString& sql) noexcept = 0;

    // The columns of a table, in their order, without the engine's own row key; empty when the
    // table does not exist.
    virtual QList<TColumnInfo> TableColumns(const QString& table) = 0;
    // The columns of each unique index of a table, the primary key first.
    virtual QList<QStringList> UniqueKeys(const QString& table) = 0;
    // Changes whenever another connection has committed, never for this one's own writes.
    virtual qint64 DataVersion() = 0;
    // Calls back with a table's name when another connection has changed it, where the engine
    // can tell (the server announces writes on the channel), and with an empty name when any
    // table may have changed unannounced (the link was lost meanwhile). The local file cannot
    // tell, and keeps its snapshots as they are.
    virtual void WatchChanges(const QString& channel, std::function<void(const QString& table)> changed) = 0;

    // The data sets' stored form (see TField) of a raw value, and the raw value of a stored one.
    virtual QVariant StoredFromRaw(const QVariant& raw, TFieldType type) const = 0;
    virtual QVariant RawFromStored(const QVariant& stored, TFieldType type) const = 0;
    // Whether writing the stored value back gives again the raw value it was read from.
    virtual bool WritesBackAsRead(const QVariant& raw, const QVariant& stored, TFieldType type) const {
        return RawFromStored(stored, type) == raw;
    }
    // Reads the statement's row into a row of `rows`, each column of `plan` into its field, in the
    // stored form; with `keepFileValue`, also what the file holds where writing the stored value
    // back would not give it again. An engine may read its own values without a variant between.
    virtual void ReadStoredRow(TDbStatement& statement, const std::vector<TColumnRead>& plan, TRowStore& rows,
                               int row, bool keepFileValue) const {
        for (const TColumnRead& read : plan) {
            const QVariant raw = statement.ColumnValue(read.Column);
            const QVariant stored = StoredFromRaw(raw, read.Type);
            rows.SetValue(row, read.Field, stored);
            if (keepFileValue && !WritesBackAsRead(raw, stored, read.Type))
                rows.SetFileValue(row, read.Field, raw);
        }
    }
};
