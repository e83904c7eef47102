// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What differs between the engines' SQL; the data sets and the Jet translator write everything
// else once. Shared statement texts use ? for parameters, double-quoted names and the row key
// rowid, which every table has on both engines (SQLite's own, a hidden column on the server).
class TSqlDialect {
public:
    virtual ~TSqlDialect() = default;

    // The statement as the engine reads it.
    virtual QString NativeSql(const QString& sql) const = 0;
    // A comparison of two operands in which text is compared without case, as the program
    // compares names: ASCII letters folded, nothing else. `textColumn` tells whether the column
    // compared holds text.
    virtual QString NoCaseComparison(const QString& left, const QString& op, const QString& right,
                                     bool textColumn) const = 0;
    // A LIKE with a pattern parameter escaped by a backslash, without case as above.
    virtual QString NoCaseLike(const QString& column, bool negated) const = 0;
    // An ORDER BY term that puts names equal without case together, in the order of the
    // indexes on names.
    virtual QString NoCaseKey(const QString& column) const = 0;
    // True when the column holds the parameter's value, nulls included.
    virtual QString SameAs(const QString& column) const = 0;
    // An ORDER BY term: texts in the order of their characters' codes, as SQLite orders them.
    virtual QString OrderTerm(const QString& column, bool textColumn) const = 0;
    // Whether a SELECT * brings the row key along, as a column of its own.
    virtual bool RowKeyIsColumn() const = 0;
};

class TSqliteDialect : public TSqlDialect {
public:
    QString NativeSql(const QString& sql) const override { return sql; }
    QString NoCaseComparison(const QString& left, const QString& op, const QString& right,
                             bool textColumn) const override;
    QString NoCaseLike(const QString& column, bool negated) const override;
    QString NoCaseKey(const QString& column) const override;
    QString SameAs(const QString& column) const override;
    QString OrderTerm(const QString& column, bool textColumn) const override;
    bool RowKeyIsColumn() const override { return false; }
};

// The server folds case with quimbels_nocase(text), which its schema provides: an immutable
// function, so that indexes and the no-overlap constraint use it too.
class TPgDialect : public TSqlDialect {
public:
    // Parameters numbered $1, $2... in the order of the ? outside quotes.
    QString NativeSql(const QString& sql) const override;
    QString NoCaseComparison(const QString& left, const QString& op, const QString& right,
                             bool textColumn) const override;
    QString NoCaseLike(const QString& column, bool negated) const override;
    QString NoCaseKey(const QString& column) const override;
    QString SameAs(const QString& column) const override;
    QString OrderTerm(const QString& column, bool textColumn) const override;
    bool RowKeyIsColumn() const override { return true; }
};
