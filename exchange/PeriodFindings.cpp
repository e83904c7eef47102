// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/PeriodFindings.h"

#include <QHash>
#include <QTime>
#include <algorithm>

namespace {

// Checks the periods read from the Access table for what the program would later refuse or keep
// unusual, and words each problem in French. PeriodFindings runs Overlaps on its own, then makes a
// single pass that sorts each period into four lists: missing id, missing date, date with a time,
// and ending before starting. Each non-empty list becomes one sentence, in that order. Counted
// picks the singular or plural form of each sentence, and ListSome shortens long lists of items.
// DuplicatePeriodIds is a separate check. PeriodName, DayText and DateTimeText name a period and
// its dates the same way in every line.
constexpr int ListedItems = 20;

// Periods without an IDPERIODE are named by their 1-based row, so every line can still point at
// one.
QString PeriodName(const TImportedPeriod& period) {
    if (period.Id)
        return QStringLiteral("IDPERIODE %1").arg(*period.Id);
    return QStringLiteral("ligne %1 de TPeriod").arg(period.Row);
}

QString DayText(const TCalendarDateTime& value) {
    return value.Date.toString(QStringLiteral("dd/MM/yyyy"));
}

// SecondOfDay counts seconds from midnight; for example, 3723 prints as 01:02:03.
QString DateTimeText(const TCalendarDateTime& value) {
    return DayText(value) + QLatin1Char(' ') +
           QTime::fromMSecsSinceStartOfDay(value.SecondOfDay * 1000).toString(QStringLiteral("HH:mm:ss"));
}

// Room names compare as SQLite's NOCASE compares them: only ASCII letters ignore their case.
QString RoomKey(const QString& room) {
    QString key = room;
    for (QChar& c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

// A count of 1 takes the singular form, and any other count, zero included, takes the plural; the
// %1 in the chosen form receives the count.
QString Counted(qsizetype count, const QString& one, const QString& many) {
    return (count == 1 ? one : many).arg(count);
}

QStringList Overlaps(const QList<TImportedPeriod>& periods) {
    struct TSpan {
        QString Key;
        const TImportedPeriod* Period;
    };
    std::vector<TSpan> spans;
    // Periods without a room or either date, or ending before they start, are left out here,
    // because the other checks report them.
    for (const TImportedPeriod& period : periods)
        if (period.Room && period.Start && period.End && period.Start->Date <= period.End->Date)
            spans.push_back({RoomKey(*period.Room), &period});
    // Sorting by room key, then start day, then row puts each room's periods together in start
    // order, with ties kept in table order so the output is stable.
    std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) {
        if (a.Key != b.Key)
            return a.Key < b.Key;
        if (a.Period->Start->Date != b.Period->Start->Date)
            return a.Period->Start->Date < b.Period->Start->Date;
        return a.Period->Row < b.Period->Row;
    });
    QStringList lines;
    // Within a room, each period is compared with the one reaching furthest among those before it.
    const TSpan* furthest = nullptr;
    // Example for one room: the 1st–10th, 3rd–5th and 7th–12th give two lines, both against the
    // 1st–10th, and the 3rd–5th is never compared with the 7th–12th. So each period is reported at
    // most once, and the count is of periods overlapping an earlier one, not of pairs. Days
    // compare inclusively, so a period ending on the day another starts counts.
    for (const TSpan& span : spans) {
        if (furthest && furthest->Key == span.Key &&
            span.Period->Start->Date <= furthest->Period->End->Date) {
            const TImportedPeriod& a = *furthest->Period;
            const TImportedPeriod& b = *span.Period;
            // The room is shown in b's own spelling, which may differ in ASCII case from a's.
            lines << QStringLiteral("« %1 » : %2 (du %3 au %4) et %5 (du %6 au %7)")
                         .arg(*b.Room, PeriodName(a), DayText(*a.Start), DayText(*a.End), PeriodName(b),
                              DayText(*b.Start), DayText(*b.End));
        }
        // The reference moves on at each new room, or to a period that ends later; when two
        // periods end on the same day, the earlier one is kept.
        if (!furthest || furthest->Key != span.Key || span.Period->End->Date > furthest->Period->End->Date)
            furthest = &span;
    }
    return lines;
}

} // namespace

