// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SqlDialect.h"

// `op` is placed between the operands as it is. COLLATE NOCASE applies to the whole comparison,
// and the flag for a text column is not needed here.
QString TSqliteDialect::NoCaseComparison(const QString& left, const QString& op, const QString& right,
                                         bool) const {
    // SQLite's own NOCASE, which also lets the overlap test use the index on CHAMBRE COLLATE NOCASE.
    return QLatin1Char('(') + left + QLatin1Char(' ') + op + QLatin1Char(' ') + right +
           QStringLiteral(" COLLATE NOCASE)");
}

QString TSqliteDialect::NoCaseLike(const QString& column, bool negated) const {
    // SQLite's LIKE ignores the case of ASCII letters already.
    return QLatin1Char('(') + column + (negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) +
           QStringLiteral("? ESCAPE '\\')");
}

QString TSqliteDialect::NoCaseKey(const QString& column) const {
    return column + QStringLiteral(" COLLATE NOCASE");
}

QString TSqliteDialect::SameAs(const QString& column) const {
    // In SQLite, IS is true when both sides are null, so a null parameter matches null cells.
    return column + QStringLiteral(" IS ?");
}

QString TSqliteDialect::OrderTerm(const QString& column, bool) const {
    // SQLite's default collation already orders text by its character codes.
    return column;
}

// Numbers each ? outside quotes in turn: "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?'
// AND c = $2". A doubled quote inside a literal closes and reopens the quote, so its contents stay
// untouched.
QString TPgDialect::NativeSql(const QString& sql) const {
    QString native;
    native.reserve(sql.size() + 16);
    QChar quote;
    int parameter = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            native += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            native += c;
        } else if (c == QLatin1Char('?')) {
            native += QLatin1Char('$') + QString::number(++parameter);
        } else {
            native += c;
        }
    }
    return native;
}

namespace {

QString Folded(const QString& operand) {
    // The operand is wrapped in the server's folding function named in the class comment.
    return QStringLiteral("quimbels_nocase(") + operand + QLatin1Char(')');
}

} // namespace

QString TPgDialect::NoCaseComparison(const QString& left, const QString& op, const QString& right,
                                     bool textColumn) const {
    // Only texts fold: the server refuses to fold a number or a date.
    if (!textColumn)
        return QLatin1Char('(') + left + QLatin1Char(' ') + op + QLatin1Char(' ') + right + QLatin1Char(')');
    return QLatin1Char('(') + Folded(left) + QLatin1Char(' ') + op + QLatin1Char(' ') + Folded(right) +
           QLatin1Char(')');
}

QString TPgDialect::NoCaseLike(const QString& column, bool negated) const {
    // The pattern parameter is folded as well as the column, so both sides compare without case.
    return QLatin1Char('(') + Folded(column) +
           (negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) +
           QStringLiteral("quimbels_nocase(?) ESCAPE '\\')");
}

QString TPgDialect::NoCaseKey(const QString& column) const { return Folded(column); }

QString TPgDialect::SameAs(const QString& column) const {
    // The server's null-safe equality: two nulls count as the same.
    return column + QStringLiteral(" IS NOT DISTINCT FROM ?");
}

QString TPgDialect::OrderTerm(const QString& column, bool textColumn) const {
    // Collation "C" orders by bytes; for UTF-8 text this is the order of the characters' codes, as
    // the interface asks.
    return textColumn ? column + QStringLiteral(" COLLATE \"C\"") : column;
}
