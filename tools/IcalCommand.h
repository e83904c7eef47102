// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

// The online calendars from the command line, on the database of the current folder: for a
// scheduled job and for scripts. Each returns a TAdminExitCode; results go to out, failures to err.

// Publishes one calendar per room into the folder, or into the export folder chosen in the program.
int RunIcalExport(const QString& folder, QTextStream& out, QTextStream& err);
int RunIcalFeedAdd(const QString& room, const QString& label, const QString& source, QTextStream& out,
                   QTextStream& err);
int RunIcalFeedList(QTextStream& out, QTextStream& err);
int RunIcalFeedRemove(const QString& room, const QString& label, QTextStream& out, QTextStream& err);
// Prints the report of the synchronisation; fails when a feed could not be read.
int RunIcalSync(QTextStream& out, QTextStream& err);
