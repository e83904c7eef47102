// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ical/CalendarTables.h"
#include "platform/db/Transaction.h"

#include <QVariant>
#include <optional>

class TDataModuleQuimbel;

// A stored period that stands in the way of another.
struct TStoredPeriod {
    qint32 Id = 0;
    QString NOM;
    QDateTime DATEDEBUT;
    QDateTime DATEFIN;
};

// Where the online calendars write periods: through the program's one booking path, so that the
// overlap test, the choice of the identifier and the write are one step, and through the period
// table, which therefore shows what was written. It holds a write transaction from its creation to
// Commit, so that a synchronisation that fails halfway leaves the file, and the table, as they
// were. A period is never written over another of its room.
class TCalendarPeriodWriter {
public:
    explicit TCalendarPeriodWriter(TDataModuleQuimbel& module);
    TCalendarPeriodWriter(const TCalendarPeriodWriter&) = delete;
    TCalendarPeriodWriter& operator=(const TCalendarPeriodWriter&) = delete;

    // Keeps what was written; the period that was current in the table is current again.
    void Commit();

    std::optional<TPeriodValues> Read(qint32 id);
    // The first period of the room, other than the excluded one, that shares a day with the dates.
    std::optional<TStoredPeriod> Overlapping(const QString& room, const QDateTime& first,
                                             const QDateTime& last, qint32 excluded = -1);
    // Appends the period under the smallest free identifier, unless another of its room shares a
    // day with it: then nothing is written and that period is returned.
    std::optional<TStoredPeriod> Append(const TPeriodValues& values, qint32& id);
    // Writes the values that differ from the stored ones; new dates are tested like a new period's.
    std::optional<TStoredPeriod> Update(qint32 id, const TPeriodValues& stored, const TPeriodValues& values);
    void Remove(qint32 id);

private:
    // Before the first write, reads the period table again inside the transaction, so that it
    // holds every period of the file, those written by other programs included; a synchronisation
    // that changes nothing does not pay for it.
    void ReadTableAgain();
    // Makes the period current in the table.
    void Locate(qint32 id);

    TDataModuleQuimbel& FModule;
    TWriteTransaction FTransaction;
    QVariant FCurrentId;
    bool FTableRead = false;
};
