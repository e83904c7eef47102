// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/RefreshOnChange.h"

#include "platform/Error.h"
#include "platform/db/DataSet.h"

namespace {

// A burst of announcements (a desk saving several rows) gives one refresh.
constexpr int GatherMilliseconds = 50;
// How often a data set that was busy is tried again.
constexpr int RetryMilliseconds = 300;

} // namespace

TRefreshOnChange::TRefreshOnChange(QObject* parent) : QObject(parent) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TRefreshOnChange::RefreshPending);
}

void TRefreshOnChange::Watch(const QString& table, TDataSet* dataSet) {
    FDataSets.insert(table, dataSet);
}

void TRefreshOnChange::TableChanged(const QString& table) {
    if (table.isEmpty()) {
        for (TDataSet* dataSet : std::as_const(FDataSets))
            FPending.insert(dataSet);
    } else {
        for (auto found = FDataSets.find(table); found != FDataSets.end() && found.key() == table; ++found)
            FPending.insert(found.value());
    }
    if (!FPending.isEmpty() && !FTimer.isActive())
        FTimer.start(GatherMilliseconds);
}

void TRefreshOnChange::RefreshPending() {
    for (auto pending = FPending.begin(); pending != FPending.end();) {
        TDataSet* dataSet = *pending;
        bool done = !dataSet->Active();
        try {
            done = done || dataSet->Refresh();
        } catch (const EQuimbelsError&) {
            // The server cannot be read now: the user's next action says so and mends the link,
            // after which every data set is read again.
            done = true;
        }
        pending = done ? FPending.erase(pending) : std::next(pending);
    }
    if (!FPending.isEmpty())
        FTimer.start(RetryMilliseconds);
}
