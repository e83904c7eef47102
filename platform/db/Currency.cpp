// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Currency.h"

#include "platform/Error.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Currency counts ten-thousandths, so a parsed amount has its decimal point moved four places to
// the right.
constexpr int FractionDigits = 4;
// An exponent beyond this moves any digit out of the currency's nineteen, or below its
// ten-thousandths where the amount rounds to nothing.
constexpr qint64 ExponentLimit = 100000;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

// Reads a sign, digits with at most one point, then an optional exponent, and fails unless all the
// text is used; the amount is then rounded from the digit string, never through a double.
std::optional<qint64> CurrencyFromDecimal(QStringView text) {
    qsizetype position = 0;
    const bool negative = position < text.size() && text[position] == u'-';
    if (position < text.size() && (text[position] == u'-' || text[position] == u'+'))
        ++position;
    QString digits;
    qint64 fractionLength = 0;
    bool inFraction = false;
    for (; position < text.size(); ++position) {
        const QChar c = text[position];
        if (IsDigit(c)) {
            digits += c;
            fractionLength += inFraction ? 1 : 0;
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (digits.isEmpty())
        return std::nullopt;
    qint64 exponent = 0;
    if (position < text.size() && (text[position] == u'e' || text[position] == u'E')) {
        ++position;
        const bool negativeExponent = position < text.size() && text[position] == u'-';
        if (position < text.size() && (text[position] == u'-' || text[position] == u'+'))
            ++position;
        const qsizetype exponentStart = position;
        for (; position < text.size() && IsDigit(text[position]); ++position)
            exponent = std::min(exponent * 10 + text[position].digitValue(), ExponentLimit);
        if (position == exponentStart)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (position != text.size())
        return std::nullopt;

    // The amount is digits × 10^shift ten-thousandths.
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    if (digits == QLatin1String("0"))
        return 0;
    // For "-12.5": digits "125", fractionLength 1, shift 3, whole "125000"; for "1E2": digits "1",
    // shift 6, whole "1000000", that is 100.0000.
    const qint64 shift = exponent - fractionLength + FractionDigits;
    QString whole = digits;
    QString dropped;
    if (shift >= 0) {
        // Nineteen digits is the most a qint64 can have; a nineteen-digit value above its maximum
        // is caught by toLongLong below.
        if (digits.size() + shift > 19)
            return std::nullopt;
        whole += QString(shift, u'0');
    } else if (-shift >= digits.size()) {
        whole = QStringLiteral("0");
        dropped = QString(-shift - digits.size(), u'0') + digits;
    } else {
        whole = digits.left(digits.size() + shift);
        dropped = digits.mid(digits.size() + shift);
    }
    bool ok = false;
    qint64 units = whole.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (!dropped.isEmpty()) {
        // The first dropped digit decides alone unless it is exactly 5; then any nonzero digit
        // after it puts the amount above the half.
        const bool beyondHalf =
            std::any_of(dropped.begin() + 1, dropped.end(), [](QChar c) { return c != u'0'; });
        // Halves go to even: a dropped "5" leaves units 0 at 0 and takes units 3 to 4, while
        // "0.000250001" drops "50001", which is above the half, and rounds 2 up to 3.
        if (dropped[0] > u'5' || (dropped[0] == u'5' && (beyondHalf || units % 2 != 0))) {
            if (units == std::numeric_limits<qint64>::max())
                return std::nullopt;
            ++units;
        }
    }
    // units lies between zero and the qint64 maximum, so negating it cannot overflow.
    return negative ? -units : units;
}

std::optional<qint64> TryCurrencyFromDouble(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // QString::number writes with a point whatever the locale, possibly with an exponent such as
    // "1e+20", which the parser accepts.
    return CurrencyFromDecimal(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

qint64 CurrencyFromDouble(double value) {
    if (const std::optional<qint64> units = TryCurrencyFromDouble(value))
        return *units;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    throw EConvertError(QStringLiteral("Le montant %1 est hors des limites permises.")
                            .arg(locale.toString(value, 'g', QLocale::FloatingPointShortest)));
}

double CurrencyToDouble(qint64 tenThousandths) {
    return static_cast<double>(tenThousandths) / 10000.0;
}
