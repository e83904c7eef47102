// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BenchEngine.h"

#include "bench/BenchDatabase.h"
#include "data/QuimbelDataModule.h"

#include <QDir>
#include <memory>

namespace BenchEngine {

namespace {

// The one live module and the folder it was made for.
struct TSharedModule {
    QString Folder;
    std::unique_ptr<TDataModuleQuimbel> Module;
};

// A function-local static, made on the first call.
TSharedModule& Shared() {
    static TSharedModule shared;
    return shared;
}

} // namespace

TDataModuleQuimbel& ModuleOfCurrentFolder() {
    TSharedModule& shared = Shared();
    const QString folder = QDir::currentPath();
    // A module is rebuilt when none exists or the current folder has changed. The old module is
    // reset before the new one is made, so two modules never hold their rows at the same time.
    if (!shared.Module || shared.Folder != folder) {
        shared.Module.reset();
        shared.Module = std::make_unique<TDataModuleQuimbel>();
        shared.Folder = folder;
    }
    return *shared.Module;
}

TDataModuleQuimbel& SharedModule(int periodCount) {
    // EnterFolder sets the current folder that ModuleOfCurrentFolder then compares.
    BenchDatabase::EnterFolder(periodCount);
    return ModuleOfCurrentFolder();
}

void ReleaseSharedModule() {
    Shared().Module.reset();
}

void RunQuery(TADOQuery& query, const QString& sql) {
    query.Close();
    query.SQL.clear();
    query.SQL << sql;
    query.Open();
}

// Replaces every occurrence of each placeholder, one pair at a time in list order.
QString Filled(const QString& templateText, const std::vector<std::pair<QString, QString>>& values) {
    QString text = templateText;
    for (const auto& [placeholder, value] : values)
        text.replace(placeholder, value);
    return text;
}

void RemoveAddedPeriods(benchmark::State& state, TADOTable& periods, int added, int periodCount) {
    // Takes one record off the end of the table for each period added.
    for (; added > 0; --added) {
        periods.Last();
        periods.Delete();
    }
    if (periods.RecordCount() != periodCount)
        state.SkipWithError("the period table did not return to its size");
}

} // namespace BenchEngine
