// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;
enum class TNavigateBtn;

// Publishes again the calendars of the rooms that an action of the period navigator touched, when
// the user asked for calendars published after each change. Made as the action's handler starts,
// it publishes when the handler ends: the room a modified period left and the one it is in, the
// room of an added period, every room after a deletion (the deleted row is gone by then; files
// whose events did not change are not rewritten). An action that fails publishes nothing, and a
// publication that fails is reported without undoing the booking.
class TCalendarExportAfterChange {
public:
    TCalendarExportAfterChange(QWidget* owner, TNavigateBtn button);
    ~TCalendarExportAfterChange();
    TCalendarExportAfterChange(const TCalendarExportAfterChange&) = delete;
    TCalendarExportAfterChange& operator=(const TCalendarExportAfterChange&) = delete;

private:
    QWidget* FOwner;
    bool FActive = false;
    bool FEveryRoom = false;
    int FPeriodsBefore = 0;
    QString FRoomBefore;
    QString FFolder;
    bool FGuestNames = false;
    int FUncaughtExceptions;
};
