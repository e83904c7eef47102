// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandOutput.h"
#include "EngineFixture.h"
#include "PlatformFeeds.h"
#include "ServerFixture.h"
#include "SqlFixture.h"

#include "platform/os/Clock.h"
#include "tools/AdminCommand.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Runs the admin command with these arguments and captures its standard output, error text and
// exit code.
TCommandOutput Admin(const QStringList& arguments) {
    return Capture([&](QTextStream& out, QTextStream& err) { return RunAdminCommand(arguments, out, err); });
}

// Prefixes "ical" and splits the phrase on single spaces, so Ical("feed list") gives {"ical",
// "feed", "list"}; no argument built this way can contain a space.
QStringList Ical(const char* words) {
    return QStringList{QStringLiteral("ical")} + QString::fromUtf8(words).split(u' ');
}

// An ASSERT inside a void helper only returns from the helper, so a failed open is reported but
// the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Airbnb's feed of room 12: two bookings and blocked days.
const QByteArray ThreeBookings =
    PlatformFeeds::AllDayCalendar({{"a1@airbnb.com", "20240620", "20240626", "Reserved"},
                                   {"a2@airbnb.com", "20240708", "20240712", "Reserved"},
                                   {"a3@airbnb.com", "20240715", "20240720", "Airbnb (Not available)"}});

// Each test starts on 15 June 2024 at 11:30, Paris time. The database has rooms 12 and 14 and one
// Dupont stay in room 12 from 1 to 10 July, and the working folder holds the feed file airbnb.ics.
class IcalCommand : public testing::Test {
protected:
    void SetUp() override {
        Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(11, 30)));
        Clock::SetFixedZone(QTimeZone(QByteArrayLiteral("Europe/Paris")));
        CreateQuimbelsDatabase();
        ExecSql(
            QStringLiteral("Quimbels.mdb"),
            QStringLiteral(
                "INSERT INTO TRoom VALUES ('12', NULL), ('14', NULL);"
                "INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2024-07-01', '2024-07-10', 0, 0, NULL);"));
        WriteFile(QStringLiteral("airbnb.ics"), ThreeBookings);
    }
};

} // namespace

TEST_F(IcalCommand, FeedsAreAddedListedAndRemoved) {
    // The feed list shows a file source as an absolute path, so the expected text is built from
    // the current directory.
    const QString source = QDir::current().absoluteFilePath(QStringLiteral("airbnb.ics"));
    TCommandOutput added = Admin(Ical("feed add 12 Airbnb airbnb.ics"));
    EXPECT_EQ(added.ExitCode, AdminDone) << added.Err.toStdString();
    EXPECT_EQ(added.Out,
              QStringLiteral("Calendrier « Airbnb » ajouté à la chambre « 12 » : %1\n").arg(source));
    // A web address is stored as given and listed unchanged.
    EXPECT_EQ(
        Admin(Ical("feed add 14 Booking.com https://admin.booking.com/hotel/ical.html?t=5f1e")).ExitCode,
        AdminDone);
    EXPECT_EQ(Admin(Ical("feed list")).Out,
              QStringLiteral("CHAMBRE\tLIBELLE\tSOURCE\n12\tAirbnb\t%1\n14\tBooking.com\t"
                             "https://admin.booking.com/hotel/ical.html?t=5f1e\n")
                  .arg(source));

    // A room that does not exist is refused with an error, and nothing is printed on standard
    // output.
    const TCommandOutput refused = Admin(Ical("feed add 13 Airbnb airbnb.ics"));
    EXPECT_EQ(refused.ExitCode, AdminFailed);
    EXPECT_EQ(refused.Err, QStringLiteral("La chambre « 13 » n'existe pas.\n"));
    EXPECT_EQ(refused.Out, QString());

    // Removing "booking.com" in lower case succeeds, so labels match regardless of case. A second
    // removal then finds nothing, and only room 12's feed is still listed.
    EXPECT_EQ(Admin(Ical("feed remove 14 booking.com")).ExitCode, AdminDone);
    const TCommandOutput missing = Admin(Ical("feed remove 14 Booking.com"));
    EXPECT_EQ(missing.ExitCode, AdminFailed);
    EXPECT_EQ(missing.Err, QStringLiteral("La chambre « 14 » n'a pas de calendrier « Booking.com ».\n"));
    EXPECT_EQ(Admin(Ical("feed list")).Out,
              QStringLiteral("CHAMBRE\tLIBELLE\tSOURCE\n12\tAirbnb\t%1\n").arg(source));
}

TEST_F(IcalCommand, SyncPrintsTheReportAndFailsWhenAFeedCannotBeRead) {
    // With no feed registered, sync still succeeds and only says there is nothing to import.
    const TCommandOutput none = Admin(Ical("sync"));
    EXPECT_EQ(none.ExitCode, AdminDone);
    EXPECT_EQ(none.Out, QStringLiteral("Aucun calendrier à importer.\n"));

    Admin(Ical("feed add 12 Airbnb airbnb.ics"));
    const TCommandOutput first = Admin(Ical("sync"));
    EXPECT_EQ(first.ExitCode, AdminDone);
    // The feed entry from 8 to 12 July is shown ending on 11/07, so the feed's end day is not
    // counted as booked. It overlaps Dupont's stay and is refused; the two other entries are
    // imported, which takes TPeriod from 1 row to 3.
    EXPECT_TRUE(
        first.Out.contains(QStringLiteral("  refusée : du 08/07/2024 au 11/07/2024 recouvre la période de "
                                          "Dupont du 01/07/2024 au 10/07/2024\n")))
        << first.Out.toStdString();
    EXPECT_TRUE(first.Out.contains(QStringLiteral("Total : 2 importées,")));
    EXPECT_EQ(QuerySql(QStringLiteral("Quimbels.mdb"), QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0],
              3);

    // Once the feed file is deleted, sync reports the feed as unreadable, exits with AdminFailed
    // and prints one error line, while the three periods stay as they were.
    QFile::remove(QStringLiteral("airbnb.ics"));
    const TCommandOutput unreadable = Admin(Ical("sync"));
    EXPECT_EQ(unreadable.ExitCode, AdminFailed);
    EXPECT_TRUE(unreadable.Out.contains(
        QStringLiteral("CHAMBRE 12, calendrier « Airbnb » : illisible, rien n'en a été "
                       "repris. Le fichier")))
        << unreadable.Out.toStdString();
    EXPECT_EQ(unreadable.Err, QStringLiteral("Un calendrier n'a pas pu être lu.\n"));
    EXPECT_EQ(QuerySql(QStringLiteral("Quimbels.mdb"), QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0],
              3);
}

