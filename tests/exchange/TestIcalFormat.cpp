// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformFeeds.h"

#include "exchange/ical/FeedError.h"
#include "exchange/ical/IcalLines.h"
#include "exchange/ical/IcalReader.h"
#include "exchange/ical/IcalWriter.h"

#include <gtest/gtest.h>

namespace {

// Checks the iCalendar helpers: folding and unfolding of long lines, text escaping, reading feeds
// into events, and writing periods back out. ReadIcalEvents takes raw bytes plus a local time zone
// and returns TIcalEvent values whose FirstDay and LastDay are the first and last nights, both
// inclusive, taken in that zone. Paris is the default local zone, and Event builds the expected
// values in field order: uid, first night, last night, summary, cancelled. MalformedText turns a
// refused calendar into its error text. The writer test reads its own output back, so the writer
// and the reader are checked against each other.
const QTimeZone Paris(QByteArrayLiteral("Europe/Paris"));

TIcalEvent Event(const char* uid, QDate first, QDate last, const char* summary, bool cancelled = false) {
    return {QString::fromUtf8(uid), first, last, QString::fromUtf8(summary), cancelled};
}

QString MalformedText(const QByteArray& data) {
    try {
        ReadIcalEvents(data, Paris);
    } catch (const EFeedError& error) {
        return error.Text();
    }
    return QStringLiteral("(lu sans erreur)");
}

} // namespace

TEST(IcalLines, LongLinesFoldAt75OctetsWithoutCuttingACharacter) {
    const QString texts[] = {
        QString(200, QLatin1Char('a')),
        QString(90, QChar(0x00E9)),                  // é: two octets each
        QString::fromUtf8("Séjour 🏡 ").repeated(12), // four-octet characters too
        QStringLiteral("court"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QByteArray calendar;
        AppendFoldedLine(calendar, "SUMMARY:" + text.toUtf8());
        ASSERT_TRUE(calendar.endsWith("\r\n"));
        // chopped(2) drops the final CRLF so the split yields no empty trailing piece; splitting
        // on LF leaves a CR on every piece but the last.
        const QList<QByteArray> physical = calendar.chopped(2).split('\n');
        for (qsizetype i = 0; i < physical.size(); ++i) {
            QByteArray line = physical[i];
            if (line.endsWith('\r'))
                line.chop(1);
            else
                EXPECT_EQ(i, physical.size() - 1) << "every line but the last ends with CRLF";
            EXPECT_LE(line.size(), 75);
            // A fold inside a multi-octet sequence would decode to a replacement character, and
            // re-encoding would then differ from the raw octets.
            EXPECT_TRUE(QString::fromUtf8(line).toUtf8() == line) << "a fold cut a UTF-8 sequence";
            // Only continuation lines start with a space; the first physical line must not.
            EXPECT_EQ(i > 0, line.startsWith(' '));
        }
        // Unfolding must rejoin all physical lines into exactly one logical line equal to the
        // original.
        const QList<TUnfoldedLine> unfolded = UnfoldedIcalLines(calendar);
        ASSERT_EQ(unfolded.size(), 1);
        EXPECT_EQ(QString::fromUtf8(unfolded[0].Text), QStringLiteral("SUMMARY:") + text);
    }
}

TEST(IcalLines, TextsEscapeAndComeBackWhole) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Réservé"), QStringLiteral("Réservé")},
        {QStringLiteral("Le Goff, Hélène; 2 nuits"), QStringLiteral("Le Goff\\, Hélène\\; 2 nuits")},
        {QStringLiteral("C:\\chemin"), QStringLiteral("C:\\\\chemin")},
        {QStringLiteral("deux\nlignes"), QStringLiteral("deux\\nlignes")},
    };
    // Each case must round-trip both ways: commas, semicolons and backslashes get a backslash, and
    // a newline becomes \n.
    for (const auto& [plain, escaped] : cases) {
        EXPECT_EQ(EscapedIcalText(plain), escaped);
        EXPECT_EQ(UnescapedIcalText(escaped), plain);
    }
    // Reading also accepts an uppercase \N as a newline, which escaping itself never produces.
    EXPECT_EQ(UnescapedIcalText(QStringLiteral("A\\NB")), QStringLiteral("A\nB"));
}

