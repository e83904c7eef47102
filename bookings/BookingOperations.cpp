// SPDX-License-Identifier: GPL-3.0-or-later
// The booking operations of the main window: adding and modifying periods through the period
// dialog, refusing a period that shares a day with another of its room.
#include "app/Constants.h"
#include "app/Quimbels.h"
#include "bookings/AddPeriodDlg.h"
#include "bookings/PeriodBooking.h"
#include "data/AddPeriodData.h"
#include "data/QuimbelDataModule.h"
#include "onlinecalendars/ExportAfterChange.h"
#include "platform/Error.h"
#include "platform/db/EngineError.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Dialogs.h"

#include <QToolButton>
#include <memory>

namespace {

// Keeps the period grid still while a booking is worked out, and lets it show the outcome
// however the work ends.
class TControlsSuspended {
public:
    // Every DisableControls is matched by EnableControls in the destructor, so the grid comes back
    // even when the dialog or the save throws.
    explicit TControlsSuspended(TDataSet* dataSet) : FDataSet(dataSet) { FDataSet->DisableControls(); }
    ~TControlsSuspended() { FDataSet->EnableControls(); }
    TControlsSuspended(const TControlsSuspended&) = delete;
    TControlsSuspended& operator=(const TControlsSuspended&) = delete;

private:
    TDataSet* FDataSet;
};

} // namespace

void TFormMainQuimbel::DBNavigatorPeriodClick(TNavigateBtn Button) {
    // Built before the early return, so it exists for every navigator button, not only insert and
    // edit.
    const TCalendarExportAfterChange calendarsAfterChange(this, Button);
    if (Button != TNavigateBtn::nbInsert && Button != TNavigateBtn::nbEdit)
        return;
    TADOTable& periods = DataModuleQuimbel->ADOTablePeriod;
    const TControlsSuspended suspended(&periods);
    // Read before Cancel, which ends any insert or edit the table was in; the write is then made
    // only through the dialog and TPeriodBooking, and a modification needs a record that was being
    // edited.
    const bool hadCurrentPeriod = periods.State() == TDataSetState::Edit;
    periods.Cancel();
    if (Button == TNavigateBtn::nbInsert)
        AddPeriod();
    else if (hadCurrentPeriod)
        ModifyPeriod();
}

void TFormMainQuimbel::RunPeriodDialog(const QStringList& clientNames, const QStringList& roomNames,
                                       TAddPeriodData& periodData, const QString& caption,
                                       const QString& confirmCaption, const std::function<bool()>& save) {
    // Leaves on cancel or a successful save; a refused overlap or a caught engine error shows its
    // message and opens a fresh dialog on the same record, holding the last entries confirmed.
    // Other exceptions go to the caller.
    for (;;) {
        bool confirmed = false;
        {
            // Owned by the pointer as well as by this window, so it is deleted when the block
            // ends, before save runs.
            const auto dialog = std::make_unique<TFormAddPeriod>(this, &clientNames, &roomNames, &periodData);
            dialog->setWindowTitle(caption);
            dialog->SpeedButtonAdd->setText(confirmCaption);
            confirmed = dialog->ShowModal() == 1;
        }
        if (!confirmed)
            return;
        // A refusal reopens the dialog on what the user typed.
        try {
            if (save())
                return;
            MessageBox(this,
                       QStringLiteral("Cette période recouvrent une ou plusieurs périodes existantes !"),
                       QStringLiteral("Recouvrement"), TMsgDlgType::Error, mbOK);
        } catch (const ERecordChangedError& error) {
            ShowException(error.Text());
        } catch (const EEngineError& error) {
            // The server lost, or a right missing: said at once, and what was typed stays in the
            // dialog for another try once it is mended.
            ShowException(error.Text());
        }
    }
}

void TFormMainQuimbel::AddPeriod() {
    TAddPeriodData periodData;
    QStringList clientNames;
    QStringList roomNames;
    // Both lists are collected even when the first is empty; the results say whether each has any
    // name.
    const bool hasClients = CollectNames(clientNames, &DataModuleQuimbel->ADOQueryQuimbels,
                                         Constants::SqlClientNames, QStringLiteral("NOM"));
    const bool hasRooms = CollectNames(roomNames, &DataModuleQuimbel->ADOQueryQuimbels,
                                       Constants::SqlRoomNames, QStringLiteral("CHAMBRE"));
    if (!hasClients || !hasRooms) {
        MessageBox(
            this,
            QStringLiteral("Impossible de créer une période car latable des clients et/ou des chambres\n"
                           "est/sont vides !"),
            QStringLiteral("Données manquantes"), TMsgDlgType::Error, mbOK);
        return;
    }
    TPeriodBooking booking(*DataModuleQuimbel);
    // The booking's AddPeriod returns false for a period that shares a day with another of its
    // room, which brings the overlap message and the dialog back.
    RunPeriodDialog(clientNames, roomNames, periodData, QStringLiteral("Ajouter une Période..."),
                    QStringLiteral("Ajouter"), [&] { return booking.AddPeriod(periodData); });
}

void TFormMainQuimbel::ModifyPeriod() {
    QStringList clientNames;
    QStringList roomNames;
    CollectNames(clientNames, &DataModuleQuimbel->ADOQueryQuimbels, Constants::SqlClientNames,
                 QStringLiteral("NOM"));
    CollectNames(roomNames, &DataModuleQuimbel->ADOQueryQuimbels, Constants::SqlRoomNames,
                 QStringLiteral("CHAMBRE"));
    TADOTable& periods = DataModuleQuimbel->ADOTablePeriod;
    TAddPeriodData periodData;
    periodData.LoadFromDataSet(&periods);
    // Copied before any dialog changes the record, so every retry compares against the values as
    // read, both to skip an unchanged save and to write only what changed.
    const TAddPeriodData asRead = periodData;
    TPeriodBooking booking(*DataModuleQuimbel);
    RunPeriodDialog(clientNames, roomNames, periodData, QStringLiteral("Modifier une Période..."),
                    QStringLiteral("Modifier"), [&] { return booking.ModifyPeriod(periodData, asRead); });
}
