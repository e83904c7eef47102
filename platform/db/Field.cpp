// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Field.h"

#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/DateTimeText.h"
#include "platform/db/TextBoundary.h"

#include <QLocale>
#include <cmath>

TField::TField(TDataSet* dataSet, int index, const QString& fieldName, TFieldType dataType, int size,
               TFieldKind fieldKind)
    : FDataSet(dataSet), FIndex(index), FFieldName(fieldName), FDataType(dataType), FSize(size),
      FFieldKind(fieldKind) {}

// Reads the field's slot of the data set's active record, so every accessor below follows wherever
// the cursor stands.
QVariant TField::Value() const {
    return FDataSet->ActiveValue(Index());
}

bool TField::IsNull() const {
    return Value().isNull();
}

QString TField::AsString() const {
    return TextOf(Value());
}

// A null reads as 0 whatever the type. Currency and Float round to the nearest integer, halves
// away from zero: an amount of 2.5 gives 3, one of -2.5 gives -3.
qint32 TField::AsInteger() const {
    const QVariant stored = Value();
    if (stored.isNull())
        return 0;
    switch (FDataType) {
    case TFieldType::Integer:
        return static_cast<qint32>(stored.toLongLong());
    case TFieldType::Currency:
        return static_cast<qint32>(std::llround(CurrencyToDouble(stored.toLongLong())));
    case TFieldType::Float:
        return static_cast<qint32>(std::llround(stored.toDouble()));
    case TFieldType::String: {
        bool ok = false;
        // Surrounding blanks are allowed: " 42 " reads 42, while "4.2" or an empty text throws.
        const int value = stored.toString().trimmed().toInt(&ok);
        if (!ok)
            throw EConvertError(
                QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(stored.toString()));
        return value;
    }
    case TFieldType::DateTime:
        break;
    }
    throw EConvertError(QStringLiteral("Le champ '%1' ne peut pas être lu comme un entier").arg(FFieldName));
}

double TField::AsFloat() const { return AsFloatOf(Value()); }

double TField::AsFloatOf(const QVariant& stored) const {
    if (stored.isNull())
        return 0.0;
    switch (FDataType) {
    case TFieldType::Integer:
        return static_cast<double>(stored.toLongLong());
    case TFieldType::Currency:
        return CurrencyToDouble(stored.toLongLong());
    case TFieldType::Float:
        return stored.toDouble();
    case TFieldType::String: {
        bool ok = false;
        // Parsed with the user's locale, so the decimal separator is the locale's own, for
        // instance a comma under a French locale.
        const double value = QLocale().toDouble(stored.toString().trimmed(), &ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte")
                                    .arg(stored.toString()));
        return value;
    }
    case TFieldType::DateTime:
        break;
    }
    throw EConvertError(QStringLiteral("Le champ '%1' ne peut pas être lu comme un nombre").arg(FFieldName));
}

// A null reads as the zero date. A text field is parsed as day, month, year. Any other non-date
// type also goes through its text, and throws when that text is not such a date.
QDateTime TField::AsDateTime() const {
    const QVariant stored = Value();
    if (stored.isNull())
        return ZeroDateTime();
    if (FDataType == TFieldType::DateTime)
        return stored.toDateTime();
    return StrToDateTime(stored.toString());
}

QString TField::TextOf(const QVariant& stored) const {
    if (stored.isNull())
        return {};
    // Amounts are shown and typed without grouping. The locale is made for them alone: a walk
    // of every row reads far more names and dates than amounts as text.
    const auto amountLocale = [] {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    };
    switch (FDataType) {
    case TFieldType::String:
        return stored.toString();
    case TFieldType::Integer:
        return QString::number(stored.toLongLong());
    case TFieldType::DateTime:
        return DateTimeToStr(stored.toDateTime());
    case TFieldType::Currency:
        // Currency gets 19 significant digits and Float 15, so neither is shortened to the six
        // digits of the default 'g' format.
        return amountLocale().toString(CurrencyToDouble(stored.toLongLong()), 'g', 19);
    case TFieldType::Float:
        return amountLocale().toString(stored.toDouble(), 'g', 15);
    }
    return {};
}

QString TField::DisplayTextOf(const QVariant& stored) const {
    // Only amounts take the currency format. Text, integers, dates and nulls show as TextOf gives
    // them, and so does a Float of a data column; a calculated Float shows as an amount.
    if (stored.isNull() || (FDataType != TFieldType::Currency && FDataType != TFieldType::Float))
        return TextOf(stored);
    if (FDataType == TFieldType::Float && FFieldKind == TFieldKind::Data)
        return TextOf(stored);
    // Amounts show in the user's currency format, without grouping, with an ordinary space.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double value =
        FDataType == TFieldType::Currency ? CurrencyToDouble(stored.toLongLong()) : stored.toDouble();
    // A minus sign rather than the brackets Qt puts around negative amounts.
    QString text = locale.toCurrencyString(std::fabs(value), locale.currencySymbol(), 2);
    // Checked on the value rounded to cents, so a tiny negative such as -0.004 shows as zero
    // without a minus sign: -0.4 rounds to -0, which equals 0.
    if (value < 0 && std::round(value * 100) != 0)
        text.prepend(locale.negativeSign());
    // The locale may put a no-break or narrow no-break space between the number and the symbol;
    // both become ordinary spaces.
    text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    return text;
}

