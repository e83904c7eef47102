// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NameList.h"

#include "platform/db/Connection.h"

TNameList::TNameList(TADOConnection* connection, TDataSet* table, std::function<void(QStringList&)> read)
    : FConnection(connection), FTable(table), FRead(std::move(read)) {
    // Registers for the table's data events so that DataEvent can mark the list stale.
    FTable->AddWatcher(this);
}

TNameList::~TNameList() {
    FTable->RemoveObserver(this);
}

const QStringList& TNameList::Names() {
    const qint64 version = FConnection->DataVersion();
    // The list is read again when a table event marked it stale or the connection's data version
    // has moved since the last read.
    if (!FKnown || version != FDataVersion) {
        QStringList names;
        FRead(names);
        // Assigning into FNames keeps the same object, so the reference Names returns stays valid
        // across rereads.
        FNames = names;
        FKnown = true;
        FDataVersion = version;
    }
    return FNames;
}

void TNameList::DataEvent(TDataEvent event, int) {
    switch (event) {
    case TDataEvent::DataSetChanged:
    case TDataEvent::RecordChanged:
    case TDataEvent::RowInserted:
    case TDataEvent::RowRemoved:
        // Only events that change rows mark the list stale.
        FKnown = false;
        break;
    case TDataEvent::CursorMoved:
    case TDataEvent::StateChanged:
        break;
    }
}
