// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

struct sqlite3;
class TPgConnection;

// How many rows of one table were copied.
struct TTableCount {
    QString Table;
    qint64 Rows = 0;
};

// Copying a whole database between the local file and a server, either way. Every row of the
// three tables, and of the online calendars' tables where the source has them, is copied in the order it was written, each value through the conversions the
// data sets use; a value the target cannot hold stops the copy with the table and row named.
// The target is written in one transaction, committed only when each of its tables counts the
// rows read from the source: a copy is whole or not at all. A target that already holds rows is
// never written.

// Into the server's database: an empty database gets the schema first.
QList<TTableCount> CopyFileToServer(sqlite3* source, TPgConnection& target);

// Told after each batch of rows how many of the source's rows are copied and how many there are;
// returning false stops the copy, which then writes nothing.
using TCopyProgress = std::function<bool(qint64 rowsDone, qint64 rowsTotal)>;

// Into a local database whose tables are empty, from the server's tables read as of one moment. A
// copy stopped by `progress` is an EDatabaseError like any other failure.
QList<TTableCount> CopyServerToFile(TPgConnection& source, sqlite3* target, const TCopyProgress& progress = {});

// Into a new database file at path, which the program opens like any other: the file appears
// whole or not at all, and an existing file is never replaced (EDatabaseError). Returns false,
// and leaves no file, when `progress` stopped it.
bool WriteServerSnapshot(TPgConnection& server, const QString& path, QList<TTableCount>& counts,
                         const TCopyProgress& progress = {});
