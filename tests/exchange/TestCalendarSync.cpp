// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarFixture.h"
#include "FeedServer.h"
#include "PlatformFeeds.h"

#include "data/Schema.h"
#include "exchange/ical/CalendarExport.h"
#include "exchange/ical/CalendarSync.h"
#include "exchange/ical/CalendarTables.h"
#include "exchange/ical/FeedError.h"
#include "platform/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using TEvents = QList<std::tuple<QString, QString, QString, QString>>;

// Runs synchronisations against the local file. After each Sync, Text holds the report worded with
// "CHAMBRE", for the checks that follow.
class CalendarSync : public CalendarTest {
protected:
    // A feed file of room 12 under the label "Airbnb", rewritten by each call.
    void Feed(const TEvents& events, const QString& room = QStringLiteral("12"),
              const QString& label = QStringLiteral("Airbnb")) {
        // The file is named after label and room, so feeds of different rooms or labels never
        // share a file.
        const QString file = label + QStringLiteral("-") + room + QStringLiteral(".ics");
        WriteFile(file, PlatformFeeds::AllDayCalendar(events));
        // The feed is registered only the first time a room and label pair is seen; later calls
        // only rewrite its file.
        bool known = false;
        for (const TCalendarFeed& feed : CalendarFeeds(Db()))
            known = known || (feed.Room == room && feed.Label == label);
        if (!known)
            AddCalendarFeed(Db(), room, label, file);
    }

    TSyncReport Sync() {
        TSyncReport report = SynchronizeCalendars(*Module);
        Text = report.Text(QStringLiteral("CHAMBRE"));
        return report;
    }

    // Flattens the entries of every feed into "outcome first-last" lines, with the outcome as its
    // integer value, in report order.
    static QStringList Lines(const TSyncReport& report) {
        QStringList lines;
        for (const TFeedReport& feed : report.Feeds)
            for (const TSyncEntry& entry : feed.Entries)
                lines << QStringLiteral("%1 %2-%3")
                             .arg(QString::number(int(entry.Outcome)), entry.FirstDay.toString(Qt::ISODate),
                                  entry.LastDay.toString(Qt::ISODate));
        return lines;
    }

    // Builds a line in the same format as Lines, for the expected values.
    static QString Line(TSyncOutcome outcome, const char* first, const char* last) {
        return QStringLiteral("%1 %2-%3")
            .arg(QString::number(int(outcome)), QLatin1String(first), QLatin1String(last));
    }

    // Lists the links through the shell, ordered by UID, one "UID|IDPERIODE|DATEDEBUT|DATEFIN"
    // line per link, so the test sees what another program reads.
    QString Links() const {
        return Shell(
            QStringLiteral("Quimbels.mdb"),
            QStringLiteral("SELECT UID, IDPERIODE, DATEDEBUT, DATEFIN FROM TCalendarLink ORDER BY UID"));
    }

    QString Text;
};

// Dupont's stay in room 12, which every test starts with and which no synchronisation may alter.
const QString Dupont = QStringLiteral("Dupont 2024-07-01 2024-07-10 Arrivée tardive");

} // namespace

