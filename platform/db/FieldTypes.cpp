// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/FieldTypes.h"

#include "platform/db/DateTimeText.h"

#include <QRegularExpression>

TColumnType ColumnTypeFromDeclared(const QString& declaredType) {
    const QString type = declaredType.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral(R"(^(?:TEXT|VARCHAR|CHAR)\s*\(\s*(\d+)\s*\)$)"));
    if (const auto match = sized.match(type); match.hasMatch())
        return {TFieldType::String, match.captured(1).toInt()};
    if (type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("LONG"))
        return {TFieldType::Integer, 0};
    if (type == QLatin1String("DATETIME") || type == QLatin1String("DATE"))
        return {TFieldType::DateTime, 0};
    if (type == QLatin1String("CURRENCY"))
        return {TFieldType::Currency, 0};
    if (type == QLatin1String("REAL") || type == QLatin1String("DOUBLE") || type == QLatin1String("FLOAT"))
        return {TFieldType::Float, 0};
    return {TFieldType::String, 0};
}

QString DeclaredTypeOf(const TColumnType& type) {
    switch (type.Type) {
    case TFieldType::String:
        return type.Size > 0 ? QStringLiteral("TEXT(%1)").arg(type.Size) : QStringLiteral("TEXT");
    case TFieldType::Integer:
        return QStringLiteral("INTEGER");
    case TFieldType::DateTime:
        return QStringLiteral("DATETIME");
    case TFieldType::Currency:
        return QStringLiteral("CURRENCY");
    case TFieldType::Float:
        return QStringLiteral("REAL");
    }
    return {};
}

