// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseCopy.h"

#include "data/Schema.h"
#include "data/ServerSchema.h"
#include "platform/Error.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgStatement.h"
#include "platform/db/SqliteStatement.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

// The three main tables, always copied, and first, in this order.
const QStringList CopiedTables{QStringLiteral("TClient"), QStringLiteral("TRoom"), QStringLiteral("TPeriod")};

// The tables of the online calendars, copied after the others when the source has rows in them:
// the feeds keep their numbers, which the links name.
const QStringList CalendarTables{QStringLiteral("TCalendarFeed"), QStringLiteral("TCalendarLink"),
                                 QStringLiteral("TCalendarSetting")};

// The row key is the engine's, not data: each target numbers its rows anew, in the same order.
const QString RowKey = QStringLiteral("rowid");

// The order in which a table's rows are read: the order they were written where the engine keeps
// it, else the table's own key (the calendar tables have no row key on the server).
QString RowOrder(const QString& table) {
    // The calendar tables are ordered by their own keys. For links the order is feed number, then
    // UID.
    if (table == QLatin1String("TCalendarFeed"))
        return QStringLiteral("\"IDFLUX\"");
    if (table == QLatin1String("TCalendarLink"))
        return QStringLiteral("\"IDFLUX\", \"UID\"");
    if (table == QLatin1String("TCalendarSetting"))
        return QStringLiteral("\"NOM\"");
    // All other tables are read in the engine's row order.
    return RowKey;
}

// Rows sent to the server per statement: one round trip for many rows.
constexpr int RowsPerInsert = 100;

// A column as both sides see it. Name is compared without regard to case, and Type drives every
// value conversion.
struct TColumn {
    QString Name;
    TColumnType Type;
};

// Embedded double quotes are doubled, so a"b becomes "a""b".
QString Quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString ColumnList(const std::vector<TColumn>& columns) {
    QStringList names;
    for (const TColumn& column : columns)
        names << Quoted(column.Name);
    return names.join(QStringLiteral(", "));
}

std::vector<TColumn> FileColumns(sqlite3* db, const QString& table) {
    std::vector<TColumn> columns;
    TSqliteStatement info(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    info.Bind(1, table);
    while (info.Step())
        columns.push_back(
            {info.ColumnValue(0).toString(), ColumnTypeFromDeclared(info.ColumnValue(1).toString())});
    if (columns.empty())
        throw EDatabaseError(QStringLiteral("La table « %1 » est introuvable dans le fichier.").arg(table));
    return columns;
}

bool FileHasTable(sqlite3* db, const QString& table) {
    TSqliteStatement info(db, QStringLiteral("SELECT 1 FROM pragma_table_info(?)"));
    info.Bind(1, table);
    return info.Step();
}

bool ServerHasTable(TPgConnection& connection, const QString& table) {
    TPgStatement exists(connection, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class WHERE oid = "
                                                   "to_regclass($1::text)"));
    // The name is passed quoted so that to_regclass keeps its mixed case. An unknown name gives
    // null, which matches no oid, so the count is 0.
    exists.Bind(1, Quoted(table));
    exists.Step();
    return exists.ColumnInteger(0) > 0;
}

// LIMIT 0 fetches only the result's description. The rowid column is left out, so it is never
// selected or inserted.
std::vector<TColumn> ServerColumns(TPgConnection& connection, const QString& table) {
    TPgStatement describe(connection, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(Quoted(table)));
    std::vector<TColumn> columns;
    for (int i = 0; i < describe.ColumnCount(); ++i)
        if (describe.ColumnName(i) != RowKey)
            columns.push_back({describe.ColumnName(i), describe.ColumnType(i)});
    return columns;
}

// The target's columns, each of which the source must have; their types are the target's.
void CheckSourceHas(const std::vector<TColumn>& source, const std::vector<TColumn>& target,
                    const QString& table) {
    // Every target column must be found in the source. Columns only the source has are ignored,
    // and types are not compared.
    for (const TColumn& wanted : target) {
        const bool found = std::any_of(source.begin(), source.end(), [&wanted](const TColumn& column) {
            return column.Name.compare(wanted.Name, Qt::CaseInsensitive) == 0;
        });
        if (!found)
            throw EDatabaseError(QStringLiteral("La colonne « %1 » de la table « %2 » manque à la source.")
                                     .arg(wanted.Name, table));
    }
}

// The row number counts from 1, in read order, within the one table.
[[noreturn]] void FailAtRow(const QString& table, qint64 row, const QString& why) {
    throw EDatabaseError(
        QStringLiteral("Copie interrompue à la ligne %1 de la table « %2 », rien n'a été copié : %3")
            .arg(row)
            .arg(table, why));
}