// a1 and a3 are imported with their exclusive end turned into a last day. a2's 8 to 11 July meets
// Dupont's stay, so it is refused and gets no link.
TEST_F(CalendarSync, AnOverlappingBookingIsRefusedWithItsDatesAndTheRunAgainChangesNothing) {
    Feed({{"a1@airbnb.com", "20240620", "20240626", "Reserved"},
          {"a2@airbnb.com", "20240708", "20240712", "Reserved"},
          {"a3@airbnb.com", "20240715", "20240720", "Airbnb (Not available)"}});
    const TSyncReport first = Sync();
    EXPECT_EQ(Periods(QStringLiteral("12")),
              (QStringList{QStringLiteral("Airbnb 2024-06-20 2024-06-25 Reserved"), Dupont,
                           QStringLiteral("Airbnb 2024-07-15 2024-07-19 Airbnb (Not available)")}));
    EXPECT_EQ(first.Count(TSyncOutcome::Imported), 2);
    EXPECT_EQ(first.Count(TSyncOutcome::Refused), 1);
    EXPECT_TRUE(
        Text.contains(QStringLiteral("CHAMBRE 12, calendrier « Airbnb » : 3 événements.\n"
                                     "  importée : du 20/06/2024 au 25/06/2024\n"
                                     "  refusée : du 08/07/2024 au 11/07/2024 recouvre la période de Dupont "
                                     "du 01/07/2024 au 10/07/2024\n")))
        << Text.toStdString();
    EXPECT_TRUE(Text.endsWith(
        QStringLiteral("Total : 2 importées, 0 déplacée, 0 mise à jour, 0 supprimée, 1 refusée, "
                       "0 laissée.\n")))
        << Text.toStdString();
    EXPECT_EQ(first.ChangedRooms, QStringList{QStringLiteral("12")});

    const QString links = Links();
    EXPECT_EQ(links,
              QStringLiteral("a1@airbnb.com|1|2024-06-20|2024-06-25\na3@airbnb.com|2|2024-07-15|2024-07-19"));
    // A refused event is reported again on each run, while the links stay as they were and no room
    // counts as changed.
    const TSyncReport again = Sync();
    EXPECT_EQ(Lines(again), QStringList{Line(TSyncOutcome::Refused, "2024-07-08", "2024-07-11")});
    EXPECT_EQ(Periods(QStringLiteral("12")).size(), 3);
    EXPECT_EQ(Links(), links);
    EXPECT_TRUE(again.ChangedRooms.isEmpty());
}

// B's price and N's note are changed by hand. B and C then leave the feed, A moves, N's summary
// changes and D arrives.
TEST_F(CalendarSync, EventsMoveAndLeaveTheirPeriodsUnlessSomeoneChangedThem) {
    Feed({{"A", "20240715", "20240718", "Reserved"},
          {"B", "20240801", "20240805", "Reserved"},
          {"C", "20240810", "20240812", "Reserved"},
          {"N", "20240901", "20240903", "Reserved"}});
    Sync();
    // The owner records the price of B and writes a note on N.
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral("UPDATE TPeriod SET TARIF = 3200000 WHERE DATEDEBUT = "
                           "'2024-08-01'; UPDATE TPeriod SET NOTE = 'Lit bébé' "
                           "WHERE DATEDEBUT = '2024-09-01'"));
    Feed({{"A", "20240716", "20240722", "Reserved"},
          {"N", "20240901", "20240903", "Reserved - arrivée 18h"},
          {"D", "20240820", "20240822", "Airbnb (Not available)"}});
    // B was modified, so it is kept and reported. C was not, so it is removed. N's note was
    // edited, so the new summary does not replace it, and N is not reported.
    const TSyncReport report = Sync();
    EXPECT_EQ(Lines(report), (QStringList{Line(TSyncOutcome::Kept, "2024-08-01", "2024-08-04"),
                                          Line(TSyncOutcome::Removed, "2024-08-10", "2024-08-11"),
                                          Line(TSyncOutcome::Moved, "2024-07-16", "2024-07-21"),
                                          Line(TSyncOutcome::Imported, "2024-08-20", "2024-08-21")}));
    EXPECT_EQ(Periods(QStringLiteral("12")),
              (QStringList{Dupont, QStringLiteral("Airbnb 2024-07-16 2024-07-21 Reserved"),
                           QStringLiteral("Airbnb 2024-08-01 2024-08-04 Reserved"),
                           QStringLiteral("Airbnb 2024-08-20 2024-08-21 Airbnb (Not available)"),
                           QStringLiteral("Airbnb 2024-09-01 2024-09-02 Lit bébé")}));
    EXPECT_TRUE(
        Text.contains(QStringLiteral("  déplacée : du 16/07/2024 au 21/07/2024 (au lieu du 15/07/2024 au "
                                     "17/07/2024)\n")));
    EXPECT_TRUE(
        Text.contains(QStringLiteral("  conservée : du 01/08/2024 au 04/08/2024 n'est plus dans le "
                                     "calendrier, mais la période a été modifiée depuis son import\n")));
    // B is the owner's now: it is reported once, and then no more.
    Feed({{"A", "20240716", "20240722", "Reserved"},
          {"N", "20240901", "20240903", "Reserved - arrivée 18h"},
          {"D", "20240820", "20240822", "Airbnb (Not available)"}});
    // B is no longer linked to the feed, so the same feed yields no entries.
    EXPECT_TRUE(Lines(Sync()).isEmpty());
    // A cancelled event is an event gone.
    QByteArray cancelled =
        PlatformFeeds::AllDayCalendar({{"A", "20240716", "20240722", "Reserved"},
                                       {"N", "20240901", "20240903", "Reserved - arrivée 18h"},
                                       {"D", "20240820", "20240822", "Airbnb (Not available)"}});
    // STATUS:CANCELLED is added to D's event, and D's period is removed just as if the event had
    // left the feed.
    cancelled.replace("UID:D\r\n", "UID:D\r\nSTATUS:CANCELLED\r\n");
    WriteFile(QStringLiteral("Airbnb-12.ics"), cancelled);
    EXPECT_EQ(Lines(Sync()), QStringList{Line(TSyncOutcome::Removed, "2024-08-20", "2024-08-21")});
}

