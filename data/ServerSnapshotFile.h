// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DatabaseCopy.h"

// Writes the server's three tables, read as of one moment, into a new database file at path,
// which the program opens like any other. The file appears whole or not at all, and an existing
// file is never replaced (EDatabaseError).
QList<TTableCount> WriteServerSnapshot(TPgConnection& server, const QString& path);