namespace {

// Reads "YYYY-MM-DD", optionally followed by "T" or a space and "HH:MM:SS", digit by digit:
// a snapshot reads two dates per period, and the general date parsers cost far more.
QDateTime DateTimeFromIso(const QString& text) {
    const QString trimmed = text.trimmed();
    const auto number = [&trimmed](int from, int length, int& value) {
        value = 0;
        for (int i = from; i < from + length; ++i) {
            if (i >= trimmed.size() || !trimmed[i].isDigit() || trimmed[i].unicode() > 127)
                return false;
            value = value * 10 + trimmed[i].digitValue();
        }
        return true;
    };
    const auto at = [&trimmed](int i) { return i < trimmed.size() ? trimmed[i] : QChar(); };
    int year = 0, month = 0, day = 0;
    if (!number(0, 4, year) || at(4) != QLatin1Char('-') || !number(5, 2, month) || at(7) != QLatin1Char('-') ||
        !number(8, 2, day))
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    if (trimmed.size() == 10)
        return MakeDateTime(date);
    int hour = 0, minute = 0, second = 0;
    if (trimmed.size() != 19 || (trimmed[10] != QLatin1Char(' ') && trimmed[10] != QLatin1Char('T')) ||
        !number(11, 2, hour) || trimmed[13] != QLatin1Char(':') || !number(14, 2, minute) ||
        trimmed[16] != QLatin1Char(':') || !number(17, 2, second))
        return {};
    const QTime time(hour, minute, second);
    return time.isValid() ? MakeDateTime(date, time) : QDateTime();
}

// Writes "YYYY-MM-DD", and " HH:MM:SS" unless the time is midnight, digit by digit: opening the
// period table checks two dates per period this way, and the general formatter costs far more.
QString IsoFromDateTime(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    if (!date.isValid() || date.year() < 0 || date.year() > 9999) {
        return time == QTime(0, 0) ? date.toString(QStringLiteral("yyyy-MM-dd"))
                                   : value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    char16_t text[19];
    const auto put = [&text](int at, int digits, int number) {
        for (int i = at + digits - 1; i >= at; --i, number /= 10)
            text[i] = char16_t(u'0' + number % 10);
    };
    put(0, 4, date.year());
    text[4] = u'-';
    put(5, 2, date.month());
    text[7] = u'-';
    put(8, 2, date.day());
    if (time == QTime(0, 0))
        return QString(reinterpret_cast<const QChar*>(text), 10);
    text[10] = u' ';
    put(11, 2, time.hour());
    text[13] = u':';
    put(14, 2, time.minute());
    text[16] = u':';
    put(17, 2, time.second());
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

} // namespace

bool MsecsOfWrittenDate(const char* text, qsizetype size, qint64& msecs) {
    if (size != 10 && size != 19)
        return false;
    const auto number = [text](int from, int length, int& value) {
        value = 0;
        for (int i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0;
    if (!number(0, 4, year) || text[4] != '-' || !number(5, 2, month) || text[7] != '-' || !number(8, 2, day))
        return false;
    // The calendar's rules written out: a million rows hold two million dates, and a QDate per
    // date costs more than all the rest of reading it.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    static constexpr int DaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year == 0 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    int secondOfDay = 0;
    if (size == 19) {
        int hour = 0, minute = 0, second = 0;
        if (text[10] != ' ' || !number(11, 2, hour) || text[13] != ':' || !number(14, 2, minute) ||
            text[16] != ':' || !number(17, 2, second) || !QTime::isValid(hour, minute, second))
            return false;
        secondOfDay = (hour * 60 + minute) * 60 + second;
        if (secondOfDay == 0)
            return false;
    }
    // Days since 1970-01-01 in the proleptic Gregorian calendar, counted from years that begin in
    // March so that a leap day ends its year.
    const int marchYear = month <= 2 ? year - 1 : year;
    const int era = marchYear / 400;
    const int yearOfEra = marchYear - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const qint64 days = qint64(era) * 146097 + dayOfEra - 719468;
    constexpr qint64 MsecsPerDay = 86400000;
    msecs = days * MsecsPerDay + qint64(secondOfDay) * 1000;
    return true;
}

QVariant StoredFromSqlite(const QVariant& raw, TFieldType type) {
    if (raw.isNull())
        return {};
    switch (type) {
    case TFieldType::String:
        return raw.toString();
    case TFieldType::Integer:
        return raw.toLongLong();
    case TFieldType::Currency:
        // Written by another program as a decimal: keep it exact to the ten-thousandth.
        if (raw.typeId() == QMetaType::Double)
            return CurrencyFromDouble(raw.toDouble());
        return raw.toLongLong();
    case TFieldType::Float:
        return raw.toDouble();
    case TFieldType::DateTime: {
        // A value that is not an ISO date reads as null rather than as a wrong date.
        const QDateTime value = DateTimeFromIso(raw.toString());
        return value.isValid() ? QVariant(value) : QVariant();
    }
    }
    return {};
}

QVariant SqliteFromStored(const QVariant& stored, TFieldType type) {
    if (stored.isNull())
        return {};
    if (type == TFieldType::DateTime)
        return IsoFromDateTime(stored.toDateTime());
    return stored;
}

bool SqliteWritesBackAsRead(const QVariant& raw, const QVariant& stored, TFieldType type) {
    if (raw.isNull() || stored.isNull())
        return raw.isNull() && stored.isNull();
    switch (type) {
    case TFieldType::String:
        if (raw.typeId() == QMetaType::QString)
            return true;
        break;
    case TFieldType::Integer:
    case TFieldType::Currency:
        if (raw.typeId() == QMetaType::LongLong)
            return true;
        break;
    case TFieldType::Float:
        if (raw.typeId() == QMetaType::Double)
            return true;
        break;
    case TFieldType::DateTime:
        if (raw.typeId() == QMetaType::QString && stored.typeId() == QMetaType::QDateTime) {
            // A date read whole is written back in the same ten characters; a date with a time
            // of day, in the same nineteen when they hold a space before a time that is not
            // midnight. Any other text was read through blanks, a "T" or a zero time.
            const QString text = raw.toString();
            if (text.size() == 10)
                return true;
            return text.size() == 19 && text[10] == QLatin1Char(' ') && text[4] == QLatin1Char('-') &&
                   stored.toDateTime().time() != QTime(0, 0);
        }
        break;
    }
    return SqliteFromStored(stored, type) == raw;
}
