// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "JetFileWriter.h"

#include <QVariant>

// Values for hand-written fixture rows.
TJetValue Day(int year, int month, int day, int secondOfDay = 0);
TJetValue Amount(qint64 tenThousandths);

// The TPeriod row of a period, the other columns empty.
TJetRow PeriodRow(const TJetValue& id, const QString& room, const TJetValue& start, const TJetValue& end);

// Our three tables with the given periods and one client and one room.
QList<TJetTableContent> QuimbelsTables(const QList<TJetRow>& periods);

// What the new database must hold for a value of the Access file: nulls as nulls, currency as
// ten-thousandths, dates as ISO text, texts whole.
QVariant ExpectedStored(const TJetValue& value);

// Every row of a table of the new database, columns in the order given.
QList<QVariantList> StoredRows(const QString& path, const QString& table, const QList<TJetColumn>& columns);
