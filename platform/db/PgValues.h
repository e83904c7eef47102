// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/FieldTypes.h"

#include <QByteArray>
#include <QVariant>
#include <optional>

// The PostgreSQL types that results carry, by the fixed identifiers of the server's catalog.
namespace PgType {
constexpr unsigned Bool = 16;
constexpr unsigned Name = 19;
constexpr unsigned Int8 = 20;
constexpr unsigned Int2 = 21;
constexpr unsigned Int4 = 23;
constexpr unsigned Text = 25;
constexpr unsigned Oid = 26;
constexpr unsigned Float4 = 700;
constexpr unsigned Float8 = 701;
constexpr unsigned BpChar = 1042;
constexpr unsigned VarChar = 1043;
constexpr unsigned Date = 1082;
constexpr unsigned Timestamp = 1114;
constexpr unsigned Numeric = 1700;
} // namespace PgType

// The field a result column stands for: varchar(N) and char(N) are texts of N characters,
// the integer types integers, date and timestamp date-times, a numeric with four decimals
// currency, other numerics and the floating types floats; anything else reads as text.
TColumnType PgColumnType(unsigned typeOid, int typeModifier);

// The stored form (see TField) of a value that the server wrote as text for a column of the
// given type. A date outside what the program reads (infinity, before Christ) is null.
// Throws EConvertError for an amount beyond the currency range.
QVariant PgStoredFromText(const char* text, int length, const TColumnType& type);

// The text that the server reads back as the stored value of a field of the given type.
// A null stored value has no text: the caller sends NULL.
std::optional<QByteArray> PgTextFromStored(const QVariant& stored, TFieldType type);

// The exact decimal text of a count of ten-thousandths ("-12.3400").
QByteArray DecimalFromCurrencyUnits(qint64 units);