// The note still holds the summary it was imported with, so a new summary replaces it and the
// entry is "Updated".
TEST_F(CalendarSync, ASummaryChangeUpdatesTheNoteNobodyTouched) {
    Feed({{"A", "20240801", "20240803", "Airbnb (Not available)"}});
    Sync();
    Feed({{"A", "20240801", "20240803", "Reserved"}});
    EXPECT_EQ(Lines(Sync()), QStringList{Line(TSyncOutcome::Updated, "2024-08-01", "2024-08-02")});
    EXPECT_EQ(Periods(QStringLiteral("12")).last(), QStringLiteral("Airbnb 2024-08-01 2024-08-02 Reserved"));
}

// The new dates, 9 to 11 July, meet Dupont's stay. The move is refused, the period keeps 15 to 17
// July, and no room counts as changed.
TEST_F(CalendarSync, AMoveOntoAnotherStayIsRefusedAndThePeriodStays) {
    Feed({{"A", "20240715", "20240718", "Reserved"}});
    Sync();
    Feed({{"A", "20240709", "20240712", "Reserved"}});
    const TSyncReport report = Sync();
    EXPECT_EQ(Lines(report), QStringList{Line(TSyncOutcome::Refused, "2024-07-09", "2024-07-11")});
    EXPECT_TRUE(Text.contains(
        QStringLiteral("  refusée : du 09/07/2024 au 11/07/2024 recouvre la période de Dupont du "
                       "01/07/2024 au 10/07/2024 ; la période reste du 15/07/2024 au "
                       "17/07/2024\n")))
        << Text.toStdString();
    EXPECT_EQ(Periods(QStringLiteral("12")),
              (QStringList{Dupont, QStringLiteral("Airbnb 2024-07-15 2024-07-17 Reserved")}));
    EXPECT_TRUE(report.ChangedRooms.isEmpty());
}

// A takes B's old days. Handled one after the other in feed order, A would meet B's period, so the
// moves must be weighed together for both to succeed.
TEST_F(CalendarSync, MovesThatMakeRoomForOneAnotherAllSucceed) {
    Feed({{"A", "20240715", "20240718", "Reserved"}, {"B", "20240718", "20240721", "Reserved"}});
    Sync();
    // A takes B's days, which B leaves in the same feed: in order, A would be refused.
    Feed({{"A", "20240718", "20240721", "Reserved"}, {"B", "20240721", "20240724", "Reserved"}});
    const TSyncReport report = Sync();
    EXPECT_EQ(report.Count(TSyncOutcome::Moved), 2);
    EXPECT_EQ(report.Count(TSyncOutcome::Refused), 0);
    EXPECT_EQ(Periods(QStringLiteral("12")),
              (QStringList{Dupont, QStringLiteral("Airbnb 2024-07-18 2024-07-20 Reserved"),
                           QStringLiteral("Airbnb 2024-07-21 2024-07-23 Reserved")}));
}

