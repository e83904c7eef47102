// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarFixture.h"

#include "exchange/ical/CalendarExport.h"
#include "exchange/ical/FeedError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Every event of the calendar files as Debian's python3-icalendar reads them, a program that
// shares no code with ours: "file: UID start end summary".
const char* const IndependentReader = R"(
import sys, icalendar
for path in sys.argv[1:]:
    with open(path, 'rb') as data:
        calendar = icalendar.Calendar.from_ical(data.read())
    print(path.split('/')[-1], str(calendar.get('version')), str(calendar.get('x-wr-calname')))
    for event in calendar.walk('VEVENT'):
        print(' ', str(event.get('uid')), event.decoded('dtstart').isoformat(), event.decoded('dtend').isoformat(),
              str(event.get('summary')), event.decoded('dtstamp').isoformat())
)";

// Runs the Python script on the given files. A failure to finish within 60 s, or a nonzero exit,
// returns a text with the script's error output, so the equality check below shows why it failed.
QString ReadIndependently(const QStringList& files) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QLatin1String(IndependentReader)} + files);
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return QStringLiteral("python3-icalendar failed: ") +
               QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput());
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds rooms whose names need care ('a/b', and 'SUITE' with 'Suite' differing only by case). It
// also adds a stay across the new year, a one-day stay in 'suite', a stay in a room absent from
// TRoom and a period without dates.
class CalendarExport : public CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        ExecSql(
            QStringLiteral("Quimbels.mdb"),
            QStringLiteral(
                "INSERT INTO TRoom VALUES ('a/b', NULL), ('SUITE', NULL), ('Suite', NULL);"
                "INSERT INTO TPeriod VALUES (3, 'Le Goff, Hélène', 'L''Étable', '2024-12-31', '2025-01-02', "
                "0, 0, "
                "NULL);"
                "INSERT INTO TPeriod VALUES (4, 'Martin', 'suite', '2024-08-01', '2024-08-01', 0, 0, NULL);"
                "INSERT INTO TPeriod VALUES (5, 'Perdu', 'Chambre disparue', '2024-08-01', '2024-08-03', 0, "
                "0, "
                "NULL);"
                "INSERT INTO TPeriod VALUES (6, 'Sans dates', '12', NULL, NULL, 0, 0, NULL);"));
        QDir().mkdir(QStringLiteral("publies"));
    }
};

} // namespace

// Five calendars are written: 'SUITE' and 'Suite' share one, and no file is made for the room
// missing from TRoom. The period without dates yields no event.
TEST_F(CalendarExport, AnotherProgramReadsTheSameNights) {
    const TExportResult result = ExportCalendars(Db(), QStringLiteral("publies"), false);
    EXPECT_EQ(result.Calendars, 5);
    EXPECT_EQ(result.Written, 5);
    // Rooms named alike without regard to case share one calendar; nothing else is left in the folder.
    EXPECT_EQ(FolderFiles(QStringLiteral("publies")),
              (QStringList{QStringLiteral("12.ics"), QStringLiteral("14.ics"), QStringLiteral("L'Étable.ics"),
                           QStringLiteral("SUITE.ics"), QStringLiteral("a_b.ics")}));
    QStringList files;
    for (const QString& name : FolderFiles(QStringLiteral("publies")))
        files << QDir(QStringLiteral("publies")).absoluteFilePath(name);
    // The expected DTEND is the day after the last day: the stay ending 2024-07-10 reads back
    // ending 2024-07-11. The UID carries the period id, first day and last day.
    EXPECT_EQ(
        ReadIndependently(files),
        QStringLiteral(
            "12.ics 2.0 12\n"
            "  periode-0-20240701-20240710@quimbels 2024-07-01 2024-07-11 Réservé 2024-06-15T09:30:00+00:00\n"
            "14.ics 2.0 14\n"
            "L'Étable.ics 2.0 L'Étable\n"
            "  periode-3-20241231-20250102@quimbels 2024-12-31 2025-01-03 Réservé 2024-06-15T09:30:00+00:00\n"
            "SUITE.ics 2.0 SUITE\n"
            "  periode-4-20240801-20240801@quimbels 2024-08-01 2024-08-02 Réservé 2024-06-15T09:30:00+00:00\n"
            "a_b.ics 2.0 a/b\n"));
    // Every line, including the last, must end in CRLF and hold at most 75 octets before the CR.
    for (const QString& file : files) {
        const QByteArray bytes = Bytes(file);
        EXPECT_TRUE(bytes.endsWith("END:VCALENDAR\r\n"));
        // Splitting on '\n' leaves an empty piece after the final newline; mid with the newline
        // count drops it.
        for (const QByteArray& line : bytes.split('\n').mid(0, bytes.count('\n'))) {
            EXPECT_TRUE(line.endsWith('\r')) << file.toStdString();
            EXPECT_LE(line.size() - 1, 75) << line.toStdString();
        }
    }
}

