// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <QtGlobal>
#include <optional>

// Currency is an exact signed 64-bit count of ten-thousandths. Every rounding to it works on
// decimal digits, to the nearest ten-thousandth, halves to even, so that an amount rounds the
// same whether it was typed, written in a statement or carried as a double.

// A decimal written with a point: an optional sign, digits, an optional fraction and an optional
// exponent ("-12.5", "0.000250001", "1E2"). Nothing when the text is no such number or when the
// amount lies outside what the currency can hold.
std::optional<qint64> CurrencyFromDecimal(QStringView text);

// A double rounded from its shortest decimal text, the one that reads back as the same double:
// the text the user typed, for any amount typed with up to fifteen significant digits. Nothing
// when it is not finite or lies outside what the currency can hold.
std::optional<qint64> TryCurrencyFromDouble(double value);

// The same, throwing EConvertError with the amount in the user's format when it cannot be held.
qint64 CurrencyFromDouble(double value);

double CurrencyToDouble(qint64 tenThousandths);
