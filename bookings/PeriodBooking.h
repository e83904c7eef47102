// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class TAddPeriodData;
class TDataModuleQuimbel;

// The one place where a period is checked and written: the period dialog's confirmations, and
// anything else that books (an import), go through it. The overlap test, the choice of a new
// identifier and the write run in one write transaction, so that no other program writing to the
// file (a second desk, an import, the admin tool) can slip a period in between: two periods of one
// room never share a day, and no identifier is given twice. On a server, where desks do not lock
// one another out, the server's constraints refuse what lost a race: a period another desk booked
// meanwhile is refused as an overlap, and an identifier another desk took gives way to the next.
class TPeriodBooking {
public:
    enum TPeriodCheckMode { NewPeriod = 1, ExistingPeriod = 2 };

    explicit TPeriodBooking(TDataModuleQuimbel& module) : FModule(module) {}

    // Appends the period under the smallest free identifier; the new row becomes the current row
    // of the period table. False, and nothing written, when it shares a day with another of its room.
    bool AddPeriod(const TAddPeriodData& period);
    // Writes into the current row of the period table, which `asRead` was loaded from, the members
    // of `period` that differ from it. False, and nothing written, when the period shares a day
    // with another of its room. A row that another program changed or deleted since it was read
    // raises ERecordChangedError, and nothing is written.
    bool ModifyPeriod(const TAddPeriodData& period, const TAddPeriodData& asRead);

    // True when no stored period of the record's room shares a day with it; in ExistingPeriod
    // mode the period's own row, known by its IDPERIODE, is left out.
    bool CheckPeriodOverlap(const TAddPeriodData& period, TPeriodCheckMode mode);
    // The smallest identifier from 0 up that no stored period holds.
    qint32 NextFreePeriodId();

private:
    bool AddPeriodOnce(const TAddPeriodData& period);
    bool ModifyPeriodOnce(const TAddPeriodData& period, const TAddPeriodData& asRead);

    TDataModuleQuimbel& FModule;
};