TEST(IcalReader, ReadsThePlatformsFeeds) {
    struct Case {
        const char* platform;
        QByteArray feed;
        QList<TIcalEvent> events;
    };
    const Case cases[] = {
        {"Airbnb",
         PlatformFeeds::Airbnb(),
         {Event("1418fb94e984-3b1b5a0c7d2e44f6a9c1e0b2d3f4a5b6@airbnb.com", QDate(2024, 7, 1),
                QDate(2024, 7, 4), "Reserved"),
          Event("7f3d0c2a9e1b-8a6c4e2f0d1b3a5c7e9f1a2b3c4d5e6f7a@airbnb.com", QDate(2024, 7, 15),
                QDate(2024, 7, 19), "Airbnb (Not available)")}},
        {"Booking.com, LF only after a byte order mark",
         PlatformFeeds::BookingCom(),
         {Event("9c2e4f6a8b0d1e3f5a7c9e1b@booking.com", QDate(2024, 8, 1), QDate(2024, 8, 4),
                "CLOSED - Not available")}},
        {"Abritel, with a cancelled booking",
         PlatformFeeds::Abritel(),
         {Event("4bd3c2a1-e5f6-4789-a012-3456789abcde@vrbo.com", QDate(2024, 9, 3), QDate(2024, 9, 9),
                "Reserved - Hélène, famille Le Goff"),
          Event("5ce4d3b2-f6a7-4890-b123-456789abcdef@vrbo.com", QDate(2024, 9, 20), QDate(2024, 9, 21),
                "Reserved - Paul", true)}},
        // Arrival at 16:00 and departure at 11:00 hold the nights between; 23:00 UTC on 11 October
        // is already the 12th in Paris; a floating time is local; P1W holds seven nights.
        {"times of day",
         PlatformFeeds::TimedEvents(),
         {Event("zone@exemple.fr", QDate(2024, 10, 4), QDate(2024, 10, 6), "Séjour"),
          Event("utc@exemple.fr", QDate(2024, 10, 12), QDate(2024, 10, 12), "Arrivée tardive"),
          Event("flottant@exemple.fr", QDate(2024, 10, 20), QDate(2024, 10, 20), "Sans fuseau"),
          Event("duree@exemple.fr", QDate(2024, 11, 1), QDate(2024, 11, 7), "Une semaine")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        EXPECT_EQ(ReadIcalEvents(c.feed, Paris), c.events);
    }
}

TEST(IcalReader, ZonesAndEndsAreTakenToTheLocalDay) {
    // Wraps the given property lines in a minimal calendar holding one event with UID u.
    const auto calendar = [](const QByteArray& lines) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:u\r\n" + lines +
               "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    struct Case {
        const char* what;
        QByteArray lines;
        QTimeZone local;
        QDate first;
        QDate last;
    };
    const QTimeZone tokyo(QByteArrayLiteral("Asia/Tokyo"));
    // End dates are exclusive and times are taken to the local day. Example: 20:00 New York
    // (UTC−5) on 1 March is 10:00 on 2 March in Tokyo, and the end on 3 March becomes 4 March, so
    // the nights are 2 to 3 March. Likewise 08:00 in an unknown zone plus PT50H ends at 10:00 on 3
    // March, making 2 March the last night.
    const Case cases[] = {
        {"date without end: one night", "DTSTART;VALUE=DATE:20240301\r\n", Paris, QDate(2024, 3, 1),
         QDate(2024, 3, 1)},
        {"date written without VALUE", "DTSTART:20240301\r\nDTEND:20240303\r\n", Paris, QDate(2024, 3, 1),
         QDate(2024, 3, 2)},
        {"end on the start day", "DTSTART;VALUE=DATE:20240301\r\nDTEND;VALUE=DATE:20240301\r\n", Paris,
         QDate(2024, 3, 1), QDate(2024, 3, 1)},
        {"New York evening is the next day in Tokyo",
         "DTSTART;TZID=America/New_York:20240301T200000\r\nDTEND;TZID=America/New_York:20240303T200000\r\n",
         tokyo, QDate(2024, 3, 2), QDate(2024, 3, 3)},
        {"Windows zone name",
         "DTSTART;TZID=\"Romance Standard Time\":20240301T230000\r\nDTEND:20240302T220000Z\r\n", tokyo,
         QDate(2024, 3, 2), QDate(2024, 3, 2)},
        {"zone named by a path", "DTSTART;TZID=/mozilla.org/20050126_1/Asia/Tokyo:20240301T080000\r\n", Paris,
         QDate(2024, 3, 1), QDate(2024, 3, 1)},
        {"unknown zone read as local time", "DTSTART;TZID=Ailleurs:20240301T080000\r\nDURATION:PT50H\r\n",
         tokyo, QDate(2024, 3, 1), QDate(2024, 3, 2)},
        {"duration in days and hours", "DTSTART;VALUE=DATE:20240301\r\nDURATION:P2DT12H\r\n", Paris,
         QDate(2024, 3, 1), QDate(2024, 3, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<TIcalEvent> events = ReadIcalEvents(calendar(c.lines), c.local);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].FirstDay, c.first);
        EXPECT_EQ(events[0].LastDay, c.last);
    }
}

TEST(IcalReader, EveryEventKeepsAUidOfItsOwn) {
    const QByteArray feed = PlatformFeeds::AllDayCalendar({{"a@x", "20240101", "20240103", "Un"},
                                                           {"a@x", "20240110", "20240112", "Deux"},
                                                           {"", "20240201", "20240203", "Sans"}});
    const QList<TIcalEvent> events = ReadIcalEvents(feed, Paris);
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].Uid, QStringLiteral("a@x"));
    // A repeated UID gets a numbered suffix, so the second "a@x" becomes "a@x#2".
    EXPECT_EQ(events[1].Uid, QStringLiteral("a@x#2"));
    // An event without a UID receives a generated one beginning with "sans-uid-".
    EXPECT_TRUE(events[2].Uid.startsWith(QStringLiteral("sans-uid-")));
    // Made of the event's content, so that the next reading finds the same one.
    EXPECT_EQ(ReadIcalEvents(feed, Paris)[2].Uid, events[2].Uid);
}

