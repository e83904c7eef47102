// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/DataSet.h"

#include <QStringList>
#include <functional>

class TADOConnection;

// The names of one table that the main window offers in its lists (the clients, the rooms): read
// from the file once, then kept, one and the same list, until the table changes in this program
// or another program writes to the file. The list boxes given it again sort it only once.
class TNameList : public TDataSetObserver {
public:
    // `read` appends the names, in the file's order, to the list it is given.
    TNameList(TADOConnection* connection, TDataSet* table, std::function<void(QStringList&)> read);
    ~TNameList() override;
    TNameList(const TNameList&) = delete;
    TNameList& operator=(const TNameList&) = delete;

    // The names as the table holds them now; empty when it holds none.
    const QStringList& Names();

    void DataEvent(TDataEvent event, int recordIndex) override;

private:
    TADOConnection* FConnection;
    TDataSet* FTable;
    std::function<void(QStringList&)> FRead;
    QStringList FNames;
    bool FKnown = false;
    qint64 FDataVersion = -1;
};
