// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

// Converts the Access file source into a new database target and prints what it read, wrote
// and found; a file is never replaced, and an Access file converted under its own name is kept
// beside it.
int RunImportCommand(const QString& source, const QString& target, QTextStream& out, QTextStream& err);
