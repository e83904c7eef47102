// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TPgConnection;

// The channel on which the server tells every desk that a table changed; the payload is the
// table's name.
inline const QString ServerChangeChannel = QStringLiteral("quimbels_changes");
// The constraints by which the server itself refuses two periods of one room sharing a day, and
// two periods with one identifier.
inline const QString ServerOverlapConstraint = QStringLiteral("TPeriodNoOverlap");
inline const QString ServerPeriodIdConstraint = QStringLiteral("TPeriodIdPeriode");

// The statements that create the three tables on a PostgreSQL server, with their indexes,
// constraints and change notifications, and the tables of the online calendars.
QString ServerSchemaSql();

// The tables of the online calendars on the server, as CalendarSchemaSql makes them in a file:
// created with the rest, so that a desk whose role may only read and write tables finds them,
// and again on first use in a database set up before they existed, which keeps those it has.
QString ServerCalendarSchemaSql();

// Creates the schema in the database the connection is open on, all or nothing. Refuses a
// database that already holds tables (EDatabaseError), so that nothing is ever mixed or replaced.
void CreateServerSchema(TPgConnection& connection);

// Whether the database holds no table, view or foreign table of its own.
bool ServerDatabaseIsEmpty(TPgConnection& connection);
