// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Error.h"
#include "platform/db/DateTimeText.h"
#include "platform/db/PgError.h"
#include "platform/db/PgValues.h"

#include <gtest/gtest.h>
#include <limits>

// Currency is a qint64 count of ten-thousandths written with exactly four decimals; for example,
// 123456 becomes 12.3456 and -1 becomes -0.0001.
TEST(PgValues, TenThousandthsBecomeTheDecimalTheServerReads) {
    EXPECT_EQ(DecimalFromCurrencyUnits(0), QByteArray("0.0000"));
    EXPECT_EQ(DecimalFromCurrencyUnits(-1), QByteArray("-0.0001"));
    EXPECT_EQ(DecimalFromCurrencyUnits(123456), QByteArray("12.3456"));
    // The qint64 minimum has no positive counterpart, yet its text must still come out whole.
    EXPECT_EQ(DecimalFromCurrencyUnits(std::numeric_limits<qint64>::min()),
              QByteArray("-922337203685477.5808"));
    // Each value written as text and read back as Currency gives the same count, the maximum
    // included.
    for (qint64 units : {qint64(0), qint64(-5), qint64(10001), std::numeric_limits<qint64>::max()}) {
        const QByteArray text = DecimalFromCurrencyUnits(units);
        EXPECT_EQ(
            PgStoredFromText(text.constData(), static_cast<int>(text.size()), {TFieldType::Currency, 0}),
            QVariant(units));
    }
}

TEST(PgValues, ColumnsTypedByTheServerBecomeTheProgramsFields) {
    struct Case {
        unsigned oid;
        int modifier;
        TFieldType type;
        int size;
    };
    // A numeric modifier packs precision in the high 16 bits and scale in the low ones, plus 4;
    // only numeric(19,4) maps to Currency, while other scales and an unconstrained numeric map to
    // Float.
    const int numeric19_4 = ((19 << 16) | 4) + 4;
    const int numeric10_2 = ((10 << 16) | 2) + 4;
    // For varchar and bpchar the modifier is the length plus 4, so 54 gives size 50 and -1 gives
    // 0; bool reads as Integer, and an unlisted type such as uuid falls back to String.
    const Case cases[] = {
        {PgType::VarChar, 54, TFieldType::String, 50},
        {PgType::VarChar, -1, TFieldType::String, 0},
        {PgType::BpChar, 14, TFieldType::String, 10},
        {PgType::Text, -1, TFieldType::String, 0},
        {PgType::Int4, -1, TFieldType::Integer, 0},
        {PgType::Int8, -1, TFieldType::Integer, 0},
        {PgType::Bool, -1, TFieldType::Integer, 0},
        {PgType::Numeric, numeric19_4, TFieldType::Currency, 0},
        {PgType::Numeric, numeric10_2, TFieldType::Float, 0},
        {PgType::Numeric, -1, TFieldType::Float, 0},
        {PgType::Date, -1, TFieldType::DateTime, 0},
        {PgType::Timestamp, 0, TFieldType::DateTime, 0},
        {PgType::Float8, -1, TFieldType::Float, 0},
        {2950 /* uuid */, -1, TFieldType::String, 0},
    };
    for (const Case& c : cases) {
        const TColumnType type = PgColumnType(c.oid, c.modifier);
        EXPECT_EQ(type.Type, c.type) << c.oid << " " << c.modifier;
        EXPECT_EQ(type.Size, c.size) << c.oid << " " << c.modifier;
    }
}

