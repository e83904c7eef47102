// SPDX-License-Identifier: GPL-3.0-or-later
// Converting an owner's Access file: quimbels-admin import as the user runs it, beside the raw
// read of the same file by mdbtools' own mdb-export, and our reader alone.

#include "QuimbelsJetContent.h"
#include "exchange/JetDatabase.h"
#include "tools/AdminCommand.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// One Access file per size, made on first use and kept for the run.
QString AccessFile(int periods) {
    // Both statics live for the whole process, so each size is written once and shared by all
    // three benchmarks; the folder and its files go when the program exits.
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    auto found = files.find(periods);
    if (found != files.end())
        return found->second;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Access-%1.mdb").arg(periods));
    // The first count is a tenth of the periods, kept between 20 and 10000: 1000 periods give 100,
    // 100000 give 10000. The file is written before the timed loop starts.
    WriteJetFile(path, QuimbelsJetContent({std::min(10000, std::max(20, periods / 10)), 1000, periods, 1}));
    return files.emplace(periods, path).first->second;
}

// Each benchmark runs once per size, and the size reaches it as range(0).
void Sizes(benchmark::internal::Benchmark* benchmark) {
    for (int periods : {1000, 10000, 100000})
        benchmark->Arg(periods);
}

void BM_AccessImport_Command(benchmark::State& state) {
    const QString source = AccessFile(static_cast<int>(state.range(0)));
    QTemporaryDir target;
    const QString path = QDir(target.path()).filePath(QStringLiteral("Quimbels.mdb"));
    for (auto _ : state) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // A failed import reports the command's error output as the reason the benchmark is
        // skipped.
        if (RunAdminCommand({QStringLiteral("import"), source, path}, outStream, errStream) != AdminDone)
            state.SkipWithError(err.toUtf8().constData());
        // Deleting the target is left out of the timing, so each timed import begins without an
        // existing target file.
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AccessImport_Command)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AccessImport_RawMdbExport(benchmark::State& state) {
    const QString source = AccessFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const char* table : {"TClient", "TRoom", "TPeriod"}) {
            QProcess exporter;
            // One external process per table; the sizes of their outputs are summed so the work
            // cannot be optimised away.
            exporter.start(QStringLiteral("mdb-export"), {source, QString::fromLatin1(table)});
            exporter.waitForFinished(-1);
            bytes += exporter.readAllStandardOutput().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_AccessImport_RawMdbExport)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AccessImport_ReaderOnly(benchmark::State& state) {
    const QString source = AccessFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The file is opened again on each iteration, so opening is timed along with the reading;
        // the row callback only counts rows.
        const auto database = OpenJetDatabase(source);
        qint64 rows = 0;
        for (const char* table : {"TClient", "TRoom", "TPeriod"})
            database->ReadRows(QString::fromLatin1(table), [&](const TJetRow&) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_AccessImport_ReaderOnly)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
