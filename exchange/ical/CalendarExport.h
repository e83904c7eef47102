// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class TADOConnection;

struct TExportResult {
    int Calendars = 0; // calendars up to date in the folder
    int Written = 0;   // of which were written now, the others holding the same events already
};

// Publishes one calendar file per room of the room table into a folder, all of them or only
// those of the rooms named (without regard to case). Each file is replaced whole or not at all,
// and a file whose events have not changed is left as it is, so that a synchronised folder only
// sends what changed. Throws EFeedError when the folder is missing or a file cannot be written.
TExportResult ExportCalendars(TADOConnection& connection, const QString& folder, bool guestNames,
                              const QStringList& onlyRooms = {});

// The rooms of the room table, each name once without regard to case, in the order of the names.
QStringList CalendarRooms(TADOConnection& connection);

// The file name of each room's calendar, room by room in the order given: the room's name with
// the characters that no file system or cloud folder accepts replaced, made unique without regard
// to case, then ".ics".
QStringList CalendarFileNames(const QStringList& rooms);

// The summary of an exported period when guest names are not published.
inline const QString BookedSummary = QStringLiteral("Réservé");
