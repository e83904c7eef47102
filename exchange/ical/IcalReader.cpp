// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/IcalReader.h"

#include "exchange/ical/FeedError.h"
#include "exchange/ical/IcalLines.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {

// The name and parameter keys are upper-cased for comparison. The value is kept raw: text escapes
// are undone only where a property needs it.
struct TContentLine {
    QString Name;
    QHash<QString, QString> Parameters;
    QString Value;
};

// Every error names the physical line where the problem started, so a user can find it in the
// feed.
[[noreturn]] void Malformed(const QString& reason, int lineNumber) {
    throw EFeedError(QStringLiteral("Le calendrier n'est pas valide : %1 (ligne %2).")
                         .arg(reason, QString::number(lineNumber)));
}

// name *(";" param "=" value *("," value)) ":" value; a quoted parameter value may hold ";", ":"
// and ",". Only the first value of a parameter is kept: none that is read here has several.
std::optional<TContentLine> ParseContentLine(const QString& line) {
    TContentLine content;
    qsizetype i = 0;
    // The name runs to the first ";" or ":". A line with an empty name is rejected.
    while (i < line.size() && line[i] != QLatin1Char(';') && line[i] != QLatin1Char(':'))
        ++i;
    content.Name = line.first(i).trimmed().toUpper();
    if (content.Name.isEmpty())
        return std::nullopt;
    while (i < line.size() && line[i] == QLatin1Char(';')) {
        // Every parameter must have an "=". The key is what lies between the ";" and the "=".
        const qsizetype equals = line.indexOf(QLatin1Char('='), i + 1);
        if (equals < 0)
            return std::nullopt;
        const QString key = line.sliced(i + 1, equals - i - 1).trimmed().toUpper();
        QString value;
        bool first = true;
        i = equals + 1;
        for (;;) {
            QString part;
            // A quoted value runs to the next double quote, with no escapes. The quotes are
            // stripped and any ";", ":" or "," inside is kept.
            if (i < line.size() && line[i] == QLatin1Char('"')) {
                const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
                if (close < 0)
                    return std::nullopt;
                part = line.sliced(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype from = i;
                while (i < line.size() && line[i] != QLatin1Char(';') && line[i] != QLatin1Char(':') &&
                       line[i] != QLatin1Char(','))
                    ++i;
                part = line.sliced(from, i - from);
            }
            // Only the first part of a list is kept: "X=a,b" stores "a". The loop still reads the
            // later parts so that i ends past them.
            if (first)
                value = part;
            first = false;
            if (i < line.size() && line[i] == QLatin1Char(','))
                ++i;
            else
                break;
        }
        content.Parameters.insert(key, value);
    }
    // Once the parameters end, the next character must be ":". For example
    // "DTSTART;VALUE=DATE:20240105" gives name DTSTART, parameters {VALUE: DATE} and value
    // 20240105.
    if (i >= line.size() || line[i] != QLatin1Char(':'))
        return std::nullopt;
    // The value is everything after the first unquoted colon, so it may itself hold colons.
    content.Value = line.sliced(i + 1);
    return content;
}

// A DATE or a DATE-TIME value with the zone it is written in.
struct TIcalTime {
    QDate Date;
    QTime Time;
    bool IsDate = true;
    // A UTC time has IsUtc set and leaves Zone invalid. A floating time has both unset.
    bool IsUtc = false;
    QTimeZone Zone; // invalid for a floating time, which is the local time
};

// A zone named by TZID: an IANA name, a Windows name, or a name that ends with an IANA one
// ("/mozilla.org/20050126_1/Europe/Paris"). A zone no one can name is taken as local time.
QTimeZone ZoneNamed(const QString& tzid) {
    const QByteArray id = tzid.trimmed().toUtf8();
    if (id.isEmpty())
        return {};
    // Three lookups are tried in turn: the name as an IANA id, then as a Windows id, then each
    // tail from the second slash-separated piece on. "/mozilla.org/20050126_1/Europe/Paris" is
    // tried as "mozilla.org/20050126_1/Europe/Paris" and so on until "Europe/Paris" is found.
    if (QTimeZone::isTimeZoneIdAvailable(id))
        return QTimeZone(id);
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
    if (!iana.isEmpty())
        return QTimeZone(iana);
    const QList<QByteArray> parts = id.split('/');
    for (qsizetype from = 1; from < parts.size(); ++from) {
        const QByteArray tail = parts.mid(from).join('/');
        if (QTimeZone::isTimeZoneIdAvailable(tail))
            return QTimeZone(tail);
    }
    return {};
}

// Reads count ASCII digits starting at from. It fails on the first non-digit or past the end:
// Digits("20240105", 4, 2, m) gives m = 1.
bool Digits(const QString& text, qsizetype from, qsizetype count, int& value) {
    value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return true;
}

// Three forms are accepted: 8 characters for a date, 15 for a zoned or floating time such as
// "20240105T140000", and 16 ending in Z for UTC. A time part under VALUE=DATE is refused.
TIcalTime ParseTime(const TContentLine& property, int lineNumber) {
    const QString value = property.Value.trimmed();
    TIcalTime time;
    int year = 0, month = 0, day = 0;
    bool valid = value.size() >= 8 && Digits(value, 0, 4, year) && Digits(value, 4, 2, month) &&
                 Digits(value, 6, 2, day);
    time.Date = QDate(year, month, day);
    // The date is checked before the time, so "20240230" fails as a date.
    valid = valid && time.Date.isValid();
    const bool declaredDate = property.Parameters.value(QStringLiteral("VALUE"))
                                  .compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0;
    if (valid && value.size() == 8) {
        time.IsDate = true;
    } else if (valid && !declaredDate && (value.size() == 15 || value.size() == 16) &&
               value[8] == QLatin1Char('T')) {
        int hour = 0, minute = 0, second = 0;
        valid = Digits(value, 9, 2, hour) && Digits(value, 11, 2, minute) && Digits(value, 13, 2, second);
        // A leap second is read as the last second of its minute.
        time.Time = QTime(hour, minute, std::min(second, 59));
        valid = valid && time.Time.isValid();
        time.IsDate = false;
        time.IsUtc = value.size() == 16;
        if (time.IsUtc && value[15] != QLatin1Char('Z'))
            valid = false;
        // TZID is only looked up for a time without Z. An unknown or absent zone leaves the time
        // floating.
        if (!time.IsUtc)
            time.Zone = ZoneNamed(property.Parameters.value(QStringLiteral("TZID")));
    } else {
        valid = false;
    }
    if (!valid)
        Malformed(QStringLiteral("la date « %1 » de %2 est illisible").arg(value, property.Name), lineNumber);
    return time;
}

// A floating time gives an invalid QDateTime. Callers take that to mean the wall-clock date and
// time are already local.
QDateTime Instant(const TIcalTime& time) {
    if (time.IsUtc)
        return QDateTime(time.Date, time.Time, QTimeZone::utc());
    if (time.Zone.isValid())
        return QDateTime(time.Date, time.Time, time.Zone);
    return {};
}

// The day a value falls on in the local zone; a date, or a floating time, is already local.
QDate LocalDay(const TIcalTime& time, const QTimeZone& localZone) {
    if (time.IsDate)
        return time.Date;
    const QDateTime instant = Instant(time);
    // A UTC time such as 20240105T230000Z falls on 2024-01-06 in a zone one hour ahead of UTC.
    return instant.isValid() ? instant.toTimeZone(localZone).date() : time.Date;
}

// dur-value: ["+" / "-"] "P" (dur-date / dur-time / dur-week). Returns the end as a value of the
// start's kind; a negative duration ends the event where it starts.
TIcalTime EndAfter(const TIcalTime& start, const TContentLine& duration, int lineNumber) {
    // The groups are: 1 the sign, 2 weeks, 3 days, 4 hours, 5 minutes, 6 seconds. The expression
    // is static, so it is compiled once for all calls.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([+-])?P(?:(\d+)W|(?:(\d+)D)?(?:T(?:(\d+)H)?(?:(\d+)M)?(?:(\d+)S)?)?)$)"));
    const QString value = duration.Value.trimmed().toUpper();
    const QRegularExpressionMatch match = pattern.match(value);
    // The expression also matches "P" and forms ending in "T" that carry no amount, so those are
    // refused here.
    if (!match.hasMatch() || value == QLatin1String("P") || value.endsWith(QLatin1Char('T')))
        Malformed(QStringLiteral("la durée « %1 » est illisible").arg(duration.Value.trimmed()), lineNumber);
    // A negative duration leaves the end at the start, so MakeEvent gives a one-day event.
    if (match.captured(1) == QLatin1String("-"))
        return start;
    // "P1W2D" gives 9 days, and "PT1H30M" gives 5400 seconds.
    const qint64 days = match.captured(2).toLongLong() * 7 + match.captured(3).toLongLong();
    const qint64 seconds = match.captured(4).toLongLong() * 3600 + match.captured(5).toLongLong() * 60 +
                           match.captured(6).toLongLong();
    TIcalTime end = start;
    // For a date start only whole days count. "PT36H" on a DATE adds nothing.
    if (start.IsDate) {
        end.Date = start.Date.addDays(days);
        return end;
    }
    QDateTime moved = Instant(start);
    // A floating start is moved as if it were UTC, so that no daylight-saving jump changes its
    // wall-clock result.
    if (!moved.isValid())
        moved = QDateTime(start.Date, start.Time, QTimeZone::utc());
    moved = moved.addDays(days).addSecs(seconds);
    // The end is brought back to the start's zone. Its IsUtc and Zone are copied from start, so
    // LocalDay reads both ends the same way.
    const QDateTime inStartZone = start.IsUtc || !start.Zone.isValid() ? moved : moved.toTimeZone(start.Zone);
    end.Date = inStartZone.date();
    end.Time = inStartZone.time();
    return end;
}

// What one VEVENT said, before its days are worked out.
struct TEventLines {
    // LineNumber is the line of BEGIN:VEVENT. StartLine and EndLine point errors at the date
    // lines, and EndLine serves both DTEND and DURATION.
    int LineNumber = 0;
    std::optional<TContentLine> Start;
    std::optional<TContentLine> End;
    std::optional<TContentLine> Duration;
    int StartLine = 0;
    int EndLine = 0;
    QString Uid;
    QString RecurrenceId;
    QString Summary;
    bool Cancelled = false;
};

TIcalEvent MakeEvent(const TEventLines& lines, const QTimeZone& localZone) {
    if (!lines.Start)
        Malformed(QStringLiteral("un événement n'a pas de date de début (DTSTART)"), lines.LineNumber);
    const TIcalTime start = ParseTime(*lines.Start, lines.StartLine);
    TIcalTime end = start;
    // DTEND wins over DURATION. With neither, a date start lasts one day, while a timed start ends
    // where it starts.
    if (lines.End)
        end = ParseTime(*lines.End, lines.EndLine);
    else if (lines.Duration)
        end = EndAfter(start, *lines.Duration, lines.EndLine);
    else if (start.IsDate)
        end.Date = start.Date.addDays(1);

    TIcalEvent event;
    event.FirstDay = LocalDay(start, localZone);
    // The end is the day after the last night, whether it is a date or the morning of departure.
    event.LastDay = std::max(event.FirstDay, LocalDay(end, localZone).addDays(-1));
    event.Summary = lines.Summary;
    event.Cancelled = lines.Cancelled;
    event.Uid = lines.Uid;
    // A RECURRENCE-ID is added so that a changed occurrence does not share the master event's UID.
    if (!lines.RecurrenceId.isEmpty())
        event.Uid += QLatin1Char('#') + lines.RecurrenceId;
    // The made-up UID is "sans-uid-" followed by 16 hex digits of the SHA-1 of
    // "first/last/summary". The same event read again gets the same UID, but any RECURRENCE-ID is
    // not part of it.
    if (lines.Uid.isEmpty()) {
        const QByteArray content = (event.FirstDay.toString(Qt::ISODate) + QLatin1Char('/') +
                                    event.LastDay.toString(Qt::ISODate) + QLatin1Char('/') + event.Summary)
                                       .toUtf8();
        event.Uid =
            QStringLiteral("sans-uid-") +
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex().left(16));
    }
    return event;
}

} // namespace