// The target tables are checked to be empty before copying. An equal count therefore means each
// row read landed exactly once.
void CheckCount(const QString& table, qint64 read, qint64 written) {
    if (read != written)
        throw EDatabaseError(
            QStringLiteral("Copie refusée : la table « %1 » compte %2 lignes à la source et %3 à "
                           "l'arrivée. Rien n'a été copié.")
                .arg(table)
                .arg(read)
                .arg(written));
}

[[noreturn]] void FailNotEmpty(const QString& table) {
    throw EDatabaseError(
        QStringLiteral("La table « %1 » de la destination contient déjà des lignes : la copie ne "
                       "remplace ni ne complète des données, rien n'a été copié.")
            .arg(table));
}

qint64 ServerCount(TPgConnection& connection, const QString& table) {
    TPgStatement count(connection, QStringLiteral("SELECT count(*) FROM %1").arg(Quoted(table)));
    count.Step();
    return count.ColumnInteger(0);
}

qint64 FileCount(sqlite3* db, const QString& table) {
    TSqliteStatement count(db, QStringLiteral("SELECT count(*) FROM %1").arg(Quoted(table)));
    count.Step();
    return count.ColumnInteger(0);
}

// With numbered marks, parameters run on across rows: two columns and three rows give ($1, $2),
// ($3, $4), ($5, $6). Otherwise each mark is "?".
QString InsertStatement(const QString& table, const std::vector<TColumn>& columns, int rows, bool numbered) {
    QStringList tuples;
    int parameter = 0;
    for (int row = 0; row < rows; ++row) {
        QStringList marks;
        for (size_t i = 0; i < columns.size(); ++i)
            marks << (numbered ? QStringLiteral("$%1").arg(++parameter) : QStringLiteral("?"));
        tuples << QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(Quoted(table), ColumnList(columns), tuples.join(QStringLiteral(", ")));
}

// The server's columns decide what is selected from the file and inserted, so each value is
// converted to the server column's type.
qint64 CopyTableToServer(sqlite3* source, TPgConnection& target, const QString& table) {
    const std::vector<TColumn> columns = ServerColumns(target, table);
    CheckSourceHas(FileColumns(source, table), columns, table);
    TSqliteStatement rows(source, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                      .arg(ColumnList(columns), Quoted(table), RowOrder(table)));
    const int width = static_cast<int>(columns.size());
    std::vector<QVariantList> batch;
    qint64 read = 0;
    // Rows go by batches; when the server refuses one, its rows are tried one by one, so that
    // the message names the very row the server cannot take.
    const auto insertRows = [&](size_t first, size_t count) {
        // Statements are cached by their text. Every full batch of 100 reuses one prepared
        // statement, and the last, shorter batch and the one-row retries each get their own.
        TPgStatement& insert =
            target.CachedStatement(InsertStatement(table, columns, static_cast<int>(count), true));
        for (size_t row = 0; row < count; ++row)
            for (int column = 0; column < width; ++column)
                insert.Bind(static_cast<int>(row) * width + column + 1, batch[first + row][column],
                            columns[static_cast<size_t>(column)].Type.Type);
        // The bind index row*width+column+1 matches the $n numbering that InsertStatement produced
        // for the same count.
        insert.Step();
    };
    const auto send = [&] {
        if (batch.empty())
            return;
        // read already includes the batch's rows: at read=200 with 100 rows batched, the batch
        // starts at row 101.
        const qint64 firstRow = read - static_cast<qint64>(batch.size()) + 1;
        // The savepoint lets a refused batch be undone without aborting the whole server
        // transaction, so the rows can then be retried.
        target.Execute(QStringLiteral("SAVEPOINT copy_batch"));
        try {
            insertRows(0, batch.size());
        } catch (const EEngineError& error) {
            // A lost connection is passed on unchanged, since no savepoint remains to roll back
            // to.
            if (error.Failure() == TEngineFailure::ConnectionLost)
                throw;
            target.Execute(QStringLiteral("ROLLBACK TO SAVEPOINT copy_batch"));
            // The first row refused on its own is the one named. Rows that succeed are inserted,
            // but the failure that follows rolls back the whole transaction anyway.
            for (size_t row = 0; row < batch.size(); ++row) {
                try {
                    insertRows(row, 1);
                } catch (const EDatabaseError& rowError) {
                    FailAtRow(table, firstRow + static_cast<qint64>(row), rowError.Text());
                }
            }
            // If every row passes on its own, the batch's error is reported at the batch's first
            // row.
            FailAtRow(table, firstRow, error.Text());
        }
        target.Execute(QStringLiteral("RELEASE SAVEPOINT copy_batch"));
        batch.clear();
    };
    // Each row is converted value by value into the target column's type before it is batched.
    while (rows.Step()) {
        ++read;
        QVariantList values;
        for (int column = 0; column < width; ++column) {
            const QVariant raw = rows.ColumnValue(column);
            const QVariant stored = StoredFromSqlite(raw, columns[static_cast<size_t>(column)].Type.Type);
            // A value that the program itself could not read (a date in another form) is not
            // dropped silently.
            if (!raw.isNull() && stored.isNull())
                FailAtRow(table, read,
                          QStringLiteral("la valeur « %1 » de la colonne « %2 » est illisible")
                              .arg(raw.toString(), columns[static_cast<size_t>(column)].Name));
            // A null raw value stays null and is copied as null.
            values << stored;
        }
        batch.push_back(std::move(values));
        // At 100 rows the batch is sent and emptied.
        if (static_cast<int>(batch.size()) == RowsPerInsert)
            send();
    }
    // This sends the remainder. With exactly 200 rows the batch is already empty, and send returns
    // at once.
    send();
    // The server count is read inside the same transaction, so it includes the rows just inserted.
    CheckCount(table, read, ServerCount(target, table));
    return read;
}

// Counts the rows copied by every table of one copy and tells `progress` every so often.
class TCopyCounter {
public:
    // Only a reference to progress is kept, so the callable must outlive the counter.
    TCopyCounter(const TCopyProgress& progress, qint64 total) : FProgress(progress), FTotal(total) {}

    void RowCopied() {
        // The callback runs on every 1000th row: with 2500 rows it is told at 1000 and 2000, not
        // at the end. An empty callback never stops the copy, and a false return throws.
        if (++FDone % RowsPerProgressStep == 0 && FProgress && !FProgress(FDone, FTotal))
            throw EDatabaseError(QStringLiteral("La copie a été interrompue : rien n'a été écrit."));
    }

private:
    static constexpr qint64 RowsPerProgressStep = 1000;
    const TCopyProgress& FProgress;
    qint64 FTotal;
    qint64 FDone = 0;
};

// In this direction the file's columns decide, and each value is converted to the file column's
// type.
qint64 CopyTableToFile(TPgConnection& source, sqlite3* target, const QString& table, TCopyCounter& counter) {
    const std::vector<TColumn> columns = FileColumns(target, table);
    CheckSourceHas(ServerColumns(source, table), columns, table);
    TPgStatement rows(source, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                  .arg(ColumnList(columns), Quoted(table), RowOrder(table)));
    // One one-row insert is prepared for the whole table and reset before each row is bound.
    TSqliteStatement insert(target, InsertStatement(table, columns, 1, false));
    qint64 read = 0;
    while (rows.Step()) {
        ++read;
        insert.Reset();
        for (int column = 0; column < static_cast<int>(columns.size()); ++column)
            insert.Bind(column + 1, SqliteFromStored(rows.ColumnStored(column),
                                                     columns[static_cast<size_t>(column)].Type.Type));
        try {
            insert.Step();
        } catch (const EDatabaseError& error) {
            FailAtRow(table, read, error.Text());
        }
        // A row is counted only after its insert succeeded, so a stop never follows a row that
        // failed.
        counter.RowCopied();
    }
    CheckCount(table, read, FileCount(target, table));
    return read;
}

// Steps a single statement once. Text holding several statements goes through RunEach.
void ExecuteOnFile(sqlite3* db, const QString& sql) {
    TSqliteStatement(db, sql).Step();
}

// Runs while an error is on its way out: it must not replace it.
void RollbackFile(sqlite3* db) {
    // The result of sqlite3_exec is ignored on purpose, so a failing rollback raises nothing over
    // the error in flight.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// The tables of the copy: the three, then those of the online calendars that hold rows at the
// source (a database that never used calendars has none, and receives none).
QStringList TablesToCopy(const std::function<bool(const QString&)>& holdsRows) {
    // The calendar tables are appended in their listed order, so the feeds always come before the
    // links that name them.
    QStringList tables = CopiedTables;
    for (const QString& table : CalendarTables)
        if (holdsRows(table))
            tables << table;
    return tables;
}

void RunEach(const QString& statements, const std::function<void(const QString&)>& run) {
    // Splits at each ';' and skips empty pieces, such as the one after a trailing semicolon.
    for (const QString& statement : statements.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        run(statement);
}

} // namespace

// The file transaction only reads. It opens before the server's and ends only after the server has
// committed.
QList<TTableCount> CopyFileToServer(sqlite3* source, TPgConnection& target) {
    QList<TTableCount> counts;
    // The file is read as of one moment too, even if another program writes to it meanwhile.
    ExecuteOnFile(source, QStringLiteral("BEGIN"));
    target.Begin();
    try {
        // The schema is created inside the copy's transaction, so a failed copy also rolls it back
        // and leaves the server empty.
        if (ServerDatabaseIsEmpty(target))
            target.Execute(ServerSchemaSql());
        const QStringList tables = TablesToCopy([source](const QString& table) {
            return FileHasTable(source, table) && FileCount(source, table) > 0;
        });
        // A server set up before the calendars existed receives their tables.
        if (tables.size() > CopiedTables.size())
            target.Execute(ServerCalendarSchemaSql());
        // All tables are checked before any row is written, so a non-empty table stops the copy
        // with nothing inserted.
        for (const QString& table : tables)
            if (ServerCount(target, table) > 0)
                FailNotEmpty(table);
        // Tables are copied in TablesToCopy's order, and the counts follow that same order.
        for (const QString& table : tables)
            counts.append({table, CopyTableToServer(source, target, table)});
        // The feeds' numbers came with them: the next feed takes the number after the last.
        if (tables.contains(QLatin1String("TCalendarFeed")))
            target.Execute(
                QStringLiteral("SELECT setval(pg_get_serial_sequence('\"TCalendarFeed\"', 'IDFLUX'), "
                               "coalesce(max(\"IDFLUX\"), 0) + 1, false) FROM \"TCalendarFeed\""));
        target.Commit();
    } catch (...) {
        // Both transactions are undone before the error is passed on unchanged.
        target.Rollback();
        RollbackFile(source);
        throw;
    }
    // Ending the read transaction releases the file.
    ExecuteOnFile(source, QStringLiteral("COMMIT"));
    return counts;
}

QList<TTableCount> CopyServerToFile(TPgConnection& source, sqlite3* target, const TCopyProgress& progress) {
    QList<TTableCount> counts;
    source.Begin();
    // BEGIN IMMEDIATE takes the file's write lock at once, so no other writer can add rows between
    // the emptiness check and the inserts.
    ExecuteOnFile(target, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // This must be the first statement of the transaction. The single repeatable-read snapshot
        // makes the table choice, the total and the rows read agree.
        source.Execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        const QStringList tables = TablesToCopy([&source](const QString& table) {
            return ServerHasTable(source, table) && ServerCount(source, table) > 0;
        });
        // The calendar schema is run statement by statement, since ExecuteOnFile steps only one.
        if (tables.size() > CopiedTables.size())
            RunEach(CalendarSchemaSql(),
                    [target](const QString& statement) { ExecuteOnFile(target, statement); });
        for (const QString& table : tables)
            if (FileCount(target, table) > 0)
                FailNotEmpty(table);
        // The total comes from the same snapshot as the rows, so rowsDone can reach it exactly.
        qint64 total = 0;
        for (const QString& table : tables)
            total += ServerCount(source, table);
        TCopyCounter counter(progress, total);
        for (const QString& table : tables)
            counts.append({table, CopyTableToFile(source, target, table, counter)});
        // The commit is inside the try, so a failed commit is rolled back like any other error.
        ExecuteOnFile(target, QStringLiteral("COMMIT"));
    } catch (...) {
        RollbackFile(target);
        source.Rollback();
        throw;
    }
    // The server side was only read, so rolling back ends it with nothing to commit.
    source.Rollback();
    return counts;
}

bool WriteServerSnapshot(TPgConnection& server, const QString& path, QList<TTableCount>& counts,
                         const TCopyProgress& progress) {
    bool stopped = false;
    // This wrapper records whether the caller asked to stop, which the exception alone does not
    // tell. An empty progress never stops.
    const TCopyProgress watched = [&progress, &stopped](qint64 done, qint64 total) {
        stopped = progress && !progress(done, total);
        return !stopped;
    };
    try {
        // counts is assigned only when the copy returns. A failure leaves it as it was.
        CreateFilledDatabase(path, [&](sqlite3* db) { counts = CopyServerToFile(server, db, watched); });
    } catch (const EDatabaseError&) {
        // A stop arrives as the EDatabaseError thrown by TCopyCounter. Only then is it turned into
        // false, and every other error is rethrown.
        if (stopped)
            return false;
        throw;
    }
    return true;
}
