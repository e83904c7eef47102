// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/JetValue.h"

#include <QStringList>
#include <functional>
#include <memory>

// What the import asks of an Access file: its user tables, their columns with their Jet types,
// and their rows as typed values. Failures throw EDatabaseError with a French text.
class TJetDatabase {
public:
    virtual ~TJetDatabase() = default;

    // The user tables, in the order of the file's catalogue; system tables are left out.
    virtual QStringList TableNames() = 0;
    virtual QList<TJetColumn> Columns(const QString& table) = 0;
    // Calls visit for every row of the table, its values in the order of Columns().
    virtual void ReadRows(const QString& table, const std::function<void(const TJetRow& row)>& visit) = 0;
};

// Whether the file begins as an Access database (Jet 3 or 4, or the later ACE format) does.
bool IsAccessDatabaseFile(const QString& path);

// Opens an Access file for reading. EDatabaseError when it is not one or cannot be read.
std::unique_ptr<TJetDatabase> OpenJetDatabase(const QString& path);
