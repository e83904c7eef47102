// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/PgValues.h"

#include "platform/Error.h"
#include "platform/db/Currency.h"
#include "platform/db/DateTimeText.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// A type modifier carries the declared size plus the four bytes of a value's length word.
constexpr int ModifierHeader = 4;

// Reads exactly `count` decimal digits starting at `from` into `value`, failing if the text ends
// first or a character is not a digit: "2024-05-01" read from 0 with a count of 4 gives 2024.
bool ReadDigits(const char* text, int length, int from, int count, int& value) {
    value = 0;
    for (int i = from; i < from + count; ++i) {
        if (i >= length || text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "YYYY-MM-DD", optionally followed by " HH:MM:SS" and a fraction of a second, which the
// program does not keep. Anything else (infinity, a year before Christ or beyond 9999) is null.
QVariant DateTimeFromServerText(const char* text, int length) {
    int year = 0, month = 0, day = 0;
    // The layout is fixed: four-digit year, dashes at 4 and 7. "infinity" fails on its first
    // letter, and a five-digit year such as "10000-01-01" has a digit where the dash must be.
    if (length < 10 || !ReadDigits(text, length, 0, 4, year) || text[4] != '-' ||
        !ReadDigits(text, length, 5, 2, month) || text[7] != '-' || !ReadDigits(text, length, 8, 2, day))
        return {};
    const QDate date(year, month, day);
    // Digits in range can still name no day, such as "2023-02-30"; QDate rejects it and the value
    // reads as null.
    if (!date.isValid())
        return {};
    if (length == 10)
        return MakeDateTime(date);
    int hour = 0, minute = 0, second = 0;
    // Anything past ten characters must be a full time of day: "0044-03-15 BC" is thirteen long,
    // so it ends here as null.
    if (length < 19 || text[10] != ' ' || !ReadDigits(text, length, 11, 2, hour) || text[13] != ':' ||
        !ReadDigits(text, length, 14, 2, minute) || text[16] != ':' ||
        !ReadDigits(text, length, 17, 2, second))
        return {};
    // After the seconds, only one dot at position 19 and then digits are allowed; the fraction is
    // dropped, so "12:30:45.25" keeps 45 seconds.
    for (int i = 19; i < length; ++i)
        if (!(i == 19 && text[i] == '.') && (text[i] < '0' || text[i] > '9'))
            return {};
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return {};
    return MakeDateTime(date, time);
}

// The server writes the special floats as these words; any other text must read as a double, or
// the read throws.
QVariant FloatFromServerText(const QByteArray& text) {
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte")
                                .arg(QString::fromLatin1(text)));
    return value;
}

} // namespace

TColumnType PgColumnType(unsigned typeOid, int typeModifier) {
    switch (typeOid) {
    case PgType::VarChar:
    case PgType::BpChar:
        // The modifier includes the length word, so varchar(30) has 34 and gives size 30; an
        // unsized column has -1 and gives size 0.
        return {TFieldType::String, typeModifier > ModifierHeader ? typeModifier - ModifierHeader : 0};
    case PgType::Bool:
    case PgType::Int2:
    case PgType::Int4:
    case PgType::Int8:
    case PgType::Oid:
        // A boolean is an integer here, and PgStoredFromText turns its "t" or "f" into 1 or 0.
        return {TFieldType::Integer, 0};
    case PgType::Date:
    case PgType::Timestamp:
        return {TFieldType::DateTime, 0};
    case PgType::Numeric:
        // Past the header, a numeric modifier holds the precision in its high 16 bits and the
        // scale in its low 16. numeric(12,4) has scale 4 and is currency; a plain numeric has -1
        // and is a float.
        if (typeModifier >= ModifierHeader && ((typeModifier - ModifierHeader) & 0xFFFF) == 4)
            return {TFieldType::Currency, 0};
        return {TFieldType::Float, 0};
    case PgType::Float4:
    case PgType::Float8:
        return {TFieldType::Float, 0};
    default:
        return {TFieldType::String, 0};
    }
}

QVariant PgStoredFromText(const char* text, int length, const TColumnType& type) {
    // Wraps `text` without copying it, so `bytes` is valid only while `text` is.
    const QByteArray bytes = QByteArray::fromRawData(text, length);
    switch (type.Type) {
    case TFieldType::String:
        return QString::fromUtf8(text, length);
    case TFieldType::Integer: {
        if (bytes == "t" || bytes == "f")
            return qint64(bytes == "t" ? 1 : 0);
        bool ok = false;
        const qint64 value = bytes.toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' n'est pas une valeur entière correcte")
                                    .arg(QString::fromUtf8(text, length)));
        return value;
    }
    case TFieldType::Currency: {
        const QString decimal = QString::fromLatin1(text, length);
        // An amount too large for the currency count gives no value and throws rather than being
        // cut short.
        const std::optional<qint64> units = CurrencyFromDecimal(decimal);
        if (!units)
            throw EConvertError(QStringLiteral("Le montant %1 est hors des limites permises.").arg(decimal));
        return *units;
    }
    case TFieldType::Float:
        return FloatFromServerText(QByteArray(text, length));
    case TFieldType::DateTime:
        return DateTimeFromServerText(text, length);
    }
    return {};
}

std::optional<QByteArray> PgTextFromStored(const QVariant& stored, TFieldType type) {
    if (stored.isNull())
        return std::nullopt;
    switch (type) {
    case TFieldType::String:
        return stored.toString().toUtf8();
    case TFieldType::Integer:
        return QByteArray::number(stored.toLongLong());
    case TFieldType::Currency:
        return DecimalFromCurrencyUnits(stored.toLongLong());
    case TFieldType::Float: {
        const double value = stored.toDouble();
        if (std::isnan(value))
            return QByteArray("NaN");
        if (std::isinf(value))
            return QByteArray(value > 0 ? "Infinity" : "-Infinity");
        // The shortest text that reads back as the same double, so a value written and read again
        // stays equal.
        return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    }
    case TFieldType::DateTime: {
        // Text that is already a date (as the SQL dialect binds its literals) goes as it is.
        if (stored.typeId() == QMetaType::QString)
            return stored.toString().toUtf8();
        // A QDate becomes a date-time through MakeDateTime; any other variant is converted by
        // QVariant.
        const QDateTime value =
            stored.typeId() == QMetaType::QDate ? MakeDateTime(stored.toDate()) : stored.toDateTime();
        // As the server writes a timestamp back, so that a value read and written again is the same text.
        return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    }
    }
    return std::nullopt;
}

QByteArray DecimalFromCurrencyUnits(qint64 units) {
    // The magnitude of the most negative count does not fit its own type.
    const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    QByteArray fraction = QByteArray::number(magnitude % 10000);
    // Pads the fraction to four digits: 5 becomes "0005".
    fraction.prepend(QByteArray(4 - fraction.size(), '0'));
    return (units < 0 ? QByteArray("-") : QByteArray()) + QByteArray::number(magnitude / 10000) + '.' +
           fraction;
}
