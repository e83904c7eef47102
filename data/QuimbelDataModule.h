// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DatabaseCopy.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QObject>
#include <memory>

class TFreePeriodIdFinder;
class TRefreshOnChange;

// Owns the one connection to the database and every data set the windows borrow. Creating it
// connects and opens the three tables. The database is the file of the current directory, or
// the shared server that the directory's server description file names; on a server the tables
// and the statement follow what other desks save.
class TDataModuleQuimbel : public QObject {
    Q_OBJECT
public:
    explicit TDataModuleQuimbel(QObject* owner = nullptr);
    ~TDataModuleQuimbel() override;

    TADOConnection ADOConnection;
    TADOTable ADOTableClient;
    TADOTable ADOTableRoom;
    TADOTable ADOTablePeriod;
    TADOQuery ADOQueryQuimbels;
    TADOQuery ADOQueryBilan;
    TDataSource DataSourceBilan;

    TField* ADOTablePeriodIDPERIODE;
    TField* ADOTablePeriodNOM;
    TField* ADOTablePeriodCHAMBRE;
    TField* ADOTablePeriodDATEDEBUT;
    TField* ADOTablePeriodDATEFIN;
    TField* ADOTablePeriodACCOMPTE;
    TField* ADOTablePeriodTARIF;
    TField* ADOTablePeriodSOLDE;
    TField* ADOTablePeriodNOTE;

    void EvOnCalcFieldTPeriod(TDataSet* DataSet);

    // The smallest identifier from 0 up that no period of the file holds.
    qint32 SmallestFreePeriodId();
    // How many period identifiers the searches for a free one have read: a search that starts
    // where the last one stopped reads a handful, a search from 0 reads every taken one.
    qint64 PeriodIdentifiersRead() const;

    // The connection text naming the database file of the current directory.
    static QString ConnectionText();
    // Points a connection at the database of the current directory: the server that its
    // Quimbels.conn names, or else its database file. Returns the server's connection text, empty
    // for the file. Refuses (EDatabaseError) a folder without either.
    static QString PointAtDatabase(TADOConnection& connection);

    // Which database is in use, as the user knows it.
    QString DatabaseDescription();
    bool OnServer() const { return !FServerConnectionText.isEmpty(); }
    // Where an archive is proposed: beside the file, or in the current directory for a server.
    QString ArchiveFolder();
    // Writes a copy of the whole database, as of one moment, into a new file at path that the
    // program opens like any other; an existing file is never replaced (EDatabaseError).
    // Returns false, and leaves no file, when `progress` stopped it.
    bool WriteArchive(const QString& path, const TCopyProgress& progress = {});

private:
    QString FServerConnectionText;
    std::unique_ptr<TFreePeriodIdFinder> FFreePeriodIds;
    std::unique_ptr<TRefreshOnChange> FRefresh;
};

// The instance created at start-up.
extern TDataModuleQuimbel* DataModuleQuimbel;
