// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/AddPeriodData.h"

#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/DateTimeText.h"

namespace {

// The stored value to the second, whatever the user's date order; an empty column cannot be
// read as a date.
QDateTime DateOf(const TField* field) {
    // A null column throws instead of giving an invalid date; the message quotes the column's text
    // as the error of a failed text conversion would.
    if (field->IsNull())
        throw EConvertError(QStringLiteral("'%1' ne correspond pas à une date et une heure correctes")
                                .arg(field->AsString()));
    return field->AsDateTime();
}

} // namespace

// Until loaded, the identifier is -1, the dates are ZeroDateTime and both amounts are zero.
TAddPeriodData::TAddPeriodData()
    : IDPERIODE(-1), DATEDEBUT(ZeroDateTime()), DATEFIN(ZeroDateTime()), ACCOMPTE(0.0), TARIF(0.0) {}

// The year keeps its four digits, so that every date reaches the file as it is, whatever its century.
QString TAddPeriodData::DateText(const QDateTime& value) {
    // Only the date part is written and the time of day is dropped: day 7, month 1, year 987 gives
    // "07/01/0987".
    return value.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Each column is looked up by name on every call. Members are assigned in the order written, so a
// failure leaves the earlier ones already overwritten.
void TAddPeriodData::LoadFromDataSet(TDataSet* DataSet) {
    IDPERIODE = DataSet->FieldByName(QStringLiteral("IDPERIODE"))->AsInteger();
    NOM = DataSet->FieldByName(QStringLiteral("NOM"))->AsString();
    CHAMBRE = DataSet->FieldByName(QStringLiteral("CHAMBRE"))->AsString();
    // If DATEDEBUT is null, the throw comes after IDPERIODE, NOM and CHAMBRE hold the new row's
    // values, while DATEFIN and the rest keep the old ones.
    DATEDEBUT = DateOf(DataSet->FieldByName(QStringLiteral("DATEDEBUT")));
    DATEFIN = DateOf(DataSet->FieldByName(QStringLiteral("DATEFIN")));
    ACCOMPTE = DataSet->FieldByName(QStringLiteral("ACCOMPTE"))->AsFloat();
    TARIF = DataSet->FieldByName(QStringLiteral("TARIF"))->AsFloat();
    NOTE = DataSet->FieldByName(QStringLiteral("NOTE"))->AsString();
}

// Dates are compared as whole QDateTime values. A change in the time of day alone therefore
// triggers a write, even though DateText turns it into the same day text that the column already
// holds.
void TAddPeriodData::SaveChangesToDataSet(TDataSet* DataSet, const TAddPeriodData& asRead) const {
    if (IDPERIODE != asRead.IDPERIODE)
        DataSet->FieldByName(QStringLiteral("IDPERIODE"))->SetAsInteger(IDPERIODE);
    if (NOM != asRead.NOM)
        DataSet->FieldByName(QStringLiteral("NOM"))->SetAsString(NOM);
    if (CHAMBRE != asRead.CHAMBRE)
        DataSet->FieldByName(QStringLiteral("CHAMBRE"))->SetAsString(CHAMBRE);
    if (DATEDEBUT != asRead.DATEDEBUT)
        DataSet->FieldByName(QStringLiteral("DATEDEBUT"))->SetAsString(DateText(DATEDEBUT));
    if (DATEFIN != asRead.DATEFIN)
        DataSet->FieldByName(QStringLiteral("DATEFIN"))->SetAsString(DateText(DATEFIN));
    // The amounts are compared exactly with !=, so any difference in the double's bits counts as a
    // change.
    if (ACCOMPTE != asRead.ACCOMPTE)
        DataSet->FieldByName(QStringLiteral("ACCOMPTE"))->SetAsFloat(ACCOMPTE);
    if (TARIF != asRead.TARIF)
        DataSet->FieldByName(QStringLiteral("TARIF"))->SetAsFloat(TARIF);
    if (NOTE != asRead.NOTE)
        DataSet->FieldByName(QStringLiteral("NOTE"))->SetAsString(NOTE);
}

// Every column is written, even those equal to the row's current values. This is unlike
// SaveChangesToDataSet, so a change made elsewhere to any column is overwritten.
void TAddPeriodData::SaveToDataSet(TDataSet* DataSet) const {
    DataSet->FieldByName(QStringLiteral("IDPERIODE"))->SetAsInteger(IDPERIODE);
    DataSet->FieldByName(QStringLiteral("NOM"))->SetAsString(NOM);
    DataSet->FieldByName(QStringLiteral("CHAMBRE"))->SetAsString(CHAMBRE);
    DataSet->FieldByName(QStringLiteral("DATEDEBUT"))->SetAsString(DateText(DATEDEBUT));
    DataSet->FieldByName(QStringLiteral("DATEFIN"))->SetAsString(DateText(DATEFIN));
    DataSet->FieldByName(QStringLiteral("ACCOMPTE"))->SetAsFloat(ACCOMPTE);
    DataSet->FieldByName(QStringLiteral("TARIF"))->SetAsFloat(TARIF);
    DataSet->FieldByName(QStringLiteral("NOTE"))->SetAsString(NOTE);
}
