// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

class TDataSet;

// One rental period, member for member as a row of the period table, with the conversions
// between the row's values and its own.
class TAddPeriodData {
public:
    TAddPeriodData();

    qint32 IDPERIODE;
    QString NOM;
    QString CHAMBRE;
    QDateTime DATEDEBUT;
    QDateTime DATEFIN;
    double ACCOMPTE;
    double TARIF;
    QString NOTE;

    // Fills every member from the current row, by column name. A row without dates cannot be read.
    void LoadFromDataSet(TDataSet* DataSet);
    // Writes every member into the current row, which must be in edit or insert state; dates go
    // in as "dd/mm/yyyy" text and so become whole days.
    void SaveToDataSet(TDataSet* DataSet) const;

    // Writes only the members that differ from `asRead`, the record as loaded from this row: what
    // the user left alone is not written, so another program's change to it stays.
    void SaveChangesToDataSet(TDataSet* DataSet, const TAddPeriodData& asRead) const;

    // The text a date takes on its way to a date column.
    static QString DateText(const QDateTime& value);

    bool operator==(const TAddPeriodData& other) const = default;
};
