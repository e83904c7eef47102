// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DateTimeText.h"
#include "platform/db/FieldTypes.h"

#include <gtest/gtest.h>

// Stored DATETIME text becomes a QDateTime and goes back in one spelling: date only at midnight,
// otherwise a space before HH:mm:ss, so a 'T' separator, explicit 00:00:00 and surrounding spaces
// are normalized.
TEST(FieldTypes, DatesGoBackToTheFileInItsOneSpelling) {
    struct Case {
        const char* read;
        const char* written;
    };
    const Case cases[] = {
        {"2024-03-05", "2024-03-05"},
        {"2024-03-05 10:07:09", "2024-03-05 10:07:09"},
        {"2024-03-05 00:00:00", "2024-03-05"},
        {"2024-03-05T23:59:59", "2024-03-05 23:59:59"},
        {" 1999-12-31 ", "1999-12-31"},
        {"0100-01-01", "0100-01-01"},
        {"9999-12-31 00:00:01", "9999-12-31 00:00:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        const QVariant stored = StoredFromSqlite(QString::fromLatin1(c.read), TFieldType::DateTime);
        // Checked fatally because writing a non-date value back would make the following
        // comparison meaningless.
        ASSERT_EQ(stored.typeId(), QMetaType::QDateTime);
        EXPECT_EQ(SqliteFromStored(stored, TFieldType::DateTime).toString(), QString::fromLatin1(c.written));
    }
}

// For dates outside four-digit years or with milliseconds, the expected text is built with Qt's
// own formatter, so it follows Qt's year spelling and drops the milliseconds.
TEST(FieldTypes, DatesBeyondFourDigitYearsAndFractionsOfSecondsAreWrittenAsQtWritesThem) {
    const QDateTime values[] = {
        MakeDateTime(QDate(10000, 1, 2)),
        MakeDateTime(QDate(10000, 1, 2), QTime(3, 4, 5)),
        MakeDateTime(QDate(2024, 2, 29), QTime(12, 30, 15, 999)),
        MakeDateTime(QDate(1, 1, 1), QTime(0, 0, 0, 1)),
    };
    for (const QDateTime& value : values) {
        SCOPED_TRACE(value.toString(Qt::ISODateWithMs).toStdString());
        // Only an exact 00:00:00.000 counts as midnight: 0001-01-01 00:00:00.001 is written with
        // its time as 00:00:00.
        const QString expected = value.time() == QTime(0, 0)
                                     ? value.date().toString(QStringLiteral("yyyy-MM-dd"))
                                     : value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_EQ(SqliteFromStored(value, TFieldType::DateTime).toString(), expected);
    }
}

// SqliteWritesBackAsRead must be true exactly when reading a raw value and writing it back gives
// the same raw value; the test computes that round trip itself instead of listing answers, so
// 2024-03-05 00:00:00 must report false because it comes back shortened.
TEST(FieldTypes, AValueIsKnownToWriteBackAsReadExactlyWhenItsWriteGivesTheRawValue) {
    struct Case {
        QVariant raw;
        TFieldType type;
    };
    const Case cases[] = {
        {QStringLiteral("2024-03-05"), TFieldType::DateTime},
        {QStringLiteral("2024-03-05 10:07:09"), TFieldType::DateTime},
        {QStringLiteral("2024-03-05 00:00:00"), TFieldType::DateTime},
        {QStringLiteral("2024-03-05T10:07:09"), TFieldType::DateTime},
        {QStringLiteral("2024-03-05         "), TFieldType::DateTime},
        {QStringLiteral("         2024-03-05"), TFieldType::DateTime},
        {QStringLiteral("    2024-03-05     "), TFieldType::DateTime},
        {QStringLiteral(" 2024-03-05"), TFieldType::DateTime},
        {QStringLiteral("pas une date"), TFieldType::DateTime},
        {qint64(45000), TFieldType::DateTime},
        {QStringLiteral("Dupont"), TFieldType::String},
        {qint64(12), TFieldType::String},
        {qint64(12), TFieldType::Integer},
        {12.5, TFieldType::Integer},
        {QStringLiteral("12"), TFieldType::Integer},
        {qint64(805000), TFieldType::Currency},
        {80.5, TFieldType::Currency},
        {2.5, TFieldType::Float},
        {qint64(2), TFieldType::Float},
        {QVariant(), TFieldType::String},
        {QVariant(), TFieldType::DateTime},
    };
    for (const Case& c : cases) {
        // The trace shows the raw value and the numeric field type, since several raw values
        // appear under more than one type.
        SCOPED_TRACE(c.raw.toString().toStdString() + " as type " + std::to_string(int(c.type)));
        const QVariant stored = StoredFromSqlite(c.raw, c.type);
        // Null raw values take part too, for both a text and a date type.
        EXPECT_EQ(SqliteWritesBackAsRead(c.raw, stored, c.type), SqliteFromStored(stored, c.type) == c.raw);
    }
}
