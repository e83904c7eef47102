// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/CalendarSync.h"

#include "data/QuimbelDataModule.h"
#include "exchange/ical/CalendarExport.h"
#include "exchange/ical/CalendarPeriodWriter.h"
#include "exchange/ical/CalendarTables.h"
#include "exchange/ical/FeedError.h"
#include "exchange/ical/IcalReader.h"
#include "platform/db/DateTimeText.h"
#include "platform/db/TextBoundary.h"
#include "platform/os/Clock.h"

#include <QSet>
#include <algorithm>

namespace {

// A line of the report about days that the period, as it is stored, holds otherwise.
TSyncEntry EntryBeside(TSyncOutcome outcome, const QDate& firstDay, const QDate& lastDay,
                       const TPeriodValues& period) {
    // Carries two day ranges: the event's (or the merge result's) days and the days the given
    // period held. Merge passes the period as read before its update, so a "Moved" line shows old
    // and new days side by side.
    TSyncEntry entry;
    entry.Outcome = outcome;
    entry.FirstDay = firstDay;
    entry.LastDay = lastDay;
    entry.PeriodFirstDay = period.DATEDEBUT.date();
    entry.PeriodLastDay = period.DATEFIN.date();
    return entry;
}

// A feed that was read, with its events, cancelled ones left out.
struct TReadFeed {
    TCalendarFeed Feed;
    QList<TIcalEvent> Events;
    // Points into the report's feed list. SynchronizeCalendars fills that list once, one entry per
    // feed, before any feed is read, and never appends to it afterwards, so the pointer stays
    // usable for the whole run.
    TFeedReport* Report = nullptr;
};

// An imported event whose period may have to follow it.
struct TFollowedEvent {
    // Points into the list handed to TSynchronizer::Run, which outlives every TFollowedEvent built
    // from it.
    const TReadFeed* Feed = nullptr;
    TIcalEvent Event;
    TCalendarLink Link;
};

// The values an event asks for. NOM is the feed label cut to 50 whole characters, the same cut
// AddCalendarFeed applies, so a label never changes on import. NOTE is the summary cut to 255.
// ACCOMPTE and TARIF stay 0.
TPeriodValues EventValues(const TCalendarFeed& feed, const TIcalEvent& event) {
    TPeriodValues values;
    values.NOM = LeftWholeCharacters(feed.Label, 50);
    values.CHAMBRE = feed.Room;
    values.DATEDEBUT = MakeDateTime(event.FirstDay);
    values.DATEFIN = MakeDateTime(event.LastDay);
    values.NOTE = LeftWholeCharacters(event.Summary, 255);
    return values;
}

// Takes the feed's change of one group of values where the period still holds the import's, and
// records as agreed what the period and the feed now share. Returns true when both changed the
// group, differently.
template <typename... Members>
bool MergeGroup(const TPeriodValues& imported, const TPeriodValues& wanted, const TPeriodValues& stored,
                TPeriodValues& result, TPeriodValues& agreed, Members... members) {
    // Folds over every member pointer given, so a group of two, such as the dates, counts as
    // changed when either member differs.
    const auto same = [&](const TPeriodValues& a, const TPeriodValues& b) {
        return ((a.*members == b.*members) && ...);
    };
    // The feed has not changed the group since the import, so there is nothing to take and nothing
    // to record.
    if (same(wanted, imported))
        return false;
    const bool untouched = same(stored, imported);
    // The period still holds the imported values, so the feed's change is taken as it stands.
    if (untouched)
        ((result.*members = wanted.*members), ...);
    // Example with NOM: imported "A", feed "B". If stored is "A", result becomes "B" and agreed
    // "B". If stored is "B", only agreed becomes "B". If stored is "C", both changed it
    // differently: true is returned and nothing is recorded.
    if (!untouched && !same(stored, wanted))
        return true;
    ((agreed.*members = wanted.*members), ...);
    return false;
}

class TSynchronizer {
public:
    TSynchronizer(TDataModuleQuimbel& module, TSyncReport& report)
        : FModule(module), FConnection(module.ADOConnection), FReport(report) {}

