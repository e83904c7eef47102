// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/CalendarPeriodWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/SqliteStatement.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace {

QVariant DateValue(const QDateTime& value) {
    return SqliteFromStored(value, TFieldType::DateTime);
}

QDateTime DateOf(const TSqliteStatement& statement, int column) {
    return StoredFromSqlite(statement.ColumnValue(column), TFieldType::DateTime).toDateTime();
}

qint64 AmountOf(const TSqliteStatement& statement, int column) {
    return StoredFromSqlite(statement.ColumnValue(column), TFieldType::Currency).toLongLong();
}

void Execute(TADOConnection& connection, const char* sql) {
    const int code = sqlite3_exec(connection.Handle(), sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        ThrowSqliteError(connection.Handle(), code);
}

} // namespace

TCalendarPeriodWriter::TCalendarPeriodWriter(TADOConnection& connection) : FConnection(connection) {
    Execute(FConnection, "BEGIN IMMEDIATE");
    FOpen = true;
}

TCalendarPeriodWriter::~TCalendarPeriodWriter() {
    if (FOpen)
        sqlite3_exec(FConnection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TCalendarPeriodWriter::Commit() {
    Execute(FConnection, "COMMIT");
    FOpen = false;
}

std::optional<TPeriodValues> TCalendarPeriodWriter::Read(qint32 id) {
    TSqliteStatement& read = FConnection.CachedStatement(QStringLiteral(
        "SELECT NOM, CHAMBRE, DATEDEBUT, DATEFIN, ACCOMPTE, TARIF, NOTE FROM TPeriod WHERE IDPERIODE = ?"));
    read.Bind(1, id);
    std::optional<TPeriodValues> values;
    if (read.Step())
        values = TPeriodValues{read.ColumnValue(0).toString(),
                               read.ColumnValue(1).toString(),
                               DateOf(read, 2),
                               DateOf(read, 3),
                               AmountOf(read, 4),
                               AmountOf(read, 5),
                               read.ColumnValue(6).toString()};
    read.Reset();
    return values;
}

std::optional<TStoredPeriod> TCalendarPeriodWriter::Overlapping(const QString& room, const QDateTime& first,
                                                                const QDateTime& last, qint32 excluded) {
    // Dates are ISO text, to the second when a time was stored: a period that starts before the
    // day after the last one, and ends on or after the first, shares a day with them. The room
    // and the start are the period index's own order.
    TSqliteStatement& overlap = FConnection.CachedStatement(QStringLiteral(
        "SELECT IDPERIODE, NOM, DATEDEBUT, DATEFIN FROM TPeriod WHERE CHAMBRE = ? COLLATE NOCASE "
        "AND DATEDEBUT < ? AND DATEFIN >= ? AND IDPERIODE IS NOT ? ORDER BY DATEDEBUT LIMIT 1"));
    overlap.Bind(1, room);
    overlap.Bind(2, DateValue(QDateTime(last.date().addDays(1), QTime(0, 0), Qt::UTC)));
    overlap.Bind(3, DateValue(QDateTime(first.date(), QTime(0, 0), Qt::UTC)));
    overlap.Bind(4, excluded);
    std::optional<TStoredPeriod> found;
    if (overlap.Step())
        found = TStoredPeriod{static_cast<qint32>(overlap.ColumnInteger(0)),
                              overlap.ColumnValue(1).toString(), DateOf(overlap, 2), DateOf(overlap, 3)};
    overlap.Reset();
    return found;
}

qint32 TCalendarPeriodWriter::SmallestFreeId() {
    TSqliteStatement& identifiers = FConnection.CachedStatement(
        QStringLiteral("SELECT IDPERIODE FROM TPeriod WHERE IDPERIODE >= ? ORDER BY IDPERIODE"));
    identifiers.Bind(1, FAllTakenBelow);
    qint64 candidate = FAllTakenBelow;
    while (identifiers.Step() && identifiers.ColumnInteger(0) == candidate)
        ++candidate;
    identifiers.Reset();
    FAllTakenBelow = candidate;
    return static_cast<qint32>(candidate);
}

std::optional<TStoredPeriod> TCalendarPeriodWriter::Append(const TPeriodValues& values, qint32& id) {
    if (auto other = Overlapping(values.CHAMBRE, values.DATEDEBUT, values.DATEFIN))
        return other;
    id = SmallestFreeId();
    TSqliteStatement& insert = FConnection.CachedStatement(QStringLiteral(
        "INSERT INTO TPeriod (IDPERIODE, NOM, CHAMBRE, DATEDEBUT, DATEFIN, ACCOMPTE, TARIF, NOTE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.Bind(1, id);
    insert.Bind(2, values.NOM);
    insert.Bind(3, values.CHAMBRE);
    insert.Bind(4, DateValue(values.DATEDEBUT));
    insert.Bind(5, DateValue(values.DATEFIN));
    insert.Bind(6, values.ACCOMPTE);
    insert.Bind(7, values.TARIF);
    insert.Bind(8, values.NOTE);
    insert.Step();
    insert.Reset();
    FAllTakenBelow = id + 1;
    return std::nullopt;
}

std::optional<TStoredPeriod> TCalendarPeriodWriter::Update(qint32 id, const TPeriodValues& stored,
                                                           const TPeriodValues& values) {
    if (values.DATEDEBUT != stored.DATEDEBUT || values.DATEFIN != stored.DATEFIN ||
        values.CHAMBRE != stored.CHAMBRE)
        if (auto other = Overlapping(values.CHAMBRE, values.DATEDEBUT, values.DATEFIN, id))
            return other;
    QStringList assignments;
    QVariantList arguments;
    const auto change = [&](bool changed, const char* column, const QVariant& value) {
        if (!changed)
            return;
        assignments << QLatin1String(column) + QStringLiteral(" = ?");
        arguments << value;
    };
    change(values.NOM != stored.NOM, "NOM", values.NOM);
    change(values.CHAMBRE != stored.CHAMBRE, "CHAMBRE", values.CHAMBRE);
    change(values.DATEDEBUT != stored.DATEDEBUT, "DATEDEBUT", DateValue(values.DATEDEBUT));
    change(values.DATEFIN != stored.DATEFIN, "DATEFIN", DateValue(values.DATEFIN));
    change(values.ACCOMPTE != stored.ACCOMPTE, "ACCOMPTE", values.ACCOMPTE);
    change(values.TARIF != stored.TARIF, "TARIF", values.TARIF);
    change(values.NOTE != stored.NOTE, "NOTE", values.NOTE);
    if (assignments.isEmpty())
        return std::nullopt;
    TSqliteStatement& update =
        FConnection.CachedStatement(QStringLiteral("UPDATE TPeriod SET %1 WHERE IDPERIODE = ?")
                                        .arg(assignments.join(QStringLiteral(", "))));
    for (int i = 0; i < arguments.size(); ++i)
        update.Bind(i + 1, arguments[i]);
    update.Bind(static_cast<int>(arguments.size()) + 1, id);
    update.Step();
    update.Reset();
    return std::nullopt;
}

void TCalendarPeriodWriter::Remove(qint32 id) {
    TSqliteStatement& remove =
        FConnection.CachedStatement(QStringLiteral("DELETE FROM TPeriod WHERE IDPERIODE = ?"));
    remove.Bind(1, id);
    remove.Step();
    remove.Reset();
    FAllTakenBelow = std::min<qint64>(FAllTakenBelow, id);
}
