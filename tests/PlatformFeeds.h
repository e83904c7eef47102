// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Calendars in the shapes the booking platforms publish, written for the tests: their PRODID,
// their summaries, their line endings and folds.
namespace PlatformFeeds {

// Airbnb: CRLF, a booking "Reserved" with a folded description, blocked days
// "Airbnb (Not available)".
QByteArray Airbnb();
// Booking.com: LF only, after a byte order mark; "CLOSED - Not available".
QByteArray BookingCom();
// Abritel/Vrbo: a booking whose summary names the guest, a cancelled one.
QByteArray Abritel();
// A calendar program's feed: times of day in a named zone with its VTIMEZONE, one in UTC, one
// floating, one with a duration.
QByteArray TimedEvents();

// A calendar of all-day events, one per line "UID first-day day-after-last summary".
QByteArray AllDayCalendar(const QList<std::tuple<QString, QString, QString, QString>>& events,
                          const QByteArray& lineEnd = "\r\n");

} // namespace PlatformFeeds