    // One writer, and so one write transaction, spans the whole run. FWriter is valid only between
    // its construction and Commit. Order: sort each feed's events into followed and fresh and drop
    // the links gone from it, then apply all moves, then all new events.
    void Run(const QList<TReadFeed>& feeds) {
        TCalendarPeriodWriter writer(FModule);
        FWriter = &writer;
        QList<TFollowedEvent> followed;
        QList<std::pair<const TReadFeed*, TIcalEvent>> fresh;
        for (const TReadFeed& feed : feeds) {
            // An event whose link points to a period that can no longer be read, for example one
            // the user deleted, is treated as new. Its old link row is later replaced by
            // SaveCalendarLink or dropped by RemoveCalendarLink.
            QHash<QString, TCalendarLink> links = CalendarLinks(FConnection, feed.Feed.Id);
            QSet<QString> present;
            for (const TIcalEvent& event : feed.Events) {
                present.insert(event.Uid);
                const auto link = links.constFind(event.Uid);
                if (link != links.constEnd() && FWriter->Read(link->PeriodId))
                    followed.append({&feed, event, *link});
                else
                    fresh.append({&feed, event});
            }
            // Removals first: they free the days that moves and new events may take.
            QList<TCalendarLink> gone;
            // Cancelled events were removed while the feed was read, so their links land here
            // along with those of events that left the feed.
            for (const TCalendarLink& link : std::as_const(links))
                if (!present.contains(link.Uid))
                    gone.append(link);
            // Hash order is not stable. Sorting by imported first day, then UID, makes the
            // removals and their report lines come out in the same order on every run.
            std::sort(gone.begin(), gone.end(), [](const TCalendarLink& a, const TCalendarLink& b) {
                return std::pair(a.Imported.DATEDEBUT, a.Uid) < std::pair(b.Imported.DATEDEBUT, b.Uid);
            });
            for (const TCalendarLink& link : std::as_const(gone))
                Forget(feed, link);
        }
        // Moves go before new events, so an existing period keeps its claim to its new days over
        // an event seen for the first time.
        Follow(followed);
        // Stable sort: new events with the same first day keep the order of the feeds, then the
        // order of events within each feed, so the first of them wins the days.
        std::stable_sort(fresh.begin(), fresh.end(),
                         [](const auto& a, const auto& b) { return a.second.FirstDay < b.second.FirstDay; });
        for (const auto& [feed, event] : std::as_const(fresh))
            Import(*feed, event);
        // If anything throws before this line, Commit is never reached, and the period writer
        // leaves the file as it was.
        writer.Commit();
        FWriter = nullptr;
    }

private:
    // Rooms are compared without case, so each room appears once in the list Publish exports.
    void Changed(const QString& room) {
        if (!FReport.ChangedRooms.contains(room, Qt::CaseInsensitive))
            FReport.ChangedRooms << room;
    }

    void Forget(const TReadFeed& feed, const TCalendarLink& link) {
        const std::optional<TPeriodValues> period = FWriter->Read(link.PeriodId);
        // The link goes in every case. A period that is kept is therefore reported only on this
        // run; later runs no longer know the event.
        RemoveCalendarLink(FConnection, link.FeedId, link.Uid);
        // A period deleted by the user has nothing left to remove.
        if (!period)
            return;
        TSyncEntry entry;
        entry.FirstDay = period->DATEDEBUT.date();
        entry.LastDay = period->DATEFIN.date();
        // Only an exact match on all seven values counts as untouched. A period whose TARIF or
        // ACCOMPTE someone filled in is kept.
        if (*period == link.Imported) {
            FWriter->Remove(link.PeriodId);
            entry.Outcome = TSyncOutcome::Removed;
            Changed(period->CHAMBRE);
        } else {
            entry.Outcome = TSyncOutcome::Kept;
        }
        feed.Report->Entries.append(entry);
    }

    void Import(const TReadFeed& feed, const TIcalEvent& event) {
        const TPeriodValues values = EventValues(feed.Feed, event);
        TSyncEntry entry;
        entry.FirstDay = event.FirstDay;
        entry.LastDay = event.LastDay;
        // Append fills the identifier only when it writes.
        qint32 id = -1;
        if (const std::optional<TStoredPeriod> other = FWriter->Append(values, id)) {
            entry.Outcome = TSyncOutcome::Refused;
            Refusal(entry, *other);
            // A refused event keeps no link, so it is tried again, and reported again, on every
            // run until its days are free. A link left from a deleted period is dropped here.
            RemoveCalendarLink(FConnection, feed.Feed.Id, event.Uid);
        } else {
            entry.Outcome = TSyncOutcome::Imported;
            // The values written are stored as the import's, the common ancestor of later merges.
            SaveCalendarLink(FConnection, {feed.Feed.Id, event.Uid, id, values});
            Changed(values.CHAMBRE);
        }
        feed.Report->Entries.append(entry);
    }

