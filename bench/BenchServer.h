// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TDataModuleQuimbel;

// The server side of the benchmarks: a PostgreSQL database holding the very rows of the
// benchmark file of the same size, on the server that libpq's environment names (scripts/bench
// starts a throwaway one on this machine).
namespace BenchServer {

// Makes the database for this number of periods on first use, by copying the benchmark file,
// and keeps it for the rest of the run; makes current a folder whose Quimbels.conn names it.
// Returns its connection text, or an empty text when there is no server (the benchmark then
// skips with the reason given in `why`).
QString EnterFolder(int periodCount, QString* why);

// A data module on the server database of this size, kept as BenchEngine keeps the file's; null
// when there is no server (see `why`).
TDataModuleQuimbel* SharedModule(int periodCount, QString* why);

} // namespace BenchServer
