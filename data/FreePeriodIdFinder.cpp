// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/FreePeriodIdFinder.h"

#include "platform/db/Connection.h"
#include "platform/db/DbEngine.h"

#include <algorithm>

TFreePeriodIdFinder::TFreePeriodIdFinder(TADOConnection* connection, TDataSet* periods)
    : FConnection(connection), FPeriods(periods) {
    FPeriods->AddObserver(this);
    // One walk now, while the program opens, spares it to the first booking.
    SmallestFreeId();
}

TFreePeriodIdFinder::~TFreePeriodIdFinder() { FPeriods->RemoveObserver(this); }

qint32 TFreePeriodIdFinder::SmallestFreeId() {
    const qint64 version = FConnection->DataVersion();
    if (version != FDataVersion) {
        Forget();
        FDataVersion = version;
    }
    // Read by growing slices: a server sends the whole result of a statement at once, and the
    // walk usually stops early, at the first gap.
    qint64 candidate = FAllTakenBelow;
    for (qint64 slice = 64;; slice = std::min<qint64>(slice * 4, 65536)) {
        TDbStatement& identifiers = FConnection->CachedStatement(QStringLiteral(
            "SELECT \"IDPERIODE\" FROM \"TPeriod\" WHERE \"IDPERIODE\" >= ? ORDER BY \"IDPERIODE\" LIMIT ?"));
        identifiers.Bind(1, candidate);
        identifiers.Bind(2, slice);
        qint64 rows = 0;
        bool gap = false;
        while (!gap && identifiers.Step()) {
            ++rows;
            if (identifiers.ColumnInteger(0) == candidate)
                ++candidate;
            else
                gap = true;
        }
        identifiers.Reset();
        if (gap || rows < slice)
            break;
    }
    FAllTakenBelow = candidate;
    return static_cast<qint32>(candidate);
}

void TFreePeriodIdFinder::DataEvent(TDataEvent event, int) {
    switch (event) {
    case TDataEvent::StateChanged:
        if (FPeriods->State() != TDataSetState::Browse)
            FStateBeforeBrowse = FPeriods->State();
        break;
    case TDataEvent::RecordChanged:
        // A posted insert only takes an identifier; a posted edit may have given one up.
        if (FPeriods->State() == TDataSetState::Browse && FStateBeforeBrowse != TDataSetState::Insert)
            Forget();
        break;
    case TDataEvent::RowRemoved:
    case TDataEvent::DataSetChanged:
        Forget();
        break;
    case TDataEvent::RowInserted:
    case TDataEvent::CursorMoved:
        break;
    }
}
