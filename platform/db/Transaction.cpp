// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"

TWriteTransaction::TWriteTransaction(TADOConnection& connection) : FConnection(connection) {
    FConnection.BeginTransaction();
}

TWriteTransaction::~TWriteTransaction() {
    if (FOpen)
        FConnection.RollbackTransaction();
}

void TWriteTransaction::Commit() {
    if (!FOpen)
        return;
    // Once the engine has refused the commit the transaction is only rolled back: trying again
    // later would keep the file locked for nothing.
    FOpen = false;
    try {
        FConnection.CommitTransaction();
    } catch (...) {
        FConnection.RollbackTransaction();
        throw;
    }
}
