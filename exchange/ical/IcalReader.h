// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTimeZone>

// One event of a calendar, as the nights it holds: from its first day to its last day, both
// included, as the periods of the program count them.
struct TIcalEvent {
    QString Uid;
    QDate FirstDay;
    QDate LastDay;
    QString Summary;
    bool Cancelled = false;

    bool operator==(const TIcalEvent& other) const = default;
};

// Reads every event of an iCalendar text (RFC 5545), in the order of the text. The event holds
// the days from its start to the day before its end: an event that ends on the day after its
// last night, as the booking platforms write them. Times of day, in UTC, in a named zone or
// floating, are taken to the day they fall on in the local zone. An event without UID gets one
// made of its dates and summary; a UID met again gets a numbered one, so that no event is lost.
// A text that is not a whole, well-formed calendar throws EFeedError: an event left out or cut
// short must never pass for a cancelled one.
QList<TIcalEvent> ReadIcalEvents(const QByteArray& data, const QTimeZone& localZone);
