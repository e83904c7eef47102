// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRDBText.h"

#include "platform/db/DataSet.h"
#include "platform/report/QRBand.h"
#include "platform/report/QRMask.h"
#include "platform/report/QuickRep.h"

TQRDBText::TQRDBText(TQRBand* band, const QString& name, const QString& dataField)
    : TQRPrintable(band, name), DataField(dataField) {}

// A negative record index reads no field, giving empty text, or the mask applied to 0. With a
// mask, the stored value goes through AsFloatOf before formatting.
QString TQRDBText::PrintText(int recordIndex) const {
    const TDataSet* dataSet = Band()->Report()->DataSet;
    const TField* field = recordIndex >= 0 ? dataSet->FieldByName(DataField) : nullptr;
    const QVariant stored = field != nullptr ? dataSet->ValueAt(recordIndex, field->Index()) : QVariant();
    if (Mask.isEmpty())
        return field != nullptr ? field->DisplayTextOf(stored) : QString();
    return FormatMask(field != nullptr ? field->AsFloatOf(stored) : 0.0, Mask);
}