// With guest names published and only 'l'Étable' asked for, the room matches 'L'Étable' regardless
// of case. Only that file is written, and its summary has the comma escaped as "\,".
TEST_F(CalendarExport, GuestNamesArePublishedOnlyWhenAsked) {
    ExportCalendars(Db(), QStringLiteral("publies"), true, {QStringLiteral("l'Étable")});
    EXPECT_EQ(FolderFiles(QStringLiteral("publies")), QStringList{QStringLiteral("L'Étable.ics")});
    EXPECT_TRUE(Bytes(QStringLiteral("publies/L'Étable.ics")).contains("SUMMARY:Le Goff\\, Hélène\r\n"));
}

// A second export at a later time writes nothing and leaves the bytes as they were, DTSTAMP
// included.
TEST_F(CalendarExport, OnlyTheCalendarsWhoseEventsChangedAreWrittenAgain) {
    ExportCalendars(Db(), QStringLiteral("publies"), false);
    const QByteArray room12 = Bytes(QStringLiteral("publies/12.ics"));
    const QByteArray room14 = Bytes(QStringLiteral("publies/14.ics"));
    Clock::SetFixed(QDateTime(QDate(2024, 6, 16), QTime(8, 0)));
    EXPECT_EQ(ExportCalendars(Db(), QStringLiteral("publies"), false).Written, 0);
    EXPECT_EQ(Bytes(QStringLiteral("publies/12.ics")), room12);

    // A new stay in room 14 rewrites only 14.ics. Its DTSTAMP is the new clock time: 08:00 on 16
    // June, two hours ahead of UTC, is 06:00Z.
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral(
                "INSERT INTO TPeriod VALUES (7, 'Martin', '14', '2024-09-01', '2024-09-02', 0, 0, NULL)"));
    const TExportResult result = ExportCalendars(Db(), QStringLiteral("publies"), false);
    EXPECT_EQ(result.Written, 1);
    EXPECT_EQ(Bytes(QStringLiteral("publies/12.ics")), room12);
    EXPECT_NE(Bytes(QStringLiteral("publies/14.ics")), room14);
    EXPECT_TRUE(Bytes(QStringLiteral("publies/14.ics")).contains("DTSTAMP:20240616T060000Z\r\n"));
}

// Write permission is removed from the folder before the cases run. The missing folder and the
// empty folder name are refused by their own messages; the read-only folder fails on its first
// calendar.
TEST_F(CalendarExport, AFolderThatCannotTakeTheCalendarsIsReported) {
    QFile(QStringLiteral("publies")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const bool root = ::geteuid() == 0;
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("absent"), QStringLiteral("Le dossier d'exportation « absent » n'existe pas.")},
        {QString(), QStringLiteral("Aucun dossier d'exportation n'est choisi.")},
        {QStringLiteral("publies"), QStringLiteral("Le calendrier « publies/12.ics » n'a pas pu être écrit")},
    };
    for (const auto& [folder, message] : cases) {
        // The effective user id 0 can write despite the permissions, so that case is skipped for
        // root.
        if (folder == QLatin1String("publies") && root)
            continue; // root writes anywhere
        try {
            ExportCalendars(Db(), folder, false);
            ADD_FAILURE() << "exported into " << folder.toStdString();
        } catch (const EFeedError& error) {
            EXPECT_TRUE(error.Text().startsWith(message)) << error.Text().toStdString();
        }
    }
    // Write permission is restored before the check that the read-only folder was left with no
    // file at all.
    QFile(QStringLiteral("publies")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(FolderFiles(QStringLiteral("publies")), QStringList());
}

// Characters that cannot stand in a file name become '_', a leading dot gets a '_' before it, and
// trailing spaces and dots are dropped. "A_B" clashes with "a_b" regardless of case, so it takes
// "-2".
TEST(CalendarFileNames, EveryRoomGetsAFileNameOfItsOwn) {
    EXPECT_EQ(CalendarFileNames({QStringLiteral("12"), QStringLiteral("a/b"), QStringLiteral("A_B"),
                                 QStringLiteral(".cache"), QStringLiteral("Suite "),
                                 QStringLiteral("Chambre:1?"), QStringLiteral("point.")}),
              (QStringList{QStringLiteral("12.ics"), QStringLiteral("a_b.ics"), QStringLiteral("A_B-2.ics"),
                           QStringLiteral("_.cache.ics"), QStringLiteral("Suite.ics"),
                           QStringLiteral("Chambre_1_.ics"), QStringLiteral("point.ics")}));
}
