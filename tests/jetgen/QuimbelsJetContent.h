// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "JetFileWriter.h"

struct TQuimbelsJetSizes {
    int Clients = 20;
    int Rooms = 5;
    int Periods = 10;
    quint32 Seed = 1;
};

// The column layout of the three tables of an Access Quimbels.mdb.
QList<TJetColumn> JetClientColumns();
QList<TJetColumn> JetRoomColumns();
QList<TJetColumn> JetPeriodColumns();

// A business of the given size, the same for the same seed: names with accents and in other
// scripts, nulls, amounts with four decimals and at the limits of the currency, periods from
// 1900 to 2100 that never share a day within a room, a few with a time of day, and client notes
// longer than a page.
QList<TJetTableContent> QuimbelsJetContent(const TQuimbelsJetSizes& sizes);
