// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/SyncReport.h"

namespace {

// Always day/month/year with two digits for the day and month, for example "05/01/2024".
QString Day(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString Days(const QDate& first, const QDate& last) {
    return QStringLiteral("du %1 au %2").arg(Day(first), Day(last));
}

// The plural is used only above one, so 0 and 1 take the singular, as in French: "0 importée".
QString Counted(int count, const QString& singular, const QString& plural) {
    return QStringLiteral("%1 %2").arg(QString::number(count), count > 1 ? plural : singular);
}

// days are the calendar event's days, and periodDays are the days of the period as it was or stays
// in the program.
QString EntryLine(const TSyncEntry& entry) {
    const QString days = Days(entry.FirstDay, entry.LastDay);
    const QString periodDays = Days(entry.PeriodFirstDay, entry.PeriodLastDay);
    switch (entry.Outcome) {
    case TSyncOutcome::Imported:
        return QStringLiteral("importée : %1").arg(days);
    case TSyncOutcome::Moved:
        return QStringLiteral("déplacée : %1 (au lieu %2)").arg(days, periodDays);
    case TSyncOutcome::Updated:
        return QStringLiteral("mise à jour : %1").arg(days);
    case TSyncOutcome::Removed:
        return QStringLiteral("supprimée, car absente du calendrier : %1").arg(days);
    case TSyncOutcome::Refused: {
        const QString other =
            QStringLiteral("la période de %1 %2")
                .arg(entry.OtherName.isEmpty() ? QStringLiteral("(sans nom)") : entry.OtherName,
                     Days(entry.OtherFirstDay, entry.OtherLastDay));
        // A valid PeriodFirstDay means the event matched an existing period, which keeps its days.
        // Otherwise the refused event was a new one.
        if (entry.PeriodFirstDay.isValid())
            return QStringLiteral("refusée : %1 recouvre %2 ; la période reste %3")
                .arg(days, other, periodDays);
        return QStringLiteral("refusée : %1 recouvre %2").arg(days, other);
    }
    case TSyncOutcome::Kept:
        return QStringLiteral(
                   "conservée : %1 n'est plus dans le calendrier, mais la période a été modifiée depuis son "
                   "import")
            .arg(days);
    case TSyncOutcome::Diverged:
        return QStringLiteral(
                   "non déplacée : le calendrier la place %1, mais la période a été modifiée depuis son "
                   "import et reste %2")
            .arg(days, periodDays);
    }
    // Reached only by a value outside the listed outcomes, which gives an empty line.
    return {};
}

} // namespace

// Counts across all feeds, for the totals line.
int TSyncReport::Count(TSyncOutcome outcome) const {
    int count = 0;
    for (const TFeedReport& feed : Feeds)
        for (const TSyncEntry& entry : feed.Entries)
            count += entry.Outcome == outcome ? 1 : 0;
    return count;
}

// A feed counts as unreadable when it has a failure text. Its entries are never shown.
int TSyncReport::UnreadableFeeds() const {
    int count = 0;
    for (const TFeedReport& feed : Feeds)
        count += feed.Failure.isEmpty() ? 0 : 1;
    return count;
}

QString TSyncReport::Text(const QString& roomWord) const {
    // A cancelled sync ignores every feed and says that nothing changed.
    if (Cancelled)
        return QStringLiteral("Synchronisation annulée : rien n'a été modifié.\n");
    if (Feeds.isEmpty())
        return QStringLiteral("Aucun calendrier à importer.\n");
    QString text;
    for (const TFeedReport& feed : Feeds) {
        text += QStringLiteral("%1 %2, calendrier « %3 » : ").arg(roomWord, feed.Room, feed.Label);
        if (!feed.Failure.isEmpty()) {
            text += QStringLiteral("illisible, rien n'en a été repris. %1\n").arg(feed.Failure);
            continue;
        }
        const QString events =
            Counted(feed.EventCount, QStringLiteral("événement"), QStringLiteral("événements"));
        // A readable feed with no entries is reported as up to date, with its event count.
        text += feed.Entries.isEmpty() ? QStringLiteral("à jour (%1).\n").arg(events)
                                       : QStringLiteral("%1.\n").arg(events);
        for (const TSyncEntry& entry : feed.Entries)
            text += QStringLiteral("  ") + EntryLine(entry) + QLatin1Char('\n');
    }
    // Kept and Diverged are both counted as "laissée": in each case the period stays as it was.
    text +=
        QStringLiteral("Total : %1, %2, %3, %4, %5, %6")
            .arg(Counted(Count(TSyncOutcome::Imported), QStringLiteral("importée"),
                         QStringLiteral("importées")),
                 Counted(Count(TSyncOutcome::Moved), QStringLiteral("déplacée"), QStringLiteral("déplacées")),
                 Counted(Count(TSyncOutcome::Updated), QStringLiteral("mise à jour"),
                         QStringLiteral("mises à jour")),
                 Counted(Count(TSyncOutcome::Removed), QStringLiteral("supprimée"),
                         QStringLiteral("supprimées")),
                 Counted(Count(TSyncOutcome::Refused), QStringLiteral("refusée"), QStringLiteral("refusées")),
                 Counted(Count(TSyncOutcome::Kept) + Count(TSyncOutcome::Diverged), QStringLiteral("laissée"),
                         QStringLiteral("laissées")));
    // The unreadable count is added only when there is at least one such feed.
    if (const int unreadable = UnreadableFeeds(); unreadable > 0)
        text += QStringLiteral(", ") + Counted(unreadable, QStringLiteral("calendrier illisible"),
                                               QStringLiteral("calendriers illisibles"));
    text += QStringLiteral(".\n");
    // The publication text, if any, comes last, after the totals.
    if (!Publication.isEmpty())
        text += Publication + QLatin1Char('\n');
    return text;
}
