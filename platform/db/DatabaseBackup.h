// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

struct sqlite3;

// Told after each step of a copy how many pages are copied and how many there are; returning
// false stops the copy.
using TBackupProgress = std::function<bool(int pagesDone, int pagesTotal)>;

// Copies the database open on `source` into a new file at `targetPath`, consistent even while
// the connection has data sets open and holding what it committed last. The file appears whole
// or not at all, even if the program is killed during the copy, and an existing file is never
// replaced. Returns false when `progress` stopped the copy, and then no file is left. Every
// failure is an EDatabaseError.
bool BackupDatabase(sqlite3* source, const QString& targetPath, const TBackupProgress& progress = {});
