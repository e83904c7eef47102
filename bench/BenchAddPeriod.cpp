// SPDX-License-Identifier: GPL-3.0-or-later
// A whole booking as the main window saves it once the dialog is confirmed: the overlap test,
// the choice of the identifier and the append, in their one write transaction. Timed on the wall
// clock: the commit waits for the disk.

#include "bench/BenchDatabase.h"
#include "bench/BenchEngine.h"
#include "bench/RawSqlite.h"
#include "bookings/PeriodBooking.h"
#include "data/AddPeriodData.h"
#include "data/QuimbelDataModule.h"
#include "platform/db/DateTimeText.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AddPeriod_Engine(benchmark::State& state) {
    const int periodCount = static_cast<int>(state.range(0));
    TDataModuleQuimbel& module = BenchEngine::SharedModule(periodCount);
    TPeriodBooking booking(module);
    TAddPeriodData period;
    period.NOM = QStringLiteral("Client");
    period.CHAMBRE = BenchDatabase::RoomName(12);
    period.ACCOMPTE = 10.0;
    period.TARIF = 20.0;
    TADOTable& periods = module.ADOTablePeriod;
    // Each booking takes the next free days, as bookings do; they are all removed at the end.
    int added = 0;
    for (auto _ : state) {
        period.DATEDEBUT = MakeDateTime(QDate(2026, 1, 1).addDays(2 * added));
        period.DATEFIN = period.DATEDEBUT.addDays(1);
        if (!booking.AddPeriod(period)) {
            state.SkipWithError("the free period was found overlapping");
            break;
        }
        ++added;
    }
    BenchEngine::RemoveAddedPeriods(state, periods, added, periodCount);
}
BENCHMARK(BM_AddPeriod_Engine)
    ->Apply(BenchDatabase::PeriodCounts)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same statements and the commit, straight on SQLite: the floor the file sets.
void BM_AddPeriod_RawSqlite(benchmark::State& state) {
    TRawDatabase database(BenchDatabase::EnterFolder(static_cast<int>(state.range(0))));
    TRawStatement overlap(database,
                          "SELECT NOM FROM TPeriod WHERE CHAMBRE = ?1 COLLATE NOCASE AND "
                          "((?2 >= DATEDEBUT AND ?2 <= DATEFIN) OR (?3 >= DATEDEBUT AND ?3 <= DATEFIN) "
                          "OR (?2 <= DATEDEBUT AND ?3 >= DATEFIN))");
    TRawStatement identifiers(database,
                              "SELECT IDPERIODE FROM TPeriod WHERE IDPERIODE >= ?1 ORDER BY IDPERIODE");
    TRawStatement insert(database,
                         "INSERT INTO TPeriod VALUES (?1, 'Client', ?2, ?3, ?4, 100000, 200000, NULL)");
    const QByteArray room = BenchDatabase::RoomName(12).toUtf8();
    qint64 allTakenBelow = 0;
    int added = 0;
    for (auto _ : state) {
        const QByteArray from = QDate(2026, 1, 1).addDays(2 * added).toString(Qt::ISODate).toUtf8();
        const QByteArray to = QDate(2026, 1, 2).addDays(2 * added).toString(Qt::ISODate).toUtf8();
        database.Execute("BEGIN IMMEDIATE");
        overlap.Bind(1, room);
        overlap.Bind(2, from);
        overlap.Bind(3, to);
        if (overlap.ReadAll() != 0) {
            database.Execute("ROLLBACK");
            state.SkipWithError("the free period was found overlapping");
            break;
        }
        identifiers.Bind(1, allTakenBelow);
        while (identifiers.Step() && identifiers.Integer(0) == allTakenBelow)
            ++allTakenBelow;
        identifiers.Reset();
        insert.Bind(1, allTakenBelow);
        insert.Bind(2, room);
        insert.Bind(3, from);
        insert.Bind(4, to);
        insert.Step();
        insert.Reset();
        database.Execute("COMMIT");
        ++added;
    }
    database.Execute(
        ("DELETE FROM TPeriod WHERE DATEDEBUT >= '2026-01-01' AND CHAMBRE = '" + room + "'").constData());
}
BENCHMARK(BM_AddPeriod_RawSqlite)
    ->Apply(BenchDatabase::PeriodCountsToAMillion)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
