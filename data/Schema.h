#pragma once

#include <QString>
#include <functional>

struct sqlite3;

// Creates a new, empty database file with the three tables and their indexes. The file appears
// whole or not at all, and an existing file is never replaced (EDatabaseError).
void CreateEmptyDatabase(const QString& path);

// Creates a new database file the same way, and lets fill write its rows into it before the file
// takes its name: an error thrown by fill leaves no file behind and reaches the caller.
void CreateFilledDatabase(const QString& path, const std::function<void(sqlite3* db)>& fill);

// The statements that create the tables and indexes, for tools and tests that build a
// database in another way.
QString DatabaseSchemaSql();
