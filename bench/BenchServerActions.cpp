// SPDX-License-Identifier: GPL-3.0-or-later
// The user's actions on a server on this machine, through the program's own handlers, beside
// the same actions on the file (the _Engine benchmarks) and the floor libpq alone sets (the
// _RawServer ones). Timed on the wall clock: every statement is a round trip.

#include "bench/BenchDatabase.h"
#include "bench/BenchEngine.h"
#include "bench/BenchServer.h"
#include "bookings/PeriodBooking.h"
#include "data/AddPeriodData.h"
#include "data/QuimbelDataModule.h"
#include "platform/db/DateTimeText.h"

#include <benchmark/benchmark.h>
#include <optional>

namespace {

using BenchDatabase::RoomCount;

TAddPeriodData Booking(int room, const QDate& from) {
    TAddPeriodData period;
    period.NOM = QStringLiteral("Client");
    period.CHAMBRE = BenchDatabase::RoomName(room);
    period.DATEDEBUT = MakeDateTime(from);
    period.DATEFIN = MakeDateTime(from.addDays(7));
    period.ACCOMPTE = 10.0;
    period.TARIF = 20.0;
    return period;
}

// Starting the program on the server: the data module connects and reads the three tables whole.
void BM_OpenModule_Server(benchmark::State& state) {
    QString why;
    if (BenchServer::EnterFolder(static_cast<int>(state.range(0)), &why).isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    std::optional<TDataModuleQuimbel> module;
    for (auto _ : state) {
        module.emplace();
        benchmark::DoNotOptimize(module->ADOTablePeriod.RecordCount());
        state.PauseTiming();
        module.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenModule_Server)
    ->Apply(BenchDatabase::PeriodCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The test every save of the period dialog makes, room after room.
void BM_Overlap_Server(benchmark::State& state) {
    QString why;
    TDataModuleQuimbel* module = BenchServer::SharedModule(static_cast<int>(state.range(0)), &why);
    if (module == nullptr) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    TPeriodBooking booking(*module);
    int room = 0;
    qint64 refused = 0;
    for (auto _ : state) {
        refused +=
            booking.CheckPeriodOverlap(Booking(room, QDate(2024, 7, 10)), TPeriodBooking::NewPeriod) ? 0 : 1;
        room = (room + 1) % RoomCount;
    }
    state.counters["refused"] = benchmark::Counter(double(refused), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Overlap_Server)
    ->Apply(BenchDatabase::PeriodCounts)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// A whole booking once the dialog is confirmed: test, identifier and row in one transaction.
void BM_AddPeriod_Server(benchmark::State& state) {
    const int periodCount = static_cast<int>(state.range(0));
    QString why;
    TDataModuleQuimbel* module = BenchServer::SharedModule(periodCount, &why);
    if (module == nullptr) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    TPeriodBooking booking(*module);
    TADOTable& periods = module->ADOTablePeriod;
    int added = 0;
    for (auto _ : state) {
        TAddPeriodData period = Booking(12, QDate(2026, 1, 1).addDays(2 * added));
        period.DATEFIN = period.DATEDEBUT.addDays(1);
        if (!booking.AddPeriod(period)) {
            state.SkipWithError("the free period was found overlapping");
            break;
        }
        ++added;
    }
    BenchEngine::RemoveAddedPeriods(state, periods, added, periodCount);
}
BENCHMARK(BM_AddPeriod_Server)
    ->Apply(BenchDatabase::PeriodCounts)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
