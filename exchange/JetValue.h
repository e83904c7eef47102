// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <variant>

// Column types of an Access (Jet) file, by their code in the table definition.
namespace JetType {
constexpr int Boolean = 0x01;
constexpr int Byte = 0x02;
constexpr int Integer = 0x03;
constexpr int LongInteger = 0x04;
constexpr int Currency = 0x05;
constexpr int Single = 0x06;
constexpr int Double = 0x07;
constexpr int DateTime = 0x08;
constexpr int Binary = 0x09;
constexpr int Text = 0x0a;
constexpr int OleObject = 0x0b;
constexpr int Memo = 0x0c;
constexpr int ReplicationId = 0x0f;
constexpr int Decimal = 0x10;
} // namespace JetType

// The name Access gives a column type in French, or its code when the type is unknown.
QString JetTypeName(int type);

struct TJetColumn {
    QString Name;
    int Type = JetType::Text;
    // Characters for a text column, bytes for the others; 0 for memo and OLE columns.
    int Size = 0;
};

// A currency amount as Jet keeps it: a count of ten-thousandths, exact.
struct TJetCurrency {
    qint64 TenThousandths = 0;
    friend bool operator==(const TJetCurrency&, const TJetCurrency&) = default;
};

// A date and time as Jet keeps it: days from 30 December 1899, the fraction being the time of day.
struct TJetDateTime {
    double Days = 0;
    friend bool operator==(const TJetDateTime&, const TJetDateTime&) = default;
};

// One value of a row: null, a yes/no, any integer type, currency, date, a floating-point
// number, text (Text and Memo), or the bytes of a binary, OLE or other column.
using TJetValue =
    std::variant<std::monostate, bool, qint64, TJetCurrency, TJetDateTime, double, QString, QByteArray>;

inline bool IsNull(const TJetValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

using TJetRow = QList<TJetValue>;