QString TField::DisplayText() const {
    return DisplayTextOf(Value());
}

void TField::Assign(const QVariant& stored) {
    FDataSet->SetActiveValue(Index(), stored);
}

void TField::Clear() {
    Assign(QVariant());
}

// Every type but text treats blank input as a null; text keeps it as given.
void TField::SetAsString(const QString& text) {
    switch (FDataType) {
    case TFieldType::String:
        // A column of N characters keeps the first N characters, never half a character.
        Assign(FSize > 0 ? LeftWholeCharacters(text, FSize) : text);
        return;
    case TFieldType::Integer: {
        if (text.trimmed().isEmpty())
            return Clear();
        bool ok = false;
        // Parsed as 64 bits so that SetAsInteger can refuse a value beyond 32 bits with its own
        // message: "3000000000" reaches it and is refused there.
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(text));
        return SetAsInteger(value);
    }
    case TFieldType::DateTime:
        if (text.trimmed().isEmpty())
            return Clear();
        return SetAsDateTime(StrToDateTime(text));
    case TFieldType::Currency:
    case TFieldType::Float: {
        if (text.trimmed().isEmpty())
            return Clear();
        bool ok = false;
        QString plain = text.trimmed();
        // Removes the currency symbol and the no-break spaces, so that an amount shown by
        // DisplayTextOf can be typed back: under a French locale with the euro, "12,50 €" reads
        // 12.5.
        plain.remove(QLocale().currencySymbol()).remove(QChar(0x202F)).remove(QChar(0x00A0));
        const double value = QLocale().toDouble(plain.trimmed(), &ok);
        if (!ok)
            throw EConvertError(
                QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte").arg(text));
        return SetAsFloat(value);
    }
    }
}

void TField::SetAsInteger(qint64 value) {
    switch (FDataType) {
    case TFieldType::Integer:
        if (value < INT32_MIN || value > INT32_MAX)
            throw EConvertError(QStringLiteral("%1 est hors des limites d'un entier long").arg(value));
        return Assign(value);
    case TFieldType::Currency:
    case TFieldType::Float:
        return SetAsFloat(static_cast<double>(value));
    case TFieldType::String:
        return SetAsString(QString::number(value));
    case TFieldType::DateTime:
        break;
    }
    throw EConvertError(QStringLiteral("Le champ '%1' ne reçoit pas d'entier").arg(FFieldName));
}

void TField::SetAsFloat(double value) {
    switch (FDataType) {
    case TFieldType::Currency:
        return Assign(CurrencyFromDouble(value));
    case TFieldType::Float:
        return Assign(value);
    case TFieldType::Integer:
        // Rounds to the nearest integer, halves away from zero, and then the 32-bit range check
        // applies: 2.5 assigns 3.
        return SetAsInteger(std::llround(value));
    case TFieldType::String:
        // Text of at most 15 significant digits with the locale's decimal separator, then cut to
        // the column size like any text.
        return SetAsString(QLocale().toString(value, 'g', 15));
    case TFieldType::DateTime:
        break;
    }
    throw EConvertError(QStringLiteral("Le champ '%1' ne reçoit pas de nombre").arg(FFieldName));
}

void TField::SetAsDateTime(const QDateTime& value) {
    // The file keeps date-times to the second: the snapshot holds what the file holds.
    const QTime time = value.time();
    if (FDataType == TFieldType::DateTime)
        return Assign(MakeDateTime(value.date(), QTime(time.hour(), time.minute(), time.second())));
    if (FDataType == TFieldType::String)
        return SetAsString(DateTimeToStr(value));
    throw EConvertError(QStringLiteral("Le champ '%1' ne reçoit pas de date").arg(FFieldName));
}

void TField::SetAsVariant(const QVariant& value) {
    if (value.isNull())
        return Clear();
    // Dispatch follows the variant's own type, not the field's. An integer variant going into a
    // text field is written as its digits; going into a Currency field, it passes through
    // SetAsFloat.
    switch (value.typeId()) {
    case QMetaType::QString:
        return SetAsString(value.toString());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return SetAsInteger(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return SetAsFloat(value.toDouble());
    case QMetaType::QDateTime:
        return SetAsDateTime(value.toDateTime());
    case QMetaType::QDate:
        // A date alone becomes that day at midnight.
        return SetAsDateTime(MakeDateTime(value.toDate()));
    default:
        // Any other type, such as a boolean, goes through its text form.
        return SetAsString(value.toString());
    }
}
