// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"
#include "PlatformFeeds.h"
#include "ServerFixture.h"

#include "data/QuimbelDataModule.h"
#include "exchange/ical/CalendarExport.h"
#include "exchange/ical/CalendarSync.h"
#include "exchange/ical/CalendarTables.h"
#include "exchange/ical/FeedError.h"
#include "platform/os/Clock.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// The online calendars of a business whose database is on the server: rooms 12 and 14, Dupont's
// stay in room 12 from 1 to 10 July 2024.
class CalendarServer : public testing::Test {
protected:
    // The clock and time zone are fixed so dates and stamps are stable. An empty reason means the
    // server database is ready. Otherwise the test fails when a server is required and is skipped
    // when not.
    void SetUp() override {
        Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(11, 30)));
        Clock::SetFixedZone(QTimeZone(QByteArrayLiteral("Europe/Paris")));
        const std::string why = MakeTestDatabase(TEngineKind::Server, Db);
        if (!why.empty()) {
            if (ServerRequired())
                FAIL() << why;
            GTEST_SKIP() << why;
        }
        // Currency amounts are formatted by Db->Amount, so the insert suits the server engine's
        // representation.
        Db->Exec(QStringLiteral(
                     "INSERT INTO TRoom (CHAMBRE, DESIGNATION) VALUES ('12', 'Vue sur mer'), "
                     "('14', NULL);"
                     "INSERT INTO TPeriod (IDPERIODE, NOM, CHAMBRE, DATEDEBUT, DATEFIN, ACCOMPTE, TARIF, "
                     "NOTE) VALUES (0, 'Dupont', '12', '2024-07-01', '2024-07-10', %1, %2, NULL)")
                     .arg(Db->Amount(100), Db->Amount(450)));
        // The data module is created only after the rows exist, and is released in TearDown.
        Module = std::make_unique<TDataModuleQuimbel>();
    }

    void TearDown() override { Module.reset(); }

    TADOConnection& Connection() { return Module->ADOConnection; }

    // Each call rewrites airbnb.ics from scratch, since WriteOnly truncates the file.
    void Feed(const QList<std::tuple<QString, QString, QString, QString>>& events) {
        QFile file(QStringLiteral("airbnb.ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PlatformFeeds::AllDayCalendar(events));
    }

    // Every period of room 12: "client first-day last-day", by first day.
    QStringList Periods() const {
        QStringList periods;
        for (const QVariantList& row :
             Db->Rows(QStringLiteral("SELECT NOM, DATEDEBUT, DATEFIN FROM TPeriod WHERE CHAMBRE = '12' "
                                     "ORDER BY DATEDEBUT")))
            periods << QStringLiteral("%1 %2 %3")
                           .arg(row[0].toString(), row[1].toString().left(10), row[2].toString().left(10));
        return periods;
    }

    std::unique_ptr<TTestDatabase> Db;
    std::unique_ptr<TDataModuleQuimbel> Module;
};

// DTEND is exclusive: "20240626" gives a last day of 25 June. a2 covers 8 to 11 July, which meets
// Dupont's stay ending on 10 July, so it is refused. The two imported events leave two links.
TEST_F(CalendarServer, ASynchronisationImportsRefusesAnOverlapWithItsDatesAndChangesNothingTheSecondTime) {
    Feed({{"a1@airbnb.com", "20240620", "20240626", "Reserved"},
          {"a2@airbnb.com", "20240708", "20240712", "Reserved"},
          {"a3@airbnb.com", "20240715", "20240720", "Airbnb (Not available)"}});
    AddCalendarFeed(Connection(), QStringLiteral("12"), QStringLiteral("Airbnb"),
                    QStringLiteral("airbnb.ics"));
    const TSyncReport first = SynchronizeCalendars(*Module);
    EXPECT_EQ(first.Count(TSyncOutcome::Imported), 2);
    EXPECT_EQ(first.Count(TSyncOutcome::Refused), 1);
    EXPECT_TRUE(
        first.Text(QStringLiteral("CHAMBRE"))
            .contains(QStringLiteral("refusée : du 08/07/2024 au 11/07/2024 recouvre la période de Dupont "
                                     "du 01/07/2024 au 10/07/2024")))
        << first.Text(QStringLiteral("CHAMBRE")).toStdString();
    const QStringList periods{QStringLiteral("Airbnb 2024-06-20 2024-06-25"),
                              QStringLiteral("Dupont 2024-07-01 2024-07-10"),
                              QStringLiteral("Airbnb 2024-07-15 2024-07-19")};
    EXPECT_EQ(Periods(), periods);
    EXPECT_EQ(Db->Rows(QStringLiteral("SELECT count(*) FROM \"TCalendarLink\""))[0][0].toInt(), 2);

    // Nothing changed in the feed, so the second run neither imports nor changes any room, and the
    // periods stay as they were.
    const TSyncReport again = SynchronizeCalendars(*Module);
    EXPECT_EQ(again.Count(TSyncOutcome::Imported), 0);
    EXPECT_TRUE(again.ChangedRooms.isEmpty());
    EXPECT_EQ(Periods(), periods);

    // The event gone from the feed takes its period along; the one moved moves it.
    Feed({{"a3@airbnb.com", "20240716", "20240721", "Airbnb (Not available)"}});
    // a1 is gone from the feed, so its period is removed. a3 moves by a day, from 15–19 to 16–20
    // July. a2 was never imported, so it leaves nothing behind.
    const TSyncReport third = SynchronizeCalendars(*Module);
    EXPECT_EQ(third.Count(TSyncOutcome::Removed), 1);
    EXPECT_EQ(third.Count(TSyncOutcome::Moved), 1);
    EXPECT_EQ(Periods(), (QStringList{QStringLiteral("Dupont 2024-07-01 2024-07-10"),
                                      QStringLiteral("Airbnb 2024-07-16 2024-07-20")}));
}

// With the calendar tables dropped, listing feeds gives an empty list, and adding a feed, saving
// settings and exporting must still succeed.
TEST_F(CalendarServer, FeedsAndExportsWorkOnAServerSetUpBeforeTheCalendarTablesExisted) {
    Db->Exec(QStringLiteral("DROP TABLE \"TCalendarFeed\"; DROP TABLE \"TCalendarLink\"; "
                            "DROP TABLE \"TCalendarSetting\""));
    EXPECT_TRUE(CalendarFeeds(Connection()).isEmpty());
    Feed({});
    AddCalendarFeed(Connection(), QStringLiteral("12"), QStringLiteral("Airbnb"),
                    QStringLiteral("airbnb.ics"));
    // Rooms and labels are told apart without case, as in a file.
    try {
        AddCalendarFeed(Connection(), QStringLiteral("12"), QStringLiteral("AIRBNB"),
                        QStringLiteral("airbnb.ics"));
        ADD_FAILURE() << "a second feed under the same label";
    } catch (const EFeedError& error) {
        EXPECT_EQ(error.Text(), QStringLiteral("La chambre « 12 » a déjà un calendrier « AIRBNB »."));
    }
    AddCalendarFeed(Connection(), QStringLiteral("14"), QStringLiteral("Booking.com"),
                    QStringLiteral("airbnb.ics"));
    QStringList feeds;
    for (const TCalendarFeed& feed : CalendarFeeds(Connection()))
        feeds << feed.Room + QLatin1Char('/') + feed.Label;
    EXPECT_EQ(feeds, (QStringList{QStringLiteral("12/Airbnb"), QStringLiteral("14/Booking.com")}));

    QDir().mkdir(QStringLiteral("publies"));
    SaveCalendarExportSettings(Connection(), {QStringLiteral("publies"), false, false});
    EXPECT_EQ(CalendarExportSettings(Connection()).Folder, QStringLiteral("publies"));
    // Only rooms 12 and 14 exist on the server, hence two calendars.
    EXPECT_EQ(ExportCalendars(Connection(), QStringLiteral("publies"), false).Calendars, 2);
    QFile published(QStringLiteral("publies/12.ics"));
    ASSERT_TRUE(published.open(QIODevice::ReadOnly));
    // Dupont's last day, 10 July, is published as a DTEND of 11 July.
    EXPECT_TRUE(published.readAll().contains("DTSTART;VALUE=DATE:20240701\r\nDTEND;VALUE=DATE:20240711\r\n"));
}

} // namespace