    // Copies the blocking period's name and days into the report line.
    static void Refusal(TSyncEntry& entry, const TStoredPeriod& other) {
        entry.OtherName = other.NOM;
        entry.OtherFirstDay = other.DATEDEBUT.date();
        entry.OtherLastDay = other.DATEFIN.date();
    }

    // Moves wait on one another when one takes the days another leaves: each round writes those
    // that fit, until a round writes none.
    void Follow(QList<TFollowedEvent> pending) {
        // Example: A moves onto days that B leaves. If A is tried first, it is refused. B is
        // written, so progress is set, and in the next round A fits. Because pending loses an
        // entry in each round that makes progress, the loop ends.
        QList<std::pair<TFollowedEvent, TStoredPeriod>> refused;
        for (bool progress = true; progress && !pending.isEmpty();) {
            progress = false;
            // Only the last round's refusals are reported; earlier ones may have fitted later.
            refused.clear();
            QList<TFollowedEvent> waiting;
            for (const TFollowedEvent& followed : std::as_const(pending)) {
                if (const std::optional<TStoredPeriod> other = Merge(followed)) {
                    waiting.append(followed);
                    refused.append({followed, *other});
                } else {
                    // Set even when Merge wrote nothing. The event still leaves pending, which
                    // keeps the loop finite.
                    progress = true;
                }
            }
            pending = waiting;
        }
        for (const auto& [followed, other] : std::as_const(refused)) {
            // Read after every round, so the line shows the period as it stands once all other
            // moves are done.
            const TPeriodValues period = *FWriter->Read(followed.Link.PeriodId);
            TSyncEntry entry =
                EntryBeside(TSyncOutcome::Refused, followed.Event.FirstDay, followed.Event.LastDay, period);
            Refusal(entry, other);
            followed.Feed->Report->Entries.append(entry);
        }
    }

    // Three-way merge of the period with the event, the import's values being the common ancestor:
    // what the feed changed is taken where the period still holds the import's value, what
    // someone changed in the period stays. Returns the period in the way of new dates.
    std::optional<TStoredPeriod> Merge(const TFollowedEvent& followed) {
        const TCalendarLink& link = followed.Link;
        const TPeriodValues& imported = link.Imported;
        // Read again on each call, so a later round sees the writes of earlier ones.
        const TPeriodValues stored = *FWriter->Read(link.PeriodId);
        TPeriodValues wanted = EventValues(followed.Feed->Feed, followed.Event);
        // The event carries no amounts. Copying the import's ACCOMPTE and TARIF keeps them out of
        // the merge, so result keeps the stored amounts and agreed keeps the imported ones.
        wanted.ACCOMPTE = imported.ACCOMPTE;
        wanted.TARIF = imported.TARIF;
        TPeriodValues result = stored;
        TPeriodValues agreed = imported;
        // NOM and NOTE are merged one by one. The two dates form one group, so a start and an end
        // always come from the same side.
        MergeGroup(imported, wanted, stored, result, agreed, &TPeriodValues::NOM);
        MergeGroup(imported, wanted, stored, result, agreed, &TPeriodValues::NOTE);
        const bool datesDiverged = MergeGroup(imported, wanted, stored, result, agreed,
                                              &TPeriodValues::DATEDEBUT, &TPeriodValues::DATEFIN);

        if (result != stored) {
            // A refused move writes nothing and saves no link. The next round, or the next run,
            // merges again from the same ancestor.
            if (const std::optional<TStoredPeriod> other = FWriter->Update(link.PeriodId, stored, result))
                return other;
            // Example: only NOTE taken gives Updated. A new DATEFIN gives Moved, even if NOM
            // changed too.
            const bool moved = result.DATEDEBUT != stored.DATEDEBUT || result.DATEFIN != stored.DATEFIN;
            followed.Feed->Report->Entries.append(
                EntryBeside(moved ? TSyncOutcome::Moved : TSyncOutcome::Updated, result.DATEDEBUT.date(),
                            result.DATEFIN.date(), stored));
            Changed(stored.CHAMBRE);
        }
        // agreed keeps the imported dates in this case, so the same divergence is reported again
        // on each run while it lasts.
        if (datesDiverged) {
            followed.Feed->Report->Entries.append(
                EntryBeside(TSyncOutcome::Diverged, followed.Event.FirstDay, followed.Event.LastDay, stored));
        }
        // The link is rewritten only when something was newly agreed, for example when the user
        // already made the feed's own change to the period.
        if (agreed != imported)
            SaveCalendarLink(FConnection, {link.FeedId, link.Uid, link.PeriodId, agreed});
        return std::nullopt;
    }

