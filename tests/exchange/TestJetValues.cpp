// SPDX-License-Identifier: GPL-3.0-or-later
#include "JetFileWriter.h"
#include "exchange/JetDateTime.h"
#include "exchange/JetText.h"
#include "platform/Error.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(JetText, ReadsUcs2AndItsCompressedFormWhicheverTheWriterChose) {
    struct TCase {
        QByteArray Stored;
        QString Text;
    };
    // The cases cover plain UCS-2, the compressed form with its leading 0xff 0xfe mark, a switch
    // between one- and two-byte characters, and both empty inputs.
    const QList<TCase> cases = {
        {QByteArray("A\0\xe9\0", 4), QStringLiteral("Aé")},
        {QByteArray("\xff\xfe"
                    "abc",
                    5),
         QStringLiteral("abc")},
        // One byte per character, then a zero byte switches to two, and another one back.
        {QByteArray("\xff\xfe"
                    "a\0\xb8\x03\xbb\x03\0z",
                    10),
         QStringLiteral("aθλz")},
        {QByteArray("\xff\xfe", 2), QString()},
        {QByteArray(), QString()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DecodeJet4Text(c.Stored.constData(), c.Stored.size()), c.Text) << c.Text.toStdString();
    // Each text goes through the writer's EncodeJet4Text and must decode back unchanged whichever
    // form was picked; the smiley checks that a surrogate pair survives.
    for (const QString& text :
         {QStringLiteral("Saint-Étienne"), QStringLiteral("部屋 3"), QStringLiteral("Āb"),
          QStringLiteral("mixte Ελένη et « Zoë »"), QStringLiteral("\U0001F600 smiley")}) {
        const QByteArray stored = EncodeJet4Text(text);
        EXPECT_EQ(DecodeJet4Text(stored.constData(), stored.size()), text) << text.toStdString();
    }
    // Every character here is below 0x100 and none has a zero low byte, so the compressed form is
    // shorter and is chosen.
    EXPECT_TRUE(EncodeJet4Text(QStringLiteral("Saint-Étienne")).startsWith("\xff\xfe"));
    // A character whose low byte is zero cannot be compressed.
    EXPECT_FALSE(EncodeJet4Text(QStringLiteral("Āb")).startsWith("\xff\xfe"));
    // Without the mark an odd byte count cannot be UCS-2; in the next case only one byte is left
    // after the switch byte for a two-byte character. Both must throw.
    EXPECT_THROW(DecodeJet4Text("abc", 3), EDatabaseError);
    EXPECT_THROW(DecodeJet4Text("\xff\xfe"
                                "a\0\x41",
                                5),
                 EDatabaseError);
}

TEST(JetDateTime, DaysFromTheEndOf1899WithTheTimeOfDayToTheSecond) {
    struct TCase {
        double Days;
        QDate Date;
        int Second;
    };
    // Days count from 30 December 1899 with the time of day as the fraction; 0.9999999999 days is
    // 86399.99999 seconds, which rounds to the next midnight.
    const QList<TCase> cases = {
        {0, QDate(1899, 12, 30), 0},
        {1.5, QDate(1899, 12, 31), 12 * 3600},
        {2.0 + 1.0 / 86400, QDate(1900, 1, 1), 1},
        // Before the zero day the fraction still counts forward from midnight.
        {-1.25, QDate(1899, 12, 29), 6 * 3600},
        {0.9999999999, QDate(1899, 12, 31), 0},
        {40252, QDate(2010, 3, 15), 0},
        {73415, QDate(2100, 12, 31), 0},
        {-693593, QDate(1, 1, 1), 0},
        {2958465.999988426, QDate(9999, 12, 31), 86399},
    };
    for (const TCase& c : cases) {
        const auto value = JetDaysToCalendar(c.Days);
        ASSERT_TRUE(value.has_value()) << c.Days;
        EXPECT_EQ(value->Date, c.Date) << c.Days;
        EXPECT_EQ(value->SecondOfDay, c.Second) << c.Days;
        // Converting back to days and again to the calendar must give the same date and second.
        EXPECT_EQ(JetDaysToCalendar(CalendarToJetDays(*value)), value) << c.Days;
    }
    // Rejected: NaN, infinity, a far too large count, and the day after 31 December 9999 and the
    // day before 1 January 1.
    for (double wrong : {std::nan(""), std::numeric_limits<double>::infinity(), 1.0e7, 2958466.0, -693594.0})
        EXPECT_FALSE(JetDaysToCalendar(wrong).has_value()) << wrong;
}
