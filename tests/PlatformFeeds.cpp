// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformFeeds.h"

#include <QList>

namespace PlatformFeeds {

// Two all-day events with CRLF endings; each DTEND is the day after the last day, so the first
// event covers four days. Its DESCRIPTION is folded: the second physical line starts with a space,
// which unfolding removes along with the CRLF before it, and its \n is the escaped newline of
// iCalendar text, not a line break.
QByteArray Airbnb() {
    return "BEGIN:VCALENDAR\r\n"
           "PRODID;X-RICAL-TZSOURCE=TZINFO:-//Airbnb Inc//Hosting Calendar 0.8.8//EN\r\n"
           "CALSCALE:GREGORIAN\r\n"
           "VERSION:2.0\r\n"
           "BEGIN:VEVENT\r\n"
           "DTEND;VALUE=DATE:20240705\r\n"
           "DTSTART;VALUE=DATE:20240701\r\n"
           "UID:1418fb94e984-3b1b5a0c7d2e44f6a9c1e0b2d3f4a5b6@airbnb.com\r\n"
           "DESCRIPTION:Reservation URL: https://www.airbnb.com/hosting/reservations/det\r\n"
           " ails/HMQ4XK2P8Z\\nPhone Number (Last 4 Digits): 4821\r\n"
           "SUMMARY:Reserved\r\n"
           "END:VEVENT\r\n"
           "BEGIN:VEVENT\r\n"
           "DTEND;VALUE=DATE:20240720\r\n"
           "DTSTART;VALUE=DATE:20240715\r\n"
           "UID:7f3d0c2a9e1b-8a6c4e2f0d1b3a5c7e9f1a2b3c4d5e6f7a@airbnb.com\r\n"
           "SUMMARY:Airbnb (Not available)\r\n"
           "END:VEVENT\r\n"
           "END:VCALENDAR\r\n";
}

// Starts with the three bytes of a UTF-8 byte order mark, then ends its lines with LF alone, so a
// reader meets a marked first line and bare LF endings at once; its one event is stamped with a
// UTC DTSTAMP.
QByteArray BookingCom() {
    return "\xEF\xBB\xBF"
           "BEGIN:VCALENDAR\n"
           "VERSION:2.0\n"
           "PRODID:-//admin.booking.com//EN\n"
           "CALSCALE:GREGORIAN\n"
           "METHOD:PUBLISH\n"
           "BEGIN:VEVENT\n"
           "DTSTAMP:20240615T093000Z\n"
           "DTSTART;VALUE=DATE:20240801\n"
           "DTEND;VALUE=DATE:20240805\n"
           "UID:9c2e4f6a8b0d1e3f5a7c9e1b@booking.com\n"
           "SUMMARY:CLOSED - Not available\n"
           "END:VEVENT\n"
           "END:VCALENDAR\n";
}

// Both the PRODID and the first summary hold an escaped comma, \, which a reader turns back into a
// plain comma, and the summary carries accented letters in UTF-8. The second event is marked
// STATUS:CANCELLED while keeping a booking-like summary.
QByteArray Abritel() {
    return "BEGIN:VCALENDAR\r\n"
           "PRODID:-//HomeAway.com\\, Inc.//EN\r\n"
           "VERSION:2.0\r\n"
           "CALSCALE:GREGORIAN\r\n"
           "BEGIN:VEVENT\r\n"
           "UID:4bd3c2a1-e5f6-4789-a012-3456789abcde@vrbo.com\r\n"
           "DTSTAMP:20240610T120000Z\r\n"
           "DTSTART;VALUE=DATE:20240903\r\n"
           "DTEND;VALUE=DATE:20240910\r\n"
           "SUMMARY:Reserved - Hélène\\, famille Le Goff\r\n"
           "END:VEVENT\r\n"
           "BEGIN:VEVENT\r\n"
           "UID:5ce4d3b2-f6a7-4890-b123-456789abcdef@vrbo.com\r\n"
           "DTSTAMP:20240610T120000Z\r\n"
           "DTSTART;VALUE=DATE:20240920\r\n"
           "DTEND;VALUE=DATE:20240922\r\n"
           "STATUS:CANCELLED\r\n"
           "SUMMARY:Reserved - Paul\r\n"
           "END:VEVENT\r\n"
           "END:VCALENDAR\r\n";
}

// The VTIMEZONE holds only a DAYLIGHT rule, and the first event nests a VALARM with a SUMMARY of
// its own, which a reader must not take for the event's. The other events end in Z (UTC), carry no
// zone at all, or give a DURATION of one week in place of a DTEND.
QByteArray TimedEvents() {
    return "BEGIN:VCALENDAR\r\n"
           "VERSION:2.0\r\n"
           "PRODID:-//Calendrier//FR\r\n"
           "BEGIN:VTIMEZONE\r\n"
           "TZID:Europe/Paris\r\n"
           "BEGIN:DAYLIGHT\r\n"
           "TZOFFSETFROM:+0100\r\n"
           "TZOFFSETTO:+0200\r\n"
           "DTSTART:19700329T020000\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
           "END:DAYLIGHT\r\n"
           "END:VTIMEZONE\r\n"
           "BEGIN:VEVENT\r\n"
           "UID:zone@exemple.fr\r\n"
           "DTSTART;TZID=Europe/Paris:20241004T160000\r\n"
           "DTEND;TZID=Europe/Paris:20241007T110000\r\n"
           "SUMMARY:Séjour\r\n"
           "BEGIN:VALARM\r\n"
           "ACTION:DISPLAY\r\n"
           "SUMMARY:Rappel\r\n"
           "TRIGGER:-P1D\r\n"
           "END:VALARM\r\n"
           "END:VEVENT\r\n"
           "BEGIN:VEVENT\r\n"
           "UID:utc@exemple.fr\r\n"
           "DTSTART:20241011T230000Z\r\n"
           "DTEND:20241013T090000Z\r\n"
           "SUMMARY:Arrivée tardive\r\n"
           "END:VEVENT\r\n"
           "BEGIN:VEVENT\r\n"
           "UID:flottant@exemple.fr\r\n"
           "DTSTART:20241020T150000\r\n"
           "DTEND:20241021T100000\r\n"
           "SUMMARY:Sans fuseau\r\n"
           "END:VEVENT\r\n"
           "BEGIN:VEVENT\r\n"
           "UID:duree@exemple.fr\r\n"
           "DTSTART;VALUE=DATE:20241101\r\n"
           "DURATION:P1W\r\n"
           "SUMMARY:Une semaine\r\n"
           "END:VEVENT\r\n"
           "END:VCALENDAR\r\n";
}

QByteArray AllDayCalendar(const QList<std::tuple<QString, QString, QString, QString>>& events,
                          const QByteArray& lineEnd) {
    // Every line, the calendar's own included, ends with lineEnd, which lets a test build LF-only
    // feeds as well as the default CRLF ones.
    QByteArray text = "BEGIN:VCALENDAR" + lineEnd + "VERSION:2.0" + lineEnd + "PRODID:-//Essai//FR" + lineEnd;
    // Each tuple field is written verbatim after its property name, converted to UTF-8 with
    // nothing escaped or folded, so the dates are passed already in the yyyymmdd form of a DATE
    // value.
    for (const auto& [uid, first, end, summary] : events)
        text += "BEGIN:VEVENT" + lineEnd + "UID:" + uid.toUtf8() + lineEnd +
                "DTSTART;VALUE=DATE:" + first.toUtf8() + lineEnd + "DTEND;VALUE=DATE:" + end.toUtf8() +
                lineEnd + "SUMMARY:" + summary.toUtf8() + lineEnd + "END:VEVENT" + lineEnd;
    return text + "END:VCALENDAR" + lineEnd;
}

} // namespace PlatformFeeds
