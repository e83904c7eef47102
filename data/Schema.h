// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

struct sqlite3;

// Creates a new, empty database file with the three tables and their indexes, and with the tables
// of the online calendars when asked. The file appears whole or not at all, and an existing file
// is never replaced (EDatabaseError).
void CreateEmptyDatabase(const QString& path, bool withCalendars = false);

// Creates a new database file the same way, and lets fill write its rows into it before the file
// takes its name: an error thrown by fill leaves no file behind and reaches the caller.
void CreateFilledDatabase(const QString& path, const std::function<void(sqlite3* db)>& fill);

// The statements that create the tables and indexes, for tools and tests that build a
// database in another way.
QString DatabaseSchemaSql();

// The tables of the online calendars: the feeds read for each room, which period came from which
// event of a feed, and the export settings. A database receives them the first time it uses
// calendars, so these statements leave existing tables as they are.
QString CalendarSchemaSql();