TEST(IcalReader, AMalformedCalendarIsRefusedWithOneFrenchMessage) {
    const QByteArray whole = PlatformFeeds::Airbnb();
    struct Case {
        const char* what;
        QByteArray data;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "Le calendrier est vide"},
        {"a web page", "<!DOCTYPE html>\n<html><body>Connexion</body></html>\n",
         "Ce n'est pas un calendrier iCalendar"},
        {"cut short", whole.left(whole.indexOf("END:VEVENT")), "Le calendrier est incomplet"},
        {"no end of calendar", whole.left(whole.lastIndexOf("END:VCALENDAR")), "Le calendrier est incomplet"},
        {"crossed components", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nEND:VCALENDAR\r\n",
         "« END:VCALENDAR » ferme « BEGIN:VEVENT » (ligne 3)"},
        {"unreadable date",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:2024-07-01\r\nEND:VEVENT\r\nEND:"
         "VCALENDAR\r\n",
         "la date « 2024-07-01 » de DTSTART est illisible (ligne 3)"},
        {"impossible date",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20240231\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         "la date « 20240231 » de DTSTART est illisible"},
        {"event without start", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         "un événement n'a pas de date de début (DTSTART) (ligne 2)"},
        {"line without colon", "BEGIN:VCALENDAR\r\nVERSION 2.0\r\nEND:VCALENDAR\r\n",
         "la ligne « VERSION 2.0 » est illisible (ligne 2)"},
        {"unreadable duration",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240101\r\nDURATION:3 "
         "jours\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         "la durée « 3 jours » est illisible (ligne 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text is read a second time only to print it when the expectation fails.
        EXPECT_TRUE(MalformedText(c.data).contains(QString::fromUtf8(c.message)))
            << MalformedText(c.data).toStdString();
    }
}

TEST(IcalWriter, OneAllDayEventPerPeriodEndingTheDayAfter) {
    // 11:30 in Paris in June (UTC+2) is written as DTSTAMP 20240615T093000Z.
    const QDateTime stamp(QDate(2024, 6, 15), QTime(11, 30), Paris);
    const QByteArray text =
        IcalCalendarText(QStringLiteral("Chambre 12"),
                         {{7, QDate(2024, 7, 1), QDate(2024, 7, 10), QStringLiteral("Réservé")},
                          {0, QDate(2024, 12, 31), QDate(2024, 12, 31), QStringLiteral("Dupont, Jean")}},
                         stamp);
    // Each period becomes one all-day event whose UID is built from the period number and both
    // dates. DTEND is the day after the last night, so 1 to 10 July ends on 20240711.
    EXPECT_TRUE(text.contains("BEGIN:VEVENT\r\nUID:periode-7-20240701-20240710@quimbels\r\n"
                              "DTSTAMP:20240615T093000Z\r\nDTSTART;VALUE=DATE:20240701\r\n"
                              "DTEND;VALUE=DATE:20240711\r\nSUMMARY:Réservé\r\n"))
        << text.toStdString();
    // A single night on 31 December ends on 1 January of the next year, and the comma in the
    // summary is escaped.
    EXPECT_TRUE(text.contains(
        "DTSTART;VALUE=DATE:20241231\r\nDTEND;VALUE=DATE:20250101\r\nSUMMARY:Dupont\\, Jean\r\n"));
    // Read back, the calendar holds the same nights.
    const QList<TIcalEvent> events = ReadIcalEvents(text, Paris);
    ASSERT_EQ(events.size(), 2);
    // Reading back undoes the exclusive end, so the last night is 10 July again.
    EXPECT_EQ(events[0], Event("periode-7-20240701-20240710@quimbels", QDate(2024, 7, 1), QDate(2024, 7, 10),
                               "Réservé"));
    EXPECT_EQ(events[1].Summary, QStringLiteral("Dupont, Jean"));
    // Only the time stamps differ from one writing to the next.
    const QByteArray later =
        IcalCalendarText(QStringLiteral("Chambre 12"),
                         {{7, QDate(2024, 7, 1), QDate(2024, 7, 10), QStringLiteral("Réservé")},
                          {0, QDate(2024, 12, 31), QDate(2024, 12, 31), QStringLiteral("Dupont, Jean")}},
                         stamp.addDays(3));
    EXPECT_NE(later, text);
    // Once the stamps are removed, two writings of the same periods must be identical octet for
    // octet.
    EXPECT_EQ(IcalTextWithoutStamps(later), IcalTextWithoutStamps(text));
}
