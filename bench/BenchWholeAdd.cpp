// SPDX-License-Identifier: GPL-3.0-or-later
// A whole booking as the user makes it in the main window: the click on the period navigator's
// insert button, the period dialog filled and confirmed, the save, the return to the main window
// (its refresh on activation) and the new row current in the period grid. Timed on the wall
// clock: the commit waits for the disk. BM_AddPeriod_RawSqlite is its floor.

#include "app/Quimbels.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchEngine.h"
#include "bookings/AddPeriodDlg.h"
#include "data/QuimbelDataModule.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

void BM_WholeAdd_MainWindow(benchmark::State& state) {
    const int periodCount = static_cast<int>(state.range(0));
    TDataModuleQuimbel& module = BenchEngine::SharedModule(periodCount);
    DataModuleQuimbel = &module;
    TFormMainQuimbel form;
    form.ConnectDataModule(&module);
    form.show();
    QApplication::processEvents();
    TADOTable& periods = module.ADOTablePeriod;
    const QString client = BenchDatabase::ClientName(7);
    const QString room = BenchDatabase::RoomName(12);

    // The user picks a client and the room, types the next free days and the amounts, confirms.
    int added = 0;
    TDialogAnswers answers;
    answers.OnModal = [&](QDialog* shown) {
        auto* dialog = dynamic_cast<TFormAddPeriod*>(shown);
        dialog->ComboBoxNames->SetItemIndex(dialog->ComboBoxNames->findText(client));
        dialog->ComboBoxRooms->SetItemIndex(dialog->ComboBoxRooms->findText(room));
        dialog->DateTimePickerFrom->setDate(QDate(2026, 1, 1).addDays(2 * added));
        dialog->DateTimePickerTo->setDate(QDate(2026, 1, 2).addDays(2 * added));
        dialog->EditAccompte->setText(QStringLiteral("10"));
        dialog->EditTarif->setText(QStringLiteral("20"));
        dialog->SpeedButtonAdd->click();
        return dialog->result();
    };
    for (auto _ : state) {
        const int before = periods.RecordCount();
        form.DBNavigatorPeriod->BtnClick(TNavigateBtn::nbInsert);
        form.EvOnActivateForm();
        QApplication::processEvents();
        if (periods.RecordCount() != before + 1 ||
            form.DBGridPeriod->currentIndex().row() != periods.RecNo() || !answers.Messages().isEmpty()) {
            state.SkipWithError("the period was not added and shown");
            break;
        }
        ++added;
    }
    BenchEngine::RemoveAddedPeriods(state, periods, added, periodCount);
}
BENCHMARK(BM_WholeAdd_MainWindow)
    ->Apply(BenchDatabase::PeriodCountsToAMillion)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
