// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the program: the data module connects and reads the three tables whole.

#include "bench/BenchDatabase.h"
#include "bench/RawSqlite.h"
#include "data/QuimbelDataModule.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

// The resident memory of the process, in megabytes.
double ResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}

void BM_OpenModule_Engine(benchmark::State& state) {
    BenchDatabase::EnterFolder(static_cast<int>(state.range(0)));
    std::optional<TDataModuleQuimbel> module;
    double residentOpen = 0.0;
    for (auto _ : state) {
        module.emplace();
        benchmark::DoNotOptimize(module->ADOTablePeriod.RecordCount());
        // Freeing the rows is the closing of the program, not its opening.
        state.PauseTiming();
        residentOpen = ResidentMegabytes();
        module.reset();
        state.ResumeTiming();
    }
    // What the process holds with the three tables open.
    state.counters["rss_MB"] = residentOpen;
}
BENCHMARK(BM_OpenModule_Engine)->Apply(BenchDatabase::PeriodCountsToAMillion)->Unit(benchmark::kMillisecond);

void BM_OpenModule_RawSqlite(benchmark::State& state) {
    const QString path = BenchDatabase::EnterFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TRawDatabase database(path);
        int rows = 0;
        for (const char* sql :
             {"SELECT rowid, * FROM TClient ORDER BY rowid", "SELECT rowid, * FROM TRoom ORDER BY rowid",
              "SELECT rowid, * FROM TPeriod ORDER BY rowid"})
            rows += TRawStatement(database, sql).ReadAll();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_OpenModule_RawSqlite)->Apply(BenchDatabase::PeriodCountsToAMillion)->Unit(benchmark::kMillisecond);

} // namespace