TEST(PgValues, ServerTextReadsAsTheStoredForm) {
    const auto read = [](const char* text, TFieldType type) {
        return PgStoredFromText(text, static_cast<int>(qstrlen(text)), {type, 0});
    };
    EXPECT_EQ(read("2024-02-29", TFieldType::DateTime), QVariant(MakeDateTime(QDate(2024, 2, 29))));
    EXPECT_EQ(read("2024-02-29 13:05:09", TFieldType::DateTime),
              QVariant(MakeDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))));
    // The program keeps date-times to the second.
    EXPECT_EQ(read("2024-02-29 13:05:09.75", TFieldType::DateTime),
              QVariant(MakeDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))));
    // Infinities, BC dates, an impossible day and a five-digit year have no place in the program's
    // date-times and read as null instead of throwing.
    for (const char* unreadable : {"infinity", "-infinity", "0044-03-15 BC", "2024-02-30", "12345-01-01"})
        EXPECT_TRUE(read(unreadable, TFieldType::DateTime).isNull()) << unreadable;
    // Boolean text t reads as 1.
    EXPECT_EQ(read("t", TFieldType::Integer), QVariant(qint64(1)));
    EXPECT_EQ(read("-42", TFieldType::Integer), QVariant(qint64(-42)));
    EXPECT_EQ(read("80.5000", TFieldType::Currency), QVariant(qint64(805000)));
    EXPECT_EQ(read("0.1", TFieldType::Float), QVariant(0.1));
    EXPECT_TRUE(std::isinf(read("-Infinity", TFieldType::Float).toDouble()));
    EXPECT_EQ(read("Été", TFieldType::String), QVariant(QStringLiteral("Été")));
    // Beyond four decimals, the nearest ten-thousandth, halves to even.
    EXPECT_EQ(read("0.00025", TFieldType::Currency), QVariant(qint64(2)));
    EXPECT_EQ(read("-0.000250001", TFieldType::Currency), QVariant(qint64(-3)));
    // The first two exceed qint64 once counted in ten-thousandths, and NaN has no integer form, so
    // each one throws.
    for (const char* beyond : {"1000000000000000.0000", "922337203685477.5808", "NaN"})
        EXPECT_THROW(read(beyond, TFieldType::Currency), EConvertError) << beyond;
}

TEST(PgValues, StoredValuesBecomeTheTextTheServerReads) {
    // A null value gives no text at all, while the empty string gives empty text.
    EXPECT_FALSE(PgTextFromStored(QVariant(), TFieldType::String).has_value());
    EXPECT_EQ(PgTextFromStored(QStringLiteral(""), TFieldType::String), QByteArray(""));
    EXPECT_EQ(PgTextFromStored(qint64(805000), TFieldType::Currency), QByteArray("80.5000"));
    EXPECT_EQ(PgTextFromStored(MakeDateTime(QDate(1970, 5, 1)), TFieldType::DateTime),
              QByteArray("1970-05-01 00:00:00"));
    EXPECT_EQ(PgTextFromStored(MakeDateTime(QDate(2080, 12, 31), QTime(23, 59, 58)), TFieldType::DateTime),
              QByteArray("2080-12-31 23:59:58"));
    // A bare QDate is written as midnight, but a string is passed through as given.
    EXPECT_EQ(PgTextFromStored(QDate(2024, 7, 1), TFieldType::DateTime), QByteArray("2024-07-01 00:00:00"));
    EXPECT_EQ(PgTextFromStored(QStringLiteral("2024-07-01"), TFieldType::DateTime), QByteArray("2024-07-01"));
    // NaN is written in the spelling that the server reads.
    EXPECT_EQ(PgTextFromStored(std::numeric_limits<double>::quiet_NaN(), TFieldType::Float),
              QByteArray("NaN"));
    EXPECT_EQ(PgTextFromStored(0.1, TFieldType::Float), QByteArray("0.1"));
}

// Serialization failure 40001 and deadlock 40P01 both map to Conflict, and 08006 and 57P01 both
// map to ConnectionLost; unknown or empty states fall back to General.
TEST(PgError, SqlStatesTellTheFailuresApart) {
    struct Case {
        const char* state;
        TEngineFailure failure;
    };
    const Case cases[] = {
        {"23505", TEngineFailure::UniqueViolation}, {"23P01", TEngineFailure::ExclusionViolation},
        {"23514", TEngineFailure::CheckViolation},  {"42501", TEngineFailure::PermissionDenied},
        {"40001", TEngineFailure::Conflict},        {"40P01", TEngineFailure::Conflict},
        {"08006", TEngineFailure::ConnectionLost},  {"57P01", TEngineFailure::ConnectionLost},
        {"42P01", TEngineFailure::General},         {"", TEngineFailure::General},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PgFailureFromSqlState(c.state), c.failure) << c.state;
}
