// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/CalendarPeriodWriter.h"

#include "bookings/PeriodBooking.h"
#include "data/AddPeriodData.h"
#include "data/QuimbelDataModule.h"
#include "platform/Error.h"
#include "platform/db/Currency.h"
#include "platform/db/DbEngine.h"
#include "platform/db/SqlDialect.h"

namespace {

// Applies changes to the period table for calendar exchange, inside one transaction that the
// constructor opens on the module's connection and Commit ends. Read and Overlapping query TPeriod
// directly by SQL. Append and Update go through TPeriodBooking, which can refuse a period, and on
// a refusal Overlapping names the stored period that shares a day with it. Any change through the
// table first reloads the module's period table once and remembers its current period, and Commit
// moves the table back to that period. The expected order is construction, then any reads and
// changes, then Commit.
QVariant StoredOf(TADOConnection& connection, const TDbStatement& statement, int column, TFieldType type) {
    return connection.Engine().StoredFromRaw(statement.ColumnValue(column), type);
}

QString TextOf(TADOConnection& connection, const TDbStatement& statement, int column) {
    return StoredOf(connection, statement, column, TFieldType::String).toString();
}

QDateTime DateOf(TADOConnection& connection, const TDbStatement& statement, int column) {
    return StoredOf(connection, statement, column, TFieldType::DateTime).toDateTime();
}

qint64 AmountOf(TADOConnection& connection, const TDbStatement& statement, int column) {
    return StoredOf(connection, statement, column, TFieldType::Currency).toLongLong();
}

int IdField(const TDataSet& periods) {
    return periods.FieldByName(QStringLiteral("IDPERIODE"))->Index();
}

// The row of the table that holds the period, or -1.
int RowOf(const TDataSet& periods, const QVariant& id) {
    // A linear scan over the records loaded in the table; the first row whose IDPERIODE equals id
    // wins.
    const int field = IdField(periods);
    for (int row = 0; row < periods.RecordCount(); ++row)
        if (periods.ValueAt(row, field) == id)
            return row;
    return -1;
}

// Only these seven fields are copied, and amounts become doubles. Every other field of period
// keeps its value, which Update relies on to keep what it loaded.
void CopyInto(TAddPeriodData& period, const TPeriodValues& values) {
    period.NOM = values.NOM;
    period.CHAMBRE = values.CHAMBRE;
    period.DATEDEBUT = values.DATEDEBUT;
    period.DATEFIN = values.DATEFIN;
    period.ACCOMPTE = CurrencyToDouble(values.ACCOMPTE);
    period.TARIF = CurrencyToDouble(values.TARIF);
    period.NOTE = values.NOTE;
}

} // namespace

TCalendarPeriodWriter::TCalendarPeriodWriter(TDataModuleQuimbel& module)
    : FModule(module), FTransaction(module.ADOConnection) {}

void TCalendarPeriodWriter::Commit() {
    // The transaction is committed first. The position is restored only if the table was reloaded,
    // and it is left alone when the remembered period no longer exists, as after Remove.
    FTransaction.Commit();
    if (!FTableRead)
        return;
    if (const int row = RowOf(FModule.ADOTablePeriod, FCurrentId); row >= 0)
        FModule.ADOTablePeriod.SetRecNo(row);
}

void TCalendarPeriodWriter::ReadTableAgain() {
    // Runs once per writer. The current record's id is taken before the table is closed and
    // reopened, so Commit can find that period again; with an empty table, FCurrentId keeps its
    // value.
    if (FTableRead)
        return;
    FTableRead = true;
    TADOTable& periods = FModule.ADOTablePeriod;
    if (!periods.IsEmpty())
        FCurrentId = periods.ValueAt(periods.RecNo(), IdField(periods));
    periods.Close();
    periods.Open();
}

std::optional<TPeriodValues> TCalendarPeriodWriter::Read(qint32 id) {
    TADOConnection& connection = FModule.ADOConnection;
    TDbStatement& read = connection.CachedStatement(
        QStringLiteral("SELECT \"NOM\", \"CHAMBRE\", \"DATEDEBUT\", \"DATEFIN\", \"ACCOMPTE\", \"TARIF\", "
                       "\"NOTE\" FROM \"TPeriod\" WHERE \"IDPERIODE\" = ?"));
    read.Bind(1, id);
    std::optional<TPeriodValues> values;
    // No row with that id gives nullopt; the columns fill TPeriodValues in the order they are
    // selected.
    if (read.Step())
        values = TPeriodValues{TextOf(connection, read, 0),     TextOf(connection, read, 1),
                               DateOf(connection, read, 2),     DateOf(connection, read, 3),
                               AmountOf(connection, read, 4),   AmountOf(connection, read, 5),
                               TextOf(connection, read, 6)};
    read.Reset();
    return values;
}