TEST_F(IcalCommand, ExportWritesOneCalendarPerRoom) {
    // Export needs a folder argument. Into an existing folder it writes one .ics file per room,
    // named after the room, and a second run writes nothing because both files are already up to
    // date.
    const TCommandOutput noFolder = Admin(Ical("export"));
    EXPECT_EQ(noFolder.ExitCode, AdminFailed);
    EXPECT_EQ(noFolder.Err, QStringLiteral("Aucun dossier d'exportation n'est choisi : indiquez-le "
                                           "(quimbels-admin ical export DOSSIER).\n"));
    QDir().mkdir(QStringLiteral("publies"));
    const TCommandOutput exported = Admin(Ical("export publies"));
    EXPECT_EQ(exported.ExitCode, AdminDone) << exported.Err.toStdString();
    EXPECT_EQ(exported.Out,
              QStringLiteral("Calendriers exportés dans « publies » : 2 écrits, 0 déjà à jour.\n"));
    EXPECT_EQ(FolderFiles(QStringLiteral("publies")),
              (QStringList{QStringLiteral("12.ics"), QStringLiteral("14.ics")}));
    EXPECT_EQ(Admin(Ical("export publies")).Out,
              QStringLiteral("Calendriers exportés dans « publies » : 0 écrits, 2 déjà à jour.\n"));
    // A folder that does not exist is refused, not created.
    const TCommandOutput absent = Admin(Ical("export absent"));
    EXPECT_EQ(absent.ExitCode, AdminFailed);
    EXPECT_EQ(absent.Err, QStringLiteral("Le dossier d'exportation « absent » n'existe pas.\n"));
}

TEST_F(IcalCommand, WrongUsageShowsTheReason) {
    const std::pair<const char*, QString> cases[] = {
        {"ical", QStringLiteral("La commande ical attend export, feed ou sync.")},
        {"ical export a b", QStringLiteral("La commande ical export accepte au plus un dossier.")},
        {"ical sync maintenant", QStringLiteral("La commande ical sync n'attend aucun argument.")},
        {"ical feed add 12 Airbnb",
         QStringLiteral("Usage : ical feed add CHAMBRE LIBELLÉ FICHIER-OU-ADRESSE")},
        {"ical feed remove 12", QStringLiteral("Usage : ical feed add CHAMBRE LIBELLÉ FICHIER-OU-ADRESSE")},
    };
    // Each case must exit with AdminUsageError and an error starting with its reason. Both "feed
    // add" and "feed remove" with too few words show the usage of feed add.
    for (const auto& [words, reason] : cases) {
        SCOPED_TRACE(words);
        // These phrases already start with "ical", so they are split directly and not passed
        // through Ical.
        const TCommandOutput output = Admin(QString::fromUtf8(words).split(u' '));
        EXPECT_EQ(output.ExitCode, AdminUsageError);
        EXPECT_TRUE(output.Err.startsWith(reason)) << output.Err.toStdString();
    }
    EXPECT_TRUE(
        Admin({QStringLiteral("--help")}).Out.contains(QStringLiteral("ical feed add CHAMBRE LIBELLÉ")));
}

TEST(IcalCommandOnServer, AFolderWhoseConnectionFileNamesAServerIsSynchronisedOnTheServer) {
    std::unique_ptr<TTestDatabase> db;
    // When no server database can be made, the test fails if a server is required and is skipped
    // otherwise.
    if (const std::string why = MakeTestDatabase(TEngineKind::Server, db); !why.empty()) {
        if (ServerRequired())
            FAIL() << why;
        GTEST_SKIP() << why;
    }
    Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(11, 30)));
    db->Exec(QStringLiteral("INSERT INTO TRoom (CHAMBRE) VALUES ('12');"
                            "INSERT INTO TPeriod (IDPERIODE, NOM, CHAMBRE, DATEDEBUT, DATEFIN) VALUES "
                            "(0, 'Dupont', '12', '2024-07-01', '2024-07-10')"));
    WriteFile(QStringLiteral("airbnb.ics"), ThreeBookings);
    // A file beside the connection file is left alone.
    CreateQuimbelsDatabase();
    EXPECT_EQ(Admin(Ical("feed add 12 Airbnb airbnb.ics")).ExitCode, AdminDone);
    // The sync writes into the server database: its periods go from 1 to 3, while the local
    // Quimbels.mdb created beside it still has none.
    const TCommandOutput synced = Admin(Ical("sync"));
    EXPECT_EQ(synced.ExitCode, AdminDone) << synced.Err.toStdString();
    EXPECT_TRUE(synced.Out.contains(QStringLiteral("Total : 2 importées"))) << synced.Out.toStdString();
    EXPECT_EQ(db->Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toInt(), 3);
    EXPECT_EQ(QuerySql(QStringLiteral("Quimbels.mdb"), QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0]
                  .toInt(),
              0);
}
