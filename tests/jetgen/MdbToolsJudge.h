// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// mdbtools' own command-line reader, the independent judge of the Jet files we write.
struct TMdbToolsOutput {
    int ExitCode = -1;
    QString Out;
    QString Err;
};
TMdbToolsOutput RunMdbTool(const QString& tool, const QStringList& arguments);

// The user tables mdb-tables lists, one per line.
QStringList MdbTables(const QString& path);
// The table's rows as mdb-export writes them: CSV with a header, dates as
// "YYYY-MM-DD HH:MM:SS", nulls as empty fields.
QString MdbExport(const QString& path, const QString& table);
// The table's definition as mdb-schema writes it for Access.
QString MdbSchema(const QString& path, const QString& table);
