// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/FreePeriodIdFinder.h"

#include "platform/db/Connection.h"
#include "platform/db/DbEngine.h"

#include <algorithm>

TFreePeriodIdFinder::TFreePeriodIdFinder(TADOConnection* connection, TDataSet* periods)
    : FConnection(connection), FPeriods(periods) {
    // A watcher, not a control: the booking operations disable the controls while they add, and
    // the finder must see the add as an add, not as a change of the whole table when they end.
    FPeriods->AddWatcher(this);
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
            ++FIdentifiersRead;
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
    // A row being inserted holds no identifier of the file yet: posted, it only takes one; given
    // up, it gives none back. A posted edit, a deletion, a new reading may free one.
    switch (event) {
    case TDataEvent::StateChanged:
        if (FPeriods->State() != TDataSetState::Browse)
            FInsertPending = FPeriods->State() == TDataSetState::Insert;
        break;
    case TDataEvent::RecordChanged:
        if (FPeriods->State() == TDataSetState::Browse) {
            if (!FInsertPending)
                Forget();
            FInsertPending = false;
        }
        break;
    case TDataEvent::RowRemoved:
        if (!FInsertPending)
            Forget();
        FInsertPending = false;
        break;
    case TDataEvent::DataSetChanged:
        Forget();
        FInsertPending = false;
        break;
    case TDataEvent::RowInserted:
    case TDataEvent::CursorMoved:
        break;
    }
}
