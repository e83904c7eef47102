// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

// Creates the schema in the empty database named by the server description file; with demo,
// fills it with the demonstration business. A database that holds tables is never touched.
int RunCreateServerCommand(const QString& connectionFile, bool demo, QTextStream& out, QTextStream& err);

// Copies every row between a database file and the server named by a description file (.conn),
// either way. A target that holds rows is never written; a missing target file is created.
int RunCopyCommand(const QString& from, const QString& to, QTextStream& out, QTextStream& err);

// Whether a copy argument names a server description file rather than a database file.
bool NamesServer(const QString& argument);