std::optional<TStoredPeriod> TCalendarPeriodWriter::Overlapping(const QString& room, const QDateTime& first,
                                                                const QDateTime& last, qint32 excluded) {
    // Names the period the booking path refused. Dates are ISO text, to the second when a time was
    // stored: a period that starts before the day after the last one, and ends on or after the
    // first, shares a day with them. The room and the start are the period index's own order.
    TADOConnection& connection = FModule.ADOConnection;
    const TSqlDialect& dialect = connection.Dialect();
    TDbStatement& overlap = connection.CachedStatement(
        QStringLiteral("SELECT \"IDPERIODE\", \"NOM\", \"DATEDEBUT\", \"DATEFIN\" FROM \"TPeriod\" WHERE %1 "
                       "AND \"DATEDEBUT\" < ? AND \"DATEFIN\" >= ? AND NOT (%2) ORDER BY \"DATEDEBUT\" LIMIT 1")
            .arg(dialect.NoCaseComparison(QStringLiteral("\"CHAMBRE\""), QStringLiteral("="), QStringLiteral("?"),
                                          true),
                 dialect.SameAs(QStringLiteral("\"IDPERIODE\""))));
    const TDbEngine& engine = connection.Engine();
    overlap.Bind(1, room);
    // Example: first on the 10th and last on the 12th bind the 13th at 00:00 UTC and the 10th at
    // 00:00 UTC. A stored period from the 12th to the 14th, or one ending on the 10th, is then
    // found; the times in first and last are dropped.
    overlap.Bind(2, engine.RawFromStored(QDateTime(last.date().addDays(1), QTime(0, 0), Qt::UTC),
                                         TFieldType::DateTime));
    overlap.Bind(3, engine.RawFromStored(QDateTime(first.date(), QTime(0, 0), Qt::UTC), TFieldType::DateTime));
    overlap.Bind(4, excluded);
    std::optional<TStoredPeriod> found;
    if (overlap.Step())
        found = TStoredPeriod{static_cast<qint32>(overlap.ColumnInteger(0)), TextOf(connection, overlap, 1),
                              DateOf(connection, overlap, 2), DateOf(connection, overlap, 3)};
    overlap.Reset();
    return found;
}

std::optional<TStoredPeriod> TCalendarPeriodWriter::Append(const TPeriodValues& values, qint32& id) {
    ReadTableAgain();
    TAddPeriodData period;
    CopyInto(period, values);
    // A refusal always returns a value, an empty TStoredPeriod when no overlapping row is found.
    // nullopt means the period was added, and id then holds its IDPERIODE, read from the table's
    // current record.
    if (!TPeriodBooking(FModule).AddPeriod(period))
        return Overlapping(values.CHAMBRE, values.DATEDEBUT, values.DATEFIN).value_or(TStoredPeriod{});
    id = FModule.ADOTablePeriodIDPERIODE->AsInteger();
    return std::nullopt;
}

std::optional<TStoredPeriod> TCalendarPeriodWriter::Update(qint32 id, const TPeriodValues& stored,
                                                           const TPeriodValues& values) {
    // Unchanged values stop here, without reloading or locating the table.
    if (values == stored)
        return std::nullopt;
    Locate(id);
    TAddPeriodData asRead;
    asRead.LoadFromDataSet(&FModule.ADOTablePeriod);
    // asRead keeps the record as it was for ModifyPeriod; period starts as a copy of it, so the
    // fields that CopyInto does not set stay the same.
    TAddPeriodData period = asRead;
    CopyInto(period, values);
    if (!TPeriodBooking(FModule).ModifyPeriod(period, asRead))
        return Overlapping(values.CHAMBRE, values.DATEDEBUT, values.DATEFIN, id).value_or(TStoredPeriod{});
    return std::nullopt;
}

void TCalendarPeriodWriter::Remove(qint32 id) {
    // Locate throws EDatabaseError when the period is not in the table, before anything is
    // deleted.
    Locate(id);
    FModule.ADOTablePeriod.Delete();
}

void TCalendarPeriodWriter::Locate(qint32 id) {
    ReadTableAgain();
    const int row = RowOf(FModule.ADOTablePeriod, QVariant(qint64(id)));
    if (row < 0)
        throw EDatabaseError(QStringLiteral("La période %1 est introuvable.").arg(id));
    FModule.ADOTablePeriod.SetRecNo(row);
}
