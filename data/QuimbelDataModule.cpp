// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/QuimbelDataModule.h"

#include "app/Constants.h"
#include "data/DatabaseCopy.h"
#include "data/FreePeriodIdFinder.h"
#include "data/RefreshOnChange.h"
#include "data/ServerConnectionFile.h"
#include "data/ServerSchema.h"
#include "platform/db/DatabaseBackup.h"
#include "platform/db/PgEngine.h"
#include "platform/db/SqliteEngine.h"
#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>

// The destructor clears this pointer only when it names the module being destroyed, so destroying
// any other instance leaves it as it is.
TDataModuleQuimbel* DataModuleQuimbel = nullptr;

QString TDataModuleQuimbel::ConnectionText() {
    // The database file name, taken relative to the current directory, is spliced between fixed
    // options. PointAtDatabase sets this text on the connection in every case, before it looks for
    // a server description file.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";User ID=Admin;Data Source=") +
           Constants::DatabaseFileName +
           QStringLiteral(";Mode=Share Deny None;Extended Properties=\"\";Jet OLEDB:System database=\"\";"
                          "Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=\"\";Jet OLEDB:Engine Type=5;"
                          "Jet OLEDB:Database Locking Mode=1;Jet OLEDB:Global Partial Bulk Ops=2;"
                          "Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password=\"\";"
                          "Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
                          "Jet OLEDB:Don't Copy Locale on Compact=False;"
                          "Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False");
}

// The period fields are added to the table in the initializer list, before the body runs. So the
// field pointers exist when the calculation handler is bound and when the table opens. SOLDE is
// declared calculated and is filled by EvOnCalcFieldTPeriod.
TDataModuleQuimbel::TDataModuleQuimbel(QObject* owner)
    : QObject(owner), DataSourceBilan(&ADOQueryBilan),
      ADOTablePeriodIDPERIODE(ADOTablePeriod.AddField(QStringLiteral("IDPERIODE"), TFieldType::Integer)),
      ADOTablePeriodNOM(ADOTablePeriod.AddField(QStringLiteral("NOM"), TFieldType::String, 50)),
      ADOTablePeriodCHAMBRE(ADOTablePeriod.AddField(QStringLiteral("CHAMBRE"), TFieldType::String, 50)),
      ADOTablePeriodDATEDEBUT(ADOTablePeriod.AddField(QStringLiteral("DATEDEBUT"), TFieldType::DateTime)),
      ADOTablePeriodDATEFIN(ADOTablePeriod.AddField(QStringLiteral("DATEFIN"), TFieldType::DateTime)),
      ADOTablePeriodACCOMPTE(ADOTablePeriod.AddField(QStringLiteral("ACCOMPTE"), TFieldType::Currency)),
      ADOTablePeriodTARIF(ADOTablePeriod.AddField(QStringLiteral("TARIF"), TFieldType::Currency)),
      ADOTablePeriodSOLDE(
          ADOTablePeriod.AddField(QStringLiteral("SOLDE"), TFieldType::Float, 0, TFieldKind::Calculated)),
      ADOTablePeriodNOTE(ADOTablePeriod.AddField(QStringLiteral("NOTE"), TFieldType::String, 255)) {
    setObjectName(QStringLiteral("DataModuleQuimbel"));
    ADOTablePeriodSOLDE->SetDisplayWidth(20);
    ADOTablePeriodDATEDEBUT->SetEditMask(QStringLiteral("!99/99/00;1;_"));
    ADOTablePeriodDATEFIN->SetEditMask(QStringLiteral("!99/99/00;1;_"));
    // The handler is bound before the period table opens below, so it is in place before any row
    // is read.
    ADOTablePeriod.OnCalcFields = [this](TDataSet* dataSet) { EvOnCalcFieldTPeriod(dataSet); };

    // This must come before Open: it sets the connection text and, when a server description file
    // is present, installs the server engine. Its non-empty result is what OnServer tests for the
    // module's whole life. It throws when the folder has neither a server file nor a database
    // file, which ends construction before anything is opened.
    FServerConnectionText = PointAtDatabase(ADOConnection);
    ADOConnection.Open();
    ADOTableClient.SetConnection(&ADOConnection);
    ADOTableClient.SetTableName(QStringLiteral("TClient"));
    ADOTableRoom.SetConnection(&ADOConnection);
    ADOTableRoom.SetTableName(QStringLiteral("TRoom"));
    ADOTablePeriod.SetConnection(&ADOConnection);
    ADOTablePeriod.SetTableName(QStringLiteral("TPeriod"));
    ADOQueryQuimbels.SetConnection(&ADOConnection);
    ADOQueryBilan.SetConnection(&ADOConnection);
    ADOTableClient.Open();
    ADOTableRoom.Open();
    ADOTablePeriod.Open();
    // The finder is created only after the period table is open, and it shares the module's
    // connection. Through its DataEvent override it hears the table's changes, which tell it when
    // to drop the identifiers it has found taken.
    FFreePeriodIds = std::make_unique<TFreePeriodIdFinder>(&ADOConnection, &ADOTablePeriod);
    // Only a server announces other desks' changes. With a file, FRefresh stays null.
    if (OnServer()) {
        FRefresh = std::make_unique<TRefreshOnChange>();
        FRefresh->Watch(QStringLiteral("TClient"), &ADOTableClient);
        FRefresh->Watch(QStringLiteral("TRoom"), &ADOTableRoom);
        FRefresh->Watch(QStringLiteral("TPeriod"), &ADOTablePeriod);
        // The statement query is watched under TPeriod as well. The multi-hash keeps both entries,
        // so a single TPeriod notice refreshes both the period table and the statement.
        FRefresh->Watch(QStringLiteral("TPeriod"), &ADOQueryBilan);
        // Each notice's payload is a table name, passed unchanged to TableChanged, where an empty
        // name marks every watched data set. FRefresh is created above, before this subscription
        // is made.
        ADOConnection.Engine().WatchChanges(ServerChangeChannel,
                                            [this](const QString& table) { FRefresh->TableChanged(table); });
    }
}

