// SPDX-License-Identifier: GPL-3.0-or-later
#include "onlinecalendars/ExportAfterChange.h"

#include "data/QuimbelDataModule.h"
#include "exchange/ical/CalendarExport.h"
#include "exchange/ical/CalendarTables.h"
#include "platform/Error.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Dialogs.h"

#include <exception>

// Only the insert, edit and delete buttons can make it active, and only when the stored settings
// ask for publication after each change and name a folder. The count of exceptions already in
// flight is taken first, so that the destructor can tell a normal end of the handler from an
// unwinding one.
TCalendarExportAfterChange::TCalendarExportAfterChange(QWidget* owner, TNavigateBtn button)
    : FOwner(owner), FUncaughtExceptions(std::uncaught_exceptions()) {
    if (DataModuleQuimbel == nullptr || (button != TNavigateBtn::nbInsert && button != TNavigateBtn::nbEdit &&
                                         button != TNavigateBtn::nbDelete))
        return;
    const TCalendarExportSettings settings = CalendarExportSettings(DataModuleQuimbel->ADOConnection);
    if (!settings.AfterEachChange || settings.Folder.isEmpty())
        return;
    FActive = true;
    FFolder = settings.Folder;
    FGuestNames = settings.GuestNames;
    TADOTable& periods = DataModuleQuimbel->ADOTablePeriod;
    // After a deletion the deleted row is gone and its room can't be read, so every room is
    // published.
    FEveryRoom = button == TNavigateBtn::nbDelete;
    // The navigator has already begun its insert: the row it added is not a period yet.
    FPeriodsBefore = periods.RecordCount() - (periods.State() == TDataSetState::Insert ? 1 : 0);
    // The row holds its old room only when the edit has already begun. That room is kept so that a
    // period moved to another room also republishes the room it left.
    if (button == TNavigateBtn::nbEdit && periods.State() == TDataSetState::Edit)
        FRoomBefore = periods.FieldByName(QStringLiteral("CHAMBRE"))->AsString();
}

TCalendarExportAfterChange::~TCalendarExportAfterChange() {
    // More uncaught exceptions than at construction means the handler is ending by a throw. The
    // action failed, so nothing is published.
    if (!FActive || std::uncaught_exceptions() > FUncaughtExceptions || DataModuleQuimbel == nullptr)
        return;
    try {
        TADOTable& periods = DataModuleQuimbel->ADOTablePeriod;
        QStringList rooms;
        if (!FEveryRoom) {
            if (!FRoomBefore.isEmpty())
                rooms << FRoomBefore;
            // The current row's room counts when a row was added or an edit was begun. With 5
            // periods before, 6 now adds the room. Still 5, with no room before, adds none and
            // publishes nothing.
            if (!periods.IsEmpty() && (periods.RecordCount() > FPeriodsBefore || !FRoomBefore.isEmpty()))
                rooms << periods.FieldByName(QStringLiteral("CHAMBRE"))->AsString();
            if (rooms.isEmpty())
                return;
        }
        // For a deletion the list stays empty, which is how every room is asked for.
        ExportCalendars(DataModuleQuimbel->ADOConnection, FFolder, FGuestNames, rooms);
    } catch (const EQuimbelsError& error) {
        // A destructor must not let the error escape. The change is already stored, so the failure
        // only becomes a warning.
        MessageBox(
            FOwner,
            QStringLiteral("La modification est enregistrée, mais les calendriers en ligne n'ont pas pu être "
                           "exportés :\n%1")
                .arg(error.Text()),
            QStringLiteral("Calendriers en ligne"), TMsgDlgType::Warning, mbOK);
    }
}
