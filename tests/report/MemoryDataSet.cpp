// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryDataSet.h"

#include <algorithm>

TMemoryDataSet::TMemoryDataSet(const QList<std::pair<QString, TFieldType>>& fields,
                               const QList<QVariantList>& rows)
    : FRows(rows) {
    // Fields are added in list order, so each row's values are matched to fields by position.
    for (const auto& [name, type] : fields)
        AddField(name, type);
}

void TMemoryDataSet::DoOpen(TRowStore& rows) {
    rows.SetFieldCount(FieldCount());
    for (const QVariantList& values : FRows) {
        const int row = rows.AppendRow(0);
        // A row shorter than the field list leaves its last fields unset, and values beyond the
        // last field are dropped.
        for (int field = 0; field < std::min(FieldCount(), static_cast<int>(values.size())); ++field)
            rows.SetValue(row, field, values[field]);
    }
}