// Example: 23 items give the first 20 joined by commas, then " … et 3 autres"; no items give an
// empty string.
QString ListSome(const QStringList& items) {
    QString text = items.mid(0, ListedItems).join(QStringLiteral(", "));
    if (items.size() > ListedItems)
        text += QStringLiteral(" … et %1 autres").arg(items.size() - ListedItems);
    return text;
}

QStringList DuplicatePeriodIds(const QList<TImportedPeriod>& periods) {
    QHash<qint64, QList<qint64>> rowsById;
    QList<qint64> order;
    for (const TImportedPeriod& period : periods) {
        if (!period.Id)
            continue;
        // An id enters order when its second row arrives, so each duplicated id is listed once, in
        // the order its second occurrence was met.
        auto& rows = rowsById[*period.Id];
        if (rows.size() == 1)
            order << *period.Id;
        rows << period.Row;
    }
    QStringList duplicates;
    // Example: ids 5, 7, 5, 7, 5 on rows 1 to 5 give "5 (lignes 1, 3, 5)" then "7 (lignes 2, 4)".
    for (qint64 id : order) {
        QStringList rows;
        for (qint64 row : rowsById.value(id))
            rows << QString::number(row);
        duplicates << QStringLiteral("%1 (lignes %2)").arg(id).arg(rows.join(QStringLiteral(", ")));
    }
    return duplicates;
}

QStringList PeriodFindings(const QList<TImportedPeriod>& periods) {
    // A check with nothing to report adds no sentence, so an empty input gives an empty list.
    QStringList findings;
    const QStringList overlaps = Overlaps(periods);
    if (!overlaps.isEmpty())
        findings << Counted(overlaps.size(),
                            QStringLiteral("%1 chevauchement : deux périodes d'une même chambre partagent au "
                                           "moins un jour, ce que le programme refuse ensuite"),
                            QStringLiteral("%1 chevauchements : deux périodes d'une même chambre partagent "
                                           "au moins un jour, ce que le programme refuse ensuite")) +
                        QStringLiteral(" : ") + ListSome(overlaps) + QLatin1Char('.');
    QStringList withoutId;
    QStringList withoutDate;
    QStringList withTime;
    QStringList reversed;
    // A period can land in several lists, and in withTime twice (once per date), so that count is
    // of dates rather than of periods.
    for (const TImportedPeriod& period : periods) {
        if (!period.Id)
            withoutId << QString::number(period.Row);
        if (!period.Start || !period.End)
            withoutDate << PeriodName(period);
        if (period.Start && period.Start->SecondOfDay != 0)
            withTime
                << QStringLiteral("%1 (DATEDEBUT %2)").arg(PeriodName(period), DateTimeText(*period.Start));
        if (period.End && period.End->SecondOfDay != 0)
            withTime << QStringLiteral("%1 (DATEFIN %2)").arg(PeriodName(period), DateTimeText(*period.End));
        // Only the days compare, so a period starting and ending on the same day is not reversed.
        if (period.Start && period.End && period.End->Date < period.Start->Date)
            reversed << PeriodName(period);
    }
    if (!withoutId.isEmpty())
        findings << Counted(withoutId.size(), QStringLiteral("%1 période sans IDPERIODE"),
                            QStringLiteral("%1 périodes sans IDPERIODE")) +
                        QStringLiteral(" (lignes de TPeriod : ") + ListSome(withoutId) + QStringLiteral(").");
    if (!withoutDate.isEmpty())
        findings << Counted(withoutDate.size(), QStringLiteral("%1 période sans date de début ou de fin"),
                            QStringLiteral("%1 périodes sans date de début ou de fin")) +
                        QStringLiteral(", que le programme ne pourra pas ouvrir : ") + ListSome(withoutDate) +
                        QLatin1Char('.');
    if (!withTime.isEmpty())
        findings << Counted(withTime.size(), QStringLiteral("%1 date avec une heure, gardée telle quelle"),
                            QStringLiteral("%1 dates avec une heure, gardées telles quelles")) +
                        QStringLiteral(" : ") + ListSome(withTime) + QLatin1Char('.');
    if (!reversed.isEmpty())
        findings << Counted(reversed.size(), QStringLiteral("%1 période finit avant de commencer"),
                            QStringLiteral("%1 périodes finissent avant de commencer")) +
                        QStringLiteral(" : ") + ListSome(reversed) + QLatin1Char('.');
    return findings;
}