// Once the owner has moved the period, the feed's new dates are reported as "Diverged" and the
// owner's dates stay.
TEST_F(CalendarSync, APeriodTheOwnerMovedStaysWhereTheOwnerPutIt) {
    Feed({{"A", "20240715", "20240718", "Reserved"}});
    Sync();
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral(
                "UPDATE TPeriod SET DATEDEBUT = '2024-07-20', DATEFIN = '2024-07-22' WHERE NOM = 'Airbnb'"));
    Feed({{"A", "20240725", "20240728", "Reserved"}});
    EXPECT_EQ(Lines(Sync()), QStringList{Line(TSyncOutcome::Diverged, "2024-07-25", "2024-07-27")});
    EXPECT_TRUE(
        Text.contains(QStringLiteral("  non déplacée : le calendrier la place du 25/07/2024 au 27/07/2024, "
                                     "mais la période a été modifiée depuis son import et reste du "
                                     "20/07/2024 au 22/07/2024\n")));
    // Once the platform agrees with the owner, the period is the feed's again, and goes with it.
    Feed({{"A", "20240720", "20240723", "Reserved"}});
    EXPECT_TRUE(Lines(Sync()).isEmpty());
    Feed({});
    EXPECT_EQ(Lines(Sync()), QStringList{Line(TSyncOutcome::Removed, "2024-07-20", "2024-07-22")});
    EXPECT_EQ(Periods(QStringLiteral("12")), QStringList{Dupont});
}

// With its period deleted, the event is imported again. After a second deletion and an empty feed,
// nothing is reported and the link itself is gone.
TEST_F(CalendarSync, AnEventWhosePeriodWasDeletedIsImportedAgain) {
    Feed({{"A", "20240715", "20240718", "Reserved"}});
    Sync();
    ExecSql(QStringLiteral("Quimbels.mdb"), QStringLiteral("DELETE FROM TPeriod WHERE NOM = 'Airbnb'"));
    EXPECT_EQ(Lines(Sync()), QStringList{Line(TSyncOutcome::Imported, "2024-07-15", "2024-07-17")});
    ExecSql(QStringLiteral("Quimbels.mdb"), QStringLiteral("DELETE FROM TPeriod WHERE NOM = 'Airbnb'"));
    Feed({});
    EXPECT_TRUE(Lines(Sync()).isEmpty());
    EXPECT_EQ(Links(), QString());
}

