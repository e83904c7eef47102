// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/Field.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class TSqlDialect;

// A SELECT statement in the Jet dialect turned into the shared SQL text (see TSqlDialect) with
// every literal bound as a parameter, so that no value can change the statement. Parameters are
// in stored form (see TField), each with the field type it is stored as.
struct TTranslatedSql {
    QString Sql;
    QVariantList Parameters;
    QList<TFieldType> ParameterTypes;
};

// How the translator learns a column's declared type ("TEXT(50)", "DATETIME", "CURRENCY",
// "INTEGER"...) from its table and column names; an empty answer means unknown.
using TColumnTypeLookup = std::function<QString(const QString& table, const QString& column)>;

// Throws EDatabaseError quoting the statement when it cannot be read. Text compares without case
// in the way of the dialect given, SQLite's by default.
TTranslatedSql TranslateJetSelect(const QString& jetSql, const TColumnTypeLookup& columnType, int currentYear);
TTranslatedSql TranslateJetSelect(const QString& jetSql, const TColumnTypeLookup& columnType, int currentYear,
                                  const TSqlDialect& dialect);
