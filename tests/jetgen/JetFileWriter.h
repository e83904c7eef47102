// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/JetDateTime.h"
#include "exchange/JetValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One table to write: its columns (Text, Memo, Long Integer, Integer, Byte, Currency, Date/Time,
// Double or Yes/No) and its rows, values in the order of the columns.
struct TJetTableContent {
    QString Name;
    QList<TJetColumn> Columns;
    QList<TJetRow> Rows;
};

// Writes a Jet 4 (Access 2000) file holding the tables, laid out as mdbtools' format notes
// describe it: the database page, a page of usage maps, the catalogue MSysObjects, one
// definition page per table, then its data pages and the long-value pages of its memos. Short
// memos stay in their row, middle-sized ones take a row of a shared long-value page, longer
// ones a chain of pages. No indexes are written. An existing file is never replaced.
void WriteJetFile(const QString& path, const QList<TJetTableContent>& tables);

// The bytes Jet 4 stores for a text: compressed when that is shorter and possible (no character
// whose low byte is zero), plain UCS-2 otherwise.
QByteArray EncodeJet4Text(const QString& text);

// The Jet date value of a day and second: before 30 December 1899 the whole part counts days
// back while the fraction still counts the time of day forward.
double CalendarToJetDays(const TCalendarDateTime& value);