    TDataModuleQuimbel& FModule;
    TADOConnection& FConnection;
    TSyncReport& FReport;
    TCalendarPeriodWriter* FWriter = nullptr;
};

void Publish(TADOConnection& connection, TSyncReport& report) {
    const TCalendarExportSettings settings = CalendarExportSettings(connection);
    // Publishing runs only when the user enabled it, named a folder and some room changed.
    if (!settings.AfterEachChange || settings.Folder.isEmpty() || report.ChangedRooms.isEmpty())
        return;
    // The periods are already committed here. An export failure becomes a line of the report
    // instead of undoing the synchronisation.
    try {
        const TExportResult result =
            ExportCalendars(connection, settings.Folder, settings.GuestNames, report.ChangedRooms);
        report.Publication = QStringLiteral("Calendriers exportés dans « %1 » : %2 mis à jour.")
                                 .arg(settings.Folder, QString::number(result.Written));
    } catch (const EQuimbelsError& error) {
        report.Publication =
            QStringLiteral("Les calendriers n'ont pas pu être exportés : %1").arg(error.Text());
    }
}

} // namespace

TSyncReport SynchronizeCalendars(TDataModuleQuimbel& module, const TSyncOptions& options) {
    TSyncReport report;
    TADOConnection& connection = module.ADOConnection;
    const QList<TCalendarFeed> feeds = CalendarFeeds(connection);
    if (feeds.isEmpty())
        return report;
    // Steps run from 0 to the number of feeds: one per feed, then one for writing. Without a
    // callback, the run always goes on.
    const auto proceed = [&](int step, const QString& what) {
        return !options.Progress || options.Progress(step, static_cast<int>(feeds.size()) + 1, what);
    };

    // One report entry per feed, in the same order, so report.Feeds[i] belongs to feeds[i]. A feed
    // that fails keeps its entry with a Failure text.
    for (const TCalendarFeed& feed : feeds)
        report.Feeds.append({feed.Room, feed.Label, {}, 0, {}});
    QList<TReadFeed> read;
    for (qsizetype i = 0; i < feeds.size(); ++i) {
        const TCalendarFeed& feed = feeds[i];
        const QString reading = QStringLiteral("Lecture du calendrier « %1 » (%2 %3)...")
                                    .arg(feed.Label, options.RoomWord, feed.Room);
        const auto keepGoing = [&] { return proceed(static_cast<int>(i), reading); };
        // Nothing has been written yet, so returning here leaves the database as it was.
        if (!keepGoing())
            return {{}, true, {}, {}};
        TFeedReport& feedReport = report.Feeds[i];
        try {
            // A cancel during the download aborts it and comes back as EFeedError. The check
            // before writing asks the callback again.
            QList<TIcalEvent> events =
                ReadIcalEvents(FetchFeed(feed.Source, options.Limits, keepGoing), Clock::LocalZone());
            // Dropping cancelled events makes their periods follow the removal rules in Forget.
            events.removeIf([](const TIcalEvent& event) { return event.Cancelled; });
            feedReport.EventCount = static_cast<int>(events.size());
            read.append({feed, events, &feedReport});
        } catch (const EFeedError& error) {
            // A failed feed never reaches Run, so none of its links or periods are touched.
            feedReport.Failure = error.Text();
        }
    }
    // A cancel while a feed was being read ends here too, before anything is written.
    if (!proceed(static_cast<int>(feeds.size()), QStringLiteral("Enregistrement des périodes...")))
        return {{}, true, {}, {}};

    TSynchronizer(module, report).Run(read);
    Publish(connection, report);
    return report;
}
