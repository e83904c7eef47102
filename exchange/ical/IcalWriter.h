// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// One period as a calendar publishes it: its identifier, its first and last booked days, and the
// text the platforms show for it.
struct TPublishedPeriod {
    qint32 Id = 0;
    QDate FirstDay;
    QDate LastDay;
    QString Summary;
};

// The iCalendar text (RFC 5545) of one room's calendar: one all-day event per period, whose end
// is the day after its last day, as the platforms read it. The UID is made of the identifier and
// the dates, so that it stays the same while the period is unchanged; stamp is the time of the
// writing, in UTC.
QByteArray IcalCalendarText(const QString& calendarName, const QList<TPublishedPeriod>& periods,
                            const QDateTime& stamp);

// The text a calendar would have without its time stamps, to tell whether anything else changed.
QByteArray IcalTextWithoutStamps(const QByteArray& calendar);
