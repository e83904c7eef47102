// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ical/CalendarTables.h"

#include <optional>

class TADOConnection;

// A stored period that stands in the way of another.
struct TStoredPeriod {
    qint32 Id = 0;
    QString NOM;
    QDateTime DATEDEBUT;
    QDateTime DATEFIN;
};

// The one place where the online calendars write periods. It holds a write transaction from its
// creation to Commit (BEGIN IMMEDIATE: no other writer can come in between), so that the overlap
// test, the choice of the identifier and the write are one step, and a synchronisation that fails
// halfway leaves the file as it was. A period is never written over another of its room: same room
// name without regard to case, and the two share at least one day.
class TCalendarPeriodWriter {
public:
    explicit TCalendarPeriodWriter(TADOConnection& connection);
    // Rolls back what was not committed.
    ~TCalendarPeriodWriter();
    TCalendarPeriodWriter(const TCalendarPeriodWriter&) = delete;
    TCalendarPeriodWriter& operator=(const TCalendarPeriodWriter&) = delete;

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
    qint32 SmallestFreeId();

    TADOConnection& FConnection;
    bool FOpen = false;
    // Identifiers below this one are all taken: the next search starts there.
    qint64 FAllTakenBelow = 0;
};
