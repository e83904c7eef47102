// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ical/FeedFetcher.h"
#include "exchange/ical/SyncReport.h"

#include <QTimeZone>
#include <functional>

class TDataModuleQuimbel;

struct TSyncOptions {
    TFetchLimits Limits;
    // Told before each feed is read (and every tenth of a second while it downloads), then before
    // the periods are written; returning false cancels the synchronisation, which then writes
    // nothing.
    std::function<bool(int step, int steps, const QString& what)> Progress;
    // The user's word for the rented unit, in the progress texts.
    QString RoomWord = QStringLiteral("CHAMBRE");
};

// Reads every feed, then brings the periods of its room in line with its events, all in one write
// transaction and through the program's booking path and period table:
// - a new event becomes a period of the room, the feed's label as client name and the event's
//   summary as note, unless it shares a day with another period of the room: then it is refused;
// - an event already imported moves its period, and updates its name and note, wherever nobody
//   changed them since the import (a new date is refused like a new period when it overlaps);
// - an event gone from the feed, or cancelled, removes its period if nobody changed it since the
//   import; otherwise the period is kept, and reported this once.
// A feed that cannot be read or is not a well-formed calendar changes nothing of its periods.
// Running it again on the same feeds changes nothing. When the user asked for calendars published
// after each change, those of the rooms that changed are published.
TSyncReport SynchronizeCalendars(TDataModuleQuimbel& module, const TSyncOptions& options = {});
