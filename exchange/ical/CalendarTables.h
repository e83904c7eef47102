// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class TADOConnection;

// The tables the online calendars keep in the database. A database that never used them has
// none: reading finds nothing there, and the first write creates them.

// A feed read into one room, under a label that becomes the client name of its periods.
struct TCalendarFeed {
    qint64 Id = 0;
    QString Room;
    QString Label;
    QString Source;
};

// A period row in its stored form: dates to the second, amounts in ten-thousandths, a missing
// text as the empty one.
struct TPeriodValues {
    QString NOM;
    QString CHAMBRE;
    QDateTime DATEDEBUT;
    QDateTime DATEFIN;
    qint64 ACCOMPTE = 0;
    qint64 TARIF = 0;
    QString NOTE;

    bool operator==(const TPeriodValues& other) const = default;
};

// Which period came from which event of a feed, with the values the import last wrote into it.
struct TCalendarLink {
    qint64 FeedId = 0;
    QString Uid;
    qint32 PeriodId = 0;
    TPeriodValues Imported;
};

struct TCalendarExportSettings {
    QString Folder;
    bool AfterEachChange = false;
    bool GuestNames = false;
};

void CreateCalendarTables(TADOConnection& connection);

// The feeds by room, then label.
QList<TCalendarFeed> CalendarFeeds(TADOConnection& connection);
// Adds a feed to a room of the room table, named as that table names it. Throws EFeedError for an
// unknown room, an empty label, a label the room already has, or a source that is neither an
// http(s) address nor an existing file.
TCalendarFeed AddCalendarFeed(TADOConnection& connection, const QString& room, const QString& label,
                              const QString& source);
// Forgets a feed and the links of its periods; the periods stay. Throws EFeedError when the room
// has no feed of that label.
void RemoveCalendarFeed(TADOConnection& connection, const QString& room, const QString& label);

TCalendarExportSettings CalendarExportSettings(TADOConnection& connection);
void SaveCalendarExportSettings(TADOConnection& connection, const TCalendarExportSettings& settings);

// The links of one feed by UID.
QHash<QString, TCalendarLink> CalendarLinks(TADOConnection& connection, qint64 feedId);
void SaveCalendarLink(TADOConnection& connection, const TCalendarLink& link);
void RemoveCalendarLink(TADOConnection& connection, qint64 feedId, const QString& uid);
