// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class TJetDatabase;

struct TImportedTable {
    QString Name;
    qint64 Read = 0;
    qint64 Written = 0;
};

// What an import read and wrote, and what it found that the program will meet.
struct TAccessImportResult {
    QList<TImportedTable> Tables;
    QStringList Findings;
};

// Creates the database file target (never replacing one) holding every row of TClient, TRoom
// and TPeriod of the Access file, columns mapped by name, nulls kept. The whole source is read
// and checked before anything is written; a table, column or row that cannot be carried throws
// EQuimbelsError with a French text naming it, and no file is left behind.
TAccessImportResult ImportAccessDatabase(TJetDatabase& source, const QString& target);

// The import's report in French, as the command prints it.
QString AccessImportReportText(const QString& source, const QString& target,
                               const TAccessImportResult& result);