TDataModuleQuimbel::~TDataModuleQuimbel() {
    if (DataModuleQuimbel == this)
        DataModuleQuimbel = nullptr;
}

// Bound to the period table only: its declared fields read the row being computed.
void TDataModuleQuimbel::EvOnCalcFieldTPeriod(TDataSet*) {
    // The balance is TARIF minus ACCOMPTE, read as floats from the row being computed. For
    // example, a tariff of 120 with a deposit of 30 gives 90. A deposit larger than the tariff
    // gives a negative balance.
    ADOTablePeriodSOLDE->SetAsFloat(ADOTablePeriodTARIF->AsFloat() - ADOTablePeriodACCOMPTE->AsFloat());
}

QString TDataModuleQuimbel::PointAtDatabase(TADOConnection& connection) {
    connection.SetConnectionString(ConnectionText());
    // A server description file in the current directory takes precedence over a database file
    // beside it. A bad description file throws EDatabaseError from ReadServerConnectionFile, and
    // that error passes on to the caller.
    if (QFileInfo::exists(Constants::ServerConnectionFileName)) {
        const QString server = ReadServerConnectionFile(Constants::ServerConnectionFileName);
        connection.SetEngine(std::make_unique<TPgEngine>(server));
        return server;
    }
    // Started from the menu, the program is in the user's data folder, which a newcomer does not
    // know yet: the message names it and says both ways of giving it a database.
    if (!QFileInfo::exists(Constants::DatabaseFileName))
        throw EDatabaseError(
            QStringLiteral("Le fichier de base de données « %1 » est introuvable dans le dossier « %2 ».\n\n"
                           "Pour y créer une base vide, lancez dans un terminal :\n"
                           "quimbels-admin create \"%3\"\n\n"
                           "Pour reprendre une base existante, copiez son fichier %1 dans ce dossier.")
                .arg(Constants::DatabaseFileName, QDir::currentPath(),
                     QDir::current().absoluteFilePath(Constants::DatabaseFileName)));
    // Empty text stands for the local file; OnServer reads it as false.
    return {};
}

QString TDataModuleQuimbel::DatabaseDescription() {
    return ADOConnection.Engine().Description();
}

QString TDataModuleQuimbel::ArchiveFolder() {
    if (OnServer())
        return QDir::currentPath();
    // When not on a server, the engine is used as the SQLite engine, and the folder is the
    // absolute folder of its file path.
    return QFileInfo(static_cast<TSqliteEngine&>(ADOConnection.Engine()).FilePath()).absolutePath();
}

bool TDataModuleQuimbel::WriteArchive(const QString& path, const TCopyProgress& progress) {
    // With a file, SQLite's backup copies the open database page by page. The callback stops the
    // backup when it returns false.
    if (!OnServer())
        return BackupDatabase(static_cast<TSqliteEngine&>(ADOConnection.Engine()).Handle(), path,
                              [&progress](int pagesDone, int pagesTotal) {
                                  // A missing progress function counts as "go on". For example, at
                                  // 40 of 100 pages it returns true without calling anything.
                                  return !progress || progress(pagesDone, pagesTotal);
                              });
    // A connection of its own, so that the snapshot's transaction never meets the program's.
    TPgConnection server;
    // This connection is opened with the text kept at construction, so it reaches the same server
    // as the module's own connection.
    server.Open(FServerConnectionText);
    QList<TTableCount> counts;
    return WriteServerSnapshot(server, path, counts, progress);
}

// This forwards to the finder, which keeps its state between calls.
qint32 TDataModuleQuimbel::SmallestFreePeriodId() { return FFreePeriodIds->SmallestFreeId(); }

qint64 TDataModuleQuimbel::PeriodIdentifiersRead() const {
    return FFreePeriodIds->IdentifiersRead();
}
