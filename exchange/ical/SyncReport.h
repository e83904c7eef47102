// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What a synchronisation did with one event.
enum class TSyncOutcome {
    Imported, // a new period
    Moved,    // its period follows the event's new dates
    Updated,  // its period takes the event's new summary or the feed's label
    Removed,  // gone from the feed: its period, unchanged since the import, is deleted
    Refused,  // shares a day with another period of the room: nothing written
    Kept,     // gone from the feed, but its period was changed since the import: kept
    Diverged, // moved in the feed, but its period was moved by someone since: left where it is
};

struct TSyncEntry {
    TSyncOutcome Outcome = TSyncOutcome::Imported;
    // The event's days (new days for a move).
    QDate FirstDay;
    QDate LastDay;
    // The period's own days, where they differ from the event's.
    QDate PeriodFirstDay;
    QDate PeriodLastDay;
    // The period in the way of a refused one.
    QString OtherName;
    QDate OtherFirstDay;
    QDate OtherLastDay;
};

struct TFeedReport {
    QString Room;
    QString Label;
    // Empty when the feed was read; otherwise why it could not be, and then nothing of it changed.
    QString Failure;
    int EventCount = 0;
    QList<TSyncEntry> Entries;
};

struct TSyncReport {
    QList<TFeedReport> Feeds;
    bool Cancelled = false;
    // The rooms whose periods changed, for the calendars published after each change.
    QStringList ChangedRooms;
    // Set when the calendars were published after the synchronisation, and how it went.
    QString Publication;

    int Count(TSyncOutcome outcome) const;
    int UnreadableFeeds() const;
    // The report for the user, one line per feed and per event that changed or was refused, then
    // the totals; roomWord is the user's word for the rented unit.
    QString Text(const QString& roomWord) const;
};