// Two feeds, a local file for room 12 and a served one for room 14, are read once successfully.
// Then both are made unreadable in two ways, and every period must stay as before.
TEST_F(CalendarSync, AFeedThatCannotBeReadChangesNothingOfItsPeriods) {
    TFeedServer server;
    server.Serve(QStringLiteral("/booking.ics"), PlatformFeeds::BookingCom());
    AddCalendarFeed(Db(), QStringLiteral("14"), QStringLiteral("Booking.com"),
                    server.Url(QStringLiteral("/booking.ics")));
    Feed({{"A", "20240715", "20240718", "Reserved"}});
    Sync();
    const QStringList before = Periods(QStringLiteral("12")) + Periods(QStringLiteral("14"));
    ASSERT_EQ(before.size(), 3);

    const QByteArray whole = PlatformFeeds::AllDayCalendar({{"A", "20240715", "20240718", "Reserved"}});
    struct Case {
        const char* what;
        QByteArray airbnb;
        QByteArray booking;
        int status;
        const char* failure;
    };
    const Case cases[] = {
        {"cut short, and missing on the server", whole.left(whole.indexOf("END:VEVENT")), "", 404,
         "Le calendrier est incomplet"},
        {"an error page instead", "<html><body>Maintenance</body></html>", "Service indisponible", 503,
         "le serveur a répondu 503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(QStringLiteral("Airbnb-12.ics"), c.airbnb);
        server.Serve(QStringLiteral("/booking.ics"), c.booking, c.status);
        const TSyncReport report = Sync();
        EXPECT_EQ(report.UnreadableFeeds(), 2);
        EXPECT_TRUE(Lines(report).isEmpty());
        EXPECT_EQ(Periods(QStringLiteral("12")) + Periods(QStringLiteral("14")), before);
        EXPECT_TRUE(Text.contains(QStringLiteral("illisible, rien n'en a été repris.")));
        EXPECT_TRUE(Text.contains(QString::fromUtf8(c.failure))) << Text.toStdString();
        EXPECT_TRUE(Text.endsWith(QStringLiteral(", 2 calendriers illisibles.\n")));
    }
}

// The trigger aborts the insertion of B's period. A's period, inserted in the same run, must not
// remain either, and no link may be left.
TEST_F(CalendarSync, AFailureHalfwayLeavesTheFileAsItWas) {
    Feed({{"A", "20240715", "20240718", "Reserved"}, {"B", "20240801", "20240805", "Reserved"}});
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral("CREATE TRIGGER Refus BEFORE INSERT ON TPeriod WHEN NEW.DATEDEBUT = '2024-08-01' "
                           "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_THROW(Sync(), EDatabaseError);
    EXPECT_EQ(Periods(QStringLiteral("12")), QStringList{Dupont});
    EXPECT_EQ(Links(), QString());
    // The connection is usable again, and the next run does it all.
    ExecSql(QStringLiteral("Quimbels.mdb"), QStringLiteral("DROP TRIGGER Refus"));
    // After the trigger is dropped, the same connection imports both events.
    EXPECT_EQ(Sync().Count(TSyncOutcome::Imported), 2);
}

// Progress returns true only for step 0. The run stops when reading the second feed is announced,
// before anything is written. The room word given in the options appears in each progress text.
TEST_F(CalendarSync, CancellingWhileReadingWritesNothing) {
    Feed({{"A", "20240715", "20240718", "Reserved"}});
    Feed({{"B", "20240801", "20240805", "Reserved"}}, QStringLiteral("14"), QStringLiteral("Abritel"));
    QStringList told;
    TSyncOptions options;
    options.RoomWord = QStringLiteral("Gîte");
    options.Progress = [&told](int step, int steps, const QString& what) {
        told << QStringLiteral("%1/%2 %3").arg(QString::number(step), QString::number(steps), what);
        return step < 1;
    };
    const TSyncReport report = SynchronizeCalendars(*Module, options);
    EXPECT_TRUE(report.Cancelled);
    EXPECT_EQ(told, (QStringList{QStringLiteral("0/3 Lecture du calendrier « Airbnb » (Gîte 12)..."),
                                 QStringLiteral("1/3 Lecture du calendrier « Abritel » (Gîte 14)...")}));
    EXPECT_EQ(report.Text(QStringLiteral("Gîte")),
              QStringLiteral("Synchronisation annulée : rien n'a été modifié.\n"));
    EXPECT_EQ(Periods(QStringLiteral("12")), QStringList{Dupont});
    EXPECT_EQ(Periods(QStringLiteral("14")), QStringList());
}

// The server never answers. Progress allows two calls and refuses the third, and the run must end
// well within the 60 s transfer limit, after a single request.
TEST_F(CalendarSync, ACancelWhileAFeedDownloadsStopsWithoutWaitingForTheServer) {
    TFeedServer server;
    server.Hang(QStringLiteral("/lent.ics"));
    AddCalendarFeed(Db(), QStringLiteral("12"), QStringLiteral("Airbnb"),
                    server.Url(QStringLiteral("/lent.ics")));
    TSyncOptions options;
    options.Limits.TransferTimeoutMs = 60000;
    int asked = 0;
    options.Progress = [&asked](int, int, const QString&) { return ++asked < 3; };
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(SynchronizeCalendars(*Module, options).Cancelled);
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(Periods(QStringLiteral("12")), QStringList{Dupont});
}

// Synchronising without feeds, reading the export settings and removing an unknown feed must
// create no table.
TEST_F(CalendarSync, ADatabaseThatNeverUsedCalendarsStaysAsItWas) {
    const QString tables =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    const QString before = Shell(QStringLiteral("Quimbels.mdb"), tables);
    EXPECT_EQ(Sync().Text(QStringLiteral("CHAMBRE")), QStringLiteral("Aucun calendrier à importer.\n"));
    EXPECT_EQ(CalendarExportSettings(Db()).Folder, QString());
    EXPECT_THROW(RemoveCalendarFeed(Db(), QStringLiteral("12"), QStringLiteral("Airbnb")), EFeedError);
    EXPECT_EQ(Shell(QStringLiteral("Quimbels.mdb"), tables), before);
    EXPECT_EQ(before, QStringLiteral("TClient\nTPeriod\nTRoom"));
    // The first feed brings the tables; the stock shell reads them.
    Feed({{"A", "20240715", "20240718", "Reserved"}});
    Sync();
    EXPECT_EQ(Shell(QStringLiteral("Quimbels.mdb"), tables),
              QStringLiteral("TCalendarFeed\nTCalendarLink\nTCalendarSetting\nTClient\nTPeriod\nTRoom"));
    EXPECT_EQ(
        Shell(QStringLiteral("Quimbels.mdb"),
              QStringLiteral("SELECT f.CHAMBRE, f.LIBELLE, l.UID, p.DATEDEBUT FROM TCalendarFeed f JOIN "
                             "TCalendarLink l USING (IDFLUX) JOIN TPeriod p USING (IDPERIODE)")),
        QStringLiteral("12|Airbnb|A|2024-07-15"));
}

// Adding a feed rejects a room absent from TRoom, a label differing only by case from one the room
// already has, and a blank label.
TEST_F(CalendarSync, FeedsAreCheckedWhenAdded) {
    WriteFile(QStringLiteral("cal.ics"), PlatformFeeds::Airbnb());
    AddCalendarFeed(Db(), QStringLiteral("12"), QStringLiteral("Airbnb"), QStringLiteral("cal.ics"));
    const auto failure = [this](const QString& room, const QString& label, const QString& source) {
        try {
            AddCalendarFeed(Db(), room, label, source);
        } catch (const EFeedError& error) {
            return error.Text();
        }
        return QString();
    };
    EXPECT_EQ(failure(QStringLiteral("13"), QStringLiteral("Airbnb"), QStringLiteral("cal.ics")),
              QStringLiteral("La chambre « 13 » n'existe pas."));
    EXPECT_EQ(failure(QStringLiteral("12"), QStringLiteral("AIRBNB"), QStringLiteral("cal.ics")),
              QStringLiteral("La chambre « 12 » a déjà un calendrier « AIRBNB »."));
    EXPECT_EQ(failure(QStringLiteral("12"), QStringLiteral(" "), QStringLiteral("cal.ics")),
              QStringLiteral("Donnez un libellé au calendrier, par exemple « Airbnb »."));
    // The room is named as the room table names it.
    const TCalendarFeed feed = AddCalendarFeed(Db(), QStringLiteral("l'Étable"), QStringLiteral("Abritel"),
                                               QStringLiteral("cal.ics"));
    EXPECT_EQ(feed.Room, QStringLiteral("L'Étable"));
    EXPECT_EQ(feed.Source, QDir::current().absoluteFilePath(QStringLiteral("cal.ics")));
}

// Room 12 is exported and its calendar added as a feed of room 14. Its three stays, Dupont's,
// Martin's one day and Le Goff's across the new year, must come back as the same nights.
TEST_F(CalendarSync, AnExportedCalendarImportedIntoAnEmptyRoomHoldsTheSameNights) {
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral(
                "INSERT INTO TPeriod VALUES (1, 'Martin', '12', '2024-07-11', '2024-07-11', 0, 0, NULL);"
                "INSERT INTO TPeriod VALUES (2, 'Le Goff', '12', '2024-12-30', '2025-01-02', 0, 0, NULL);"));
    QDir().mkdir(QStringLiteral("publies"));
    ExportCalendars(Db(), QStringLiteral("publies"), false);
    AddCalendarFeed(Db(), QStringLiteral("14"), QStringLiteral("Retour"), QStringLiteral("publies/12.ics"));
    EXPECT_EQ(Sync().Count(TSyncOutcome::Imported), 3);
    const QString nights =
        QStringLiteral("SELECT DATEDEBUT, DATEFIN FROM TPeriod WHERE CHAMBRE = '%1' ORDER BY 1");
    EXPECT_EQ(QuerySql(QStringLiteral("Quimbels.mdb"), nights.arg(QStringLiteral("14"))),
              QuerySql(QStringLiteral("Quimbels.mdb"), nights.arg(QStringLiteral("12"))));
    // Guest names were not published, so the imported summary, and with it the note, is the
    // exported "Réservé".
    EXPECT_EQ(Periods(QStringLiteral("14")).first(), QStringLiteral("Retour 2024-07-01 2024-07-10 Réservé"));
}

// The settings ask for calendars to be published after each change. Only room 14 changes, so only
// 14.ics is written, with the feed's exclusive DTEND.
TEST_F(CalendarSync, CalendarsPublishedAfterEachChangeFollowTheSynchronisation) {
    QDir().mkdir(QStringLiteral("publies"));
    SaveCalendarExportSettings(Db(), {QStringLiteral("publies"), true, false});
    Feed({{"A", "20240715", "20240718", "Reserved"}}, QStringLiteral("14"));
    const TSyncReport report = Sync();
    EXPECT_EQ(FolderFiles(QStringLiteral("publies")), QStringList{QStringLiteral("14.ics")});
    EXPECT_TRUE(Text.endsWith(QStringLiteral("Calendriers exportés dans « publies » : 1 mis à jour.\n")))
        << Text.toStdString();
    QFile published(QStringLiteral("publies/14.ics"));
    ASSERT_TRUE(published.open(QIODevice::ReadOnly));
    EXPECT_TRUE(published.readAll().contains("DTSTART;VALUE=DATE:20240715\r\nDTEND;VALUE=DATE:20240718\r\n"));
}

// Passing true creates the calendar tables together with the business tables.
TEST(CalendarSchema, ANewDatabaseMayHoldTheCalendarTablesFromTheStart) {
    CreateEmptyDatabase(QStringLiteral("Calendriers.mdb"), true);
    EXPECT_EQ(Shell(QStringLiteral("Calendriers.mdb"),
                    QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
              QStringLiteral("TCalendarFeed\nTCalendarLink\nTCalendarSetting\nTClient\nTPeriod\nTRoom"));
    // Creating them again on first use leaves them as they are.
    ExecSql(QStringLiteral("Calendriers.mdb"),
            QStringLiteral("INSERT INTO TCalendarSetting VALUES ('DossierExport', "
                           "'publies');") +
                CalendarSchemaSql());
    EXPECT_EQ(Shell(QStringLiteral("Calendriers.mdb"), QStringLiteral("SELECT VALEUR FROM TCalendarSetting")),
              QStringLiteral("publies"));
}

// The note is cut to the 254 'a's: the "e" and its combining accent are dropped together rather
// than split. The shortened note still counts as untouched, so the period is removed when the
// event leaves the feed.
TEST_F(CalendarSync, ALongSummaryIsCutAsTheNoteColumnCutsItAndItsPeriodStillGoesWithTheEvent) {
    // The 255th character would split an accented letter from its accent.
    const QString summary =
        QString(254, QLatin1Char('a')) + QStringLiteral("e\u0301") + QString(40, QLatin1Char('b'));
    Feed({{"A", "20240801", "20240803", summary}});
    Sync();
    EXPECT_EQ(Periods(QStringLiteral("12")).last(),
              QStringLiteral("Airbnb 2024-08-01 2024-08-02 ") + QString(254, QLatin1Char('a')));
    Feed({});
    EXPECT_EQ(Lines(Sync()), QStringList{Line(TSyncOutcome::Removed, "2024-08-01", "2024-08-02")});
}
