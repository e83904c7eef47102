// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/IcalWriter.h"

#include "exchange/ical/IcalLines.h"

namespace {

// yyyyMMdd without the cost of a general date format: an export writes two per period.
void AppendDate(QByteArray& text, const QDate& date) {
    // Writes the four year digits from the right, then month and day as two digits each: 5 January
    // 2024 becomes "20240105".
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    char digits[8];
    for (int i = 3; i >= 0; --i, year /= 10)
        digits[i] = static_cast<char>('0' + year % 10);
    digits[4] = static_cast<char>('0' + month / 10);
    digits[5] = static_cast<char>('0' + month % 10);
    digits[6] = static_cast<char>('0' + day / 10);
    digits[7] = static_cast<char>('0' + day % 10);
    text.append(digits, 8);
}

} // namespace

QByteArray IcalCalendarText(const QString& calendarName, const QList<TPublishedPeriod>& periods,
                            const QDateTime& stamp) {
    // One stamp in UTC, for example "DTSTAMP:20240105T120000Z", is shared by every event of the
    // export.
    const QByteArray stampLine =
        "DTSTAMP:" + stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    QByteArray text;
    // The sizes are estimates per event, only to avoid repeated growth.
    text.reserve(200 + periods.size() * 190);
    text.append("BEGIN:VCALENDAR\r\n"
                "VERSION:2.0\r\n"
                "PRODID:-//Quimbels//Calendrier des réservations//FR\r\n"
                "CALSCALE:GREGORIAN\r\n"
                "METHOD:PUBLISH\r\n");
    AppendFoldedLine(text, "X-WR-CALNAME:" + EscapedIcalText(calendarName).toUtf8());
    QByteArray line;
    for (const TPublishedPeriod& period : periods) {
        // DTEND is exclusive. A period from 5 to 7 January is written as DTSTART 20240105 and
        // DTEND 20240108.
        const QDate end = period.LastDay.addDays(1);
        text.append("BEGIN:VEVENT\r\n");
        // For example "UID:periode-12-20240105-20240107@quimbels". Moving the period changes its
        // UID.
        line = "UID:periode-" + QByteArray::number(period.Id) + '-';
        AppendDate(line, period.FirstDay);
        line.append('-');
        AppendDate(line, period.LastDay);
        line.append("@quimbels");
        AppendFoldedLine(text, line);
        // The stamp line has no line ending of its own. The next append starts with the CRLF that
        // ends it, so these two appends must stay in this order.
        text.append(stampLine);
        text.append("\r\nDTSTART;VALUE=DATE:");
        AppendDate(text, period.FirstDay);
        text.append("\r\nDTEND;VALUE=DATE:");
        AppendDate(text, end);
        text.append("\r\n");
        AppendFoldedLine(text, "SUMMARY:" + EscapedIcalText(period.Summary).toUtf8());
        text.append("TRANSP:OPAQUE\r\n"
                    "END:VEVENT\r\n");
    }
    text.append("END:VCALENDAR\r\n");
    return text;
}

// Drops each physical line that starts with "DTSTAMP:", together with its line ending. The last
// line is kept whole even without a final newline.
QByteArray IcalTextWithoutStamps(const QByteArray& calendar) {
    QByteArray kept;
    kept.reserve(calendar.size());
    for (qsizetype from = 0; from < calendar.size();) {
        qsizetype end = calendar.indexOf('\n', from);
        end = end < 0 ? calendar.size() : end + 1;
        const QByteArrayView line(calendar.constData() + from, end - from);
        if (!line.startsWith("DTSTAMP:"))
            kept.append(line);
        from = end;
    }
    return kept;
}
