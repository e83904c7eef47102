// SPDX-License-Identifier: GPL-3.0-or-later
// The period list as the user asks for it, through the print button of the main window's period
// tab: the preview to its first page on screen, the whole layout to the page count, and the
// preview's "Enregistrer en PDF...", each beside the raw read of the same rows from the file.
// The dialog seam plays the user: it answers the file dialog and watches the progress steps.
// Each measure is the wall time of one run, repeated; the PDF also gives the processor time of
// the process over the same span (cpu_ms), the fair figure on a busy machine, and the peak
// resident memory of the process so far is reported beside it (run one size alone for a
// session's figure).

#include "app/Quimbels.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchEngine.h"
#include "bench/RawSqlite.h"
#include "data/QuimbelDataModule.h"
#include "platform/report/QRPageView.h"
#include "platform/report/QRPreview.h"
#include "platform/ui/Dialogs.h"
#include "reports/ReportPeriodDlg.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>

namespace {

void ReportSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10000)->Arg(100000)->Arg(1000000);
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
}

double ProcessCpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The main window over the shared data module, shown, with the period list's report form, as
// start-up makes and binds them.
class TSession {
public:
    explicit TSession(int periodCount) : Module(BenchEngine::SharedModule(periodCount)) {
        DataModuleQuimbel = &Module;
        FormReportPeriod = &Report;
        Report.ConnectDataModule(&Module);
        Form.ConnectDataModule(&Module);
        Form.show();
        QApplication::processEvents();
    }
    ~TSession() { FormReportPeriod = nullptr; }

    TDataModuleQuimbel& Module;
    TFormMainQuimbel Form;
    TFormReportPeriod Report;
    TDialogAnswers Answers;
};

// What the user sees of the preview: its page painted.
void LookAt(QWidget* preview) {
    QApplication::processEvents();
    benchmark::DoNotOptimize(qobject_cast<TQRPreview*>(preview)->PageView->grab());
}

void BM_PeriodList_FirstPage(benchmark::State& state) {
    TSession session(static_cast<int>(state.range(0)));
    QElapsedTimer clock;
    double seconds = 0.0;
    const auto firstPage = [&](QWidget* preview) {
        LookAt(preview);
        seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    };
    // Stops the layout once the first page is seen: what follows is the next measure's.
    session.Answers.OnProgress = [&](const TShownProgress& step) {
        firstPage(step.Parent);
        return false;
    };
    session.Answers.OnPreview = firstPage;
    for (auto _ : state) {
        clock.start();
        session.Form.EvOnClickPeriodPrint();
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MB"] = PeakResidentMegabytes();
}

void BM_PeriodList_WholeLayout(benchmark::State& state) {
    TSession session(static_cast<int>(state.range(0)));
    QElapsedTimer clock;
    double seconds = 0.0;
    int pages = 0;
    session.Answers.OnPreview = [&](QWidget* preview) {
        LookAt(preview);
        seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        pages = qobject_cast<TQRPreview*>(preview)->PageCount();
    };
    for (auto _ : state) {
        clock.start();
        session.Form.EvOnClickPeriodPrint();
        state.SetIterationTime(seconds);
    }
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = PeakResidentMegabytes();
}

void BM_PeriodList_SavePdf(benchmark::State& state) {
    TSession session(static_cast<int>(state.range(0)));
    const QString path = QDir::current().filePath(QStringLiteral("periodes.pdf"));
    QElapsedTimer clock;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    session.Answers.OnSaveFile = [&path](const TShownSaveDialog&) { return path; };
    session.Answers.OnPreview = [&](QWidget* preview) {
        clock.start();
        const double cpuStart = ProcessCpuSeconds();
        qobject_cast<TQRPreview*>(preview)->ActionSavePdf->trigger();
        seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        cpuSeconds = ProcessCpuSeconds() - cpuStart;
    };
    qint64 bytes = 0;
    for (auto _ : state) {
        session.Form.EvOnClickPeriodPrint();
        state.SetIterationTime(seconds);
        state.counters["cpu_ms"] = cpuSeconds * 1e3;
        bytes = QFile(path).size();
        QFile::remove(path);
    }
    state.counters["MB_written"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_MB"] = PeakResidentMegabytes();
}

// The floor: every row of the period table read from the file, each of its values taken.
void BM_PeriodList_RawRead(benchmark::State& state) {
    const QString path = BenchDatabase::EnterFolder(static_cast<int>(state.range(0)));
    TRawDatabase database(path);
    TRawStatement select(database,
                         "SELECT IDPERIODE, NOM, CHAMBRE, DATEDEBUT, DATEFIN, ACCOMPTE, TARIF, NOTE "
                         "FROM TPeriod");
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        benchmark::DoNotOptimize(select.ReadAll());
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}

BENCHMARK(BM_PeriodList_RawRead)->Apply(ReportSizes);
BENCHMARK(BM_PeriodList_FirstPage)->Apply(ReportSizes);
BENCHMARK(BM_PeriodList_WholeLayout)->Apply(ReportSizes);
BENCHMARK(BM_PeriodList_SavePdf)->Apply(ReportSizes);

} // namespace