QList<TIcalEvent> ReadIcalEvents(const QByteArray& data, const QTimeZone& localZone) {
    const QList<TUnfoldedLine> lines = UnfoldedIcalLines(data);
    if (lines.isEmpty())
        throw EFeedError(QStringLiteral("Le calendrier est vide : ce n'est pas un calendrier iCalendar."));

    QList<TIcalEvent> events;
    QSet<QString> uids;
    // Holds the upper-cased names of the open components, innermost last. Its size gives the
    // nesting depth.
    QStringList open;
    bool sawCalendar = false;
    std::optional<TEventLines> event;
    for (const TUnfoldedLine& physical : lines) {
        // Text is decoded only after unfolding, once folds that split a UTF-8 sequence have been
        // joined back.
        const std::optional<TContentLine> line = ParseContentLine(QString::fromUtf8(physical.Text));
        if (!line) {
            // A line that cannot be read before any BEGIN means the data is not a calendar at all.
            // After a BEGIN it is a broken calendar.
            if (!sawCalendar)
                throw EFeedError(QStringLiteral(
                    "Ce n'est pas un calendrier iCalendar (BEGIN:VCALENDAR manque au début)."));
            Malformed(QStringLiteral("la ligne « %1 » est illisible")
                          .arg(QString::fromUtf8(physical.Text.left(60))),
                      physical.LineNumber);
        }
        const QString value = line->Value.trimmed().toUpper();
        if (line->Name == QLatin1String("BEGIN")) {
            // Only VCALENDAR may open at the top level, and it may not nest. Several calendars one
            // after another are accepted.
            if (open.isEmpty() && value != QLatin1String("VCALENDAR"))
                Malformed(QStringLiteral("« BEGIN:%1 » hors de tout calendrier").arg(value),
                          physical.LineNumber);
            if (!open.isEmpty() && value == QLatin1String("VCALENDAR"))
                Malformed(QStringLiteral("un calendrier s'ouvre dans un autre"), physical.LineNumber);
            // Only a VEVENT directly inside the calendar is read. A VEVENT nested deeper is
            // tracked in open but left out.
            if (value == QLatin1String("VEVENT") && open.size() == 1) {
                event.emplace();
                event->LineNumber = physical.LineNumber;
            }
            sawCalendar = true;
            open.append(value);
            continue;
        }
        if (open.isEmpty()) {
            if (!sawCalendar)
                throw EFeedError(QStringLiteral(
                    "Ce n'est pas un calendrier iCalendar (BEGIN:VCALENDAR manque au début)."));
            Malformed(QStringLiteral("« %1 » hors de tout calendrier").arg(line->Name), physical.LineNumber);
        }
        if (line->Name == QLatin1String("END")) {
            // END must close the innermost open component. Both names are upper-cased, so
            // "end:vevent" closes "BEGIN:VEVENT".
            if (value != open.last())
                Malformed(QStringLiteral("« END:%1 » ferme « BEGIN:%2 »").arg(value, open.last()),
                          physical.LineNumber);
            open.removeLast();
            // After the pop, a size of 1 means the closed VEVENT sat directly in the calendar.
            // MakeEvent throws if its dates cannot be read.
            if (value == QLatin1String("VEVENT") && open.size() == 1) {
                TIcalEvent made = MakeEvent(*event, localZone);
                const QString uid = made.Uid;
                // A repeated UID "x" becomes "x#2", then "x#3", and so on, trying until a free one
                // is found.
                for (int n = 2; uids.contains(made.Uid); ++n)
                    made.Uid = uid + QLatin1Char('#') + QString::number(n);
                uids.insert(made.Uid);
                events.append(made);
                event.reset();
            }
            continue;
        }
        // Only the event's own properties count, not those of an alarm inside it.
        if (!event || open.size() != 2)
            continue;
        if (line->Name == QLatin1String("DTSTART")) {
            // A property given twice keeps its last occurrence.
            event->Start = line;
            event->StartLine = physical.LineNumber;
        } else if (line->Name == QLatin1String("DTEND")) {
            event->End = line;
            event->EndLine = physical.LineNumber;
        } else if (line->Name == QLatin1String("DURATION")) {
            event->Duration = line;
            event->EndLine = physical.LineNumber;
        } else if (line->Name == QLatin1String("UID")) {
            // The UID is kept raw, without unescaping, so it compares exactly with earlier reads.
            event->Uid = line->Value.trimmed();
        } else if (line->Name == QLatin1String("RECURRENCE-ID")) {
            event->RecurrenceId = line->Value.trimmed();
        } else if (line->Name == QLatin1String("SUMMARY")) {
            event->Summary = UnescapedIcalText(line->Value).trimmed();
        } else if (line->Name == QLatin1String("STATUS")) {
            // value is already trimmed and upper-cased, so "cancelled" also counts.
            event->Cancelled = value == QLatin1String("CANCELLED");
        }
    }
    // A component left open means the text was cut short, so nothing is returned rather than a
    // partial list.
    if (!open.isEmpty())
        throw EFeedError(
            QStringLiteral("Le calendrier est incomplet : « END:%1 » manque à la fin, il a sans doute "
                           "été coupé pendant sa lecture.")
                .arg(open.last()));
    return events;
}
