// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

class TADOQuery;
class TADOTable;
class TDataModuleQuimbel;

// The engine side of the benchmarks: the data module, and queries run the way the main window
// runs them.
namespace BenchEngine {

// A data module over the file of this size, made once and kept while the benchmarks ask for
// the same size: making one reads every row, which would drown a short measurement.
TDataModuleQuimbel& SharedModule(int periodCount);
// The data module over the database of the current folder, kept while the benchmarks ask for the
// same folder; one module at a time, so that a million rows are never held twice.
TDataModuleQuimbel& ModuleOfCurrentFolder();
void ReleaseSharedModule();

// Close, new text, open: what the main window does for every query it runs.
void RunQuery(TADOQuery& query, const QString& sql);

// A template of app/Constants.h with each of its quoted placeholders replaced.
QString Filled(const QString& templateText, const std::vector<std::pair<QString, QString>>& values);

// Deletes the periods a benchmark added at the end of the table, and fails the benchmark when the
// table does not come back to the size it had.
void RemoveAddedPeriods(benchmark::State& state, TADOTable& periods, int added, int periodCount);

} // namespace BenchEngine
