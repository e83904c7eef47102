// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/CalendarTables.h"

#include "data/Schema.h"
#include "exchange/ical/FeedError.h"
#include "exchange/ical/FeedFetcher.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/SqliteStatement.h"
#include "platform/db/TextBoundary.h"

#include <sqlite3.h>

namespace {

const QString FolderSetting = QStringLiteral("DossierExport");
const QString AfterChangeSetting = QStringLiteral("ExportApresModification");
const QString GuestNamesSetting = QStringLiteral("NomsDesClients");

bool HasTable(TADOConnection& connection, const QString& table) {
    TSqliteStatement& exists = connection.CachedStatement(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    exists.Bind(1, table);
    const bool found = exists.Step();
    exists.Reset();
    return found;
}

void Execute(TADOConnection& connection, const QString& sql) {
    sqlite3* db = connection.Handle();
    const int code = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        ThrowSqliteError(db, code);
}

// Runs a change of several statements whole or not at all, inside a transaction already open too.
template <typename Work> void AllOrNothing(TADOConnection& connection, Work work) {
    Execute(connection, QStringLiteral("SAVEPOINT CalendarTables"));
    try {
        work();
    } catch (...) {
        sqlite3_exec(connection.Handle(), "ROLLBACK TO CalendarTables; RELEASE CalendarTables", nullptr,
                     nullptr, nullptr);
        throw;
    }
    Execute(connection, QStringLiteral("RELEASE CalendarTables"));
}

QString Text(const TSqliteStatement& statement, int column) {
    return statement.ColumnValue(column).toString();
}

QString Setting(TADOConnection& connection, const QString& name) {
    TSqliteStatement& read =
        connection.CachedStatement(QStringLiteral("SELECT VALEUR FROM TCalendarSetting WHERE NOM = ?"));
    read.Bind(1, name);
    const QString value = read.Step() ? Text(read, 0) : QString();
    read.Reset();
    return value;
}

void SaveSetting(TADOConnection& connection, const QString& name, const QString& value) {
    TSqliteStatement& write = connection.CachedStatement(
        QStringLiteral("INSERT OR REPLACE INTO TCalendarSetting (NOM, VALEUR) VALUES (?, ?)"));
    write.Bind(1, name);
    write.Bind(2, value);
    write.Step();
    write.Reset();
}

QVariant DateValue(const QDateTime& value) {
    return SqliteFromStored(value, TFieldType::DateTime);
}

} // namespace

void CreateCalendarTables(TADOConnection& connection) {
    AllOrNothing(connection, [&] { Execute(connection, CalendarSchemaSql()); });
}

QList<TCalendarFeed> CalendarFeeds(TADOConnection& connection) {
    QList<TCalendarFeed> feeds;
    if (!HasTable(connection, QStringLiteral("TCalendarFeed")))
        return feeds;
    TSqliteStatement& read = connection.CachedStatement(
        QStringLiteral("SELECT IDFLUX, CHAMBRE, LIBELLE, SOURCE FROM TCalendarFeed "
                       "ORDER BY CHAMBRE COLLATE NOCASE, LIBELLE COLLATE NOCASE, IDFLUX"));
    while (read.Step())
        feeds.append({read.ColumnInteger(0), Text(read, 1), Text(read, 2), Text(read, 3)});
    read.Reset();
    return feeds;
}

TCalendarFeed AddCalendarFeed(TADOConnection& connection, const QString& room, const QString& label,
                              const QString& source) {
    TCalendarFeed feed;
    {
        TSqliteStatement& rooms = connection.CachedStatement(
            QStringLiteral("SELECT CHAMBRE FROM TRoom WHERE CHAMBRE = ? COLLATE NOCASE"));
        rooms.Bind(1, room);
        if (!room.isEmpty() && rooms.Step())
            feed.Room = Text(rooms, 0);
        rooms.Reset();
    }
    if (feed.Room.isEmpty())
        throw EFeedError(QStringLiteral("La chambre « %1 » n'existe pas.").arg(room));
    feed.Label = LeftWholeCharacters(label.trimmed(), 50);
    if (feed.Label.isEmpty())
        throw EFeedError(QStringLiteral("Donnez un libellé au calendrier, par exemple « Airbnb »."));
    feed.Source = NormalizedFeedSource(source);

    CreateCalendarTables(connection);
    TSqliteStatement& existing = connection.CachedStatement(QStringLiteral(
        "SELECT 1 FROM TCalendarFeed WHERE CHAMBRE = ? COLLATE NOCASE AND LIBELLE = ? COLLATE NOCASE"));
    existing.Bind(1, feed.Room);
    existing.Bind(2, feed.Label);
    const bool taken = existing.Step();
    existing.Reset();
    if (taken)
        throw EFeedError(
            QStringLiteral("La chambre « %1 » a déjà un calendrier « %2 ».").arg(feed.Room, feed.Label));
    TSqliteStatement& insert = connection.CachedStatement(
        QStringLiteral("INSERT INTO TCalendarFeed (CHAMBRE, LIBELLE, SOURCE) VALUES (?, ?, ?)"));
    insert.Bind(1, feed.Room);
    insert.Bind(2, feed.Label);
    insert.Bind(3, feed.Source);
    insert.Step();
    insert.Reset();
    feed.Id = sqlite3_last_insert_rowid(connection.Handle());
    return feed;
}

void RemoveCalendarFeed(TADOConnection& connection, const QString& room, const QString& label) {
    qint64 feedId = -1;
    if (HasTable(connection, QStringLiteral("TCalendarFeed"))) {
        TSqliteStatement& find =
            connection.CachedStatement(QStringLiteral("SELECT IDFLUX FROM TCalendarFeed WHERE CHAMBRE = ? "
                                                      "COLLATE NOCASE AND LIBELLE = ? COLLATE NOCASE"));
        find.Bind(1, room);
        find.Bind(2, label.trimmed());
        if (find.Step())
            feedId = find.ColumnInteger(0);
        find.Reset();
    }
    if (feedId < 0)
        throw EFeedError(QStringLiteral("La chambre « %1 » n'a pas de calendrier « %2 ».").arg(room, label));
    CreateCalendarTables(connection);
    AllOrNothing(connection, [&] {
        for (const QString& sql : {QStringLiteral("DELETE FROM TCalendarLink WHERE IDFLUX = ?"),
                                   QStringLiteral("DELETE FROM TCalendarFeed WHERE IDFLUX = ?")}) {
            TSqliteStatement& remove = connection.CachedStatement(sql);
            remove.Bind(1, feedId);
            remove.Step();
            remove.Reset();
        }
    });
}

TCalendarExportSettings CalendarExportSettings(TADOConnection& connection) {
    TCalendarExportSettings settings;
    if (!HasTable(connection, QStringLiteral("TCalendarSetting")))
        return settings;
    settings.Folder = Setting(connection, FolderSetting);
    settings.AfterEachChange = Setting(connection, AfterChangeSetting) == QLatin1String("1");
    settings.GuestNames = Setting(connection, GuestNamesSetting) == QLatin1String("1");
    return settings;
}

void SaveCalendarExportSettings(TADOConnection& connection, const TCalendarExportSettings& settings) {
    CreateCalendarTables(connection);
    AllOrNothing(connection, [&] {
        SaveSetting(connection, FolderSetting, settings.Folder);
        SaveSetting(connection, AfterChangeSetting,
                    settings.AfterEachChange ? QStringLiteral("1") : QStringLiteral("0"));
        SaveSetting(connection, GuestNamesSetting,
                    settings.GuestNames ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

QHash<QString, TCalendarLink> CalendarLinks(TADOConnection& connection, qint64 feedId) {
    QHash<QString, TCalendarLink> links;
    if (!HasTable(connection, QStringLiteral("TCalendarLink")))
        return links;
    TSqliteStatement& read = connection.CachedStatement(
        QStringLiteral("SELECT UID, IDPERIODE, NOM, CHAMBRE, DATEDEBUT, DATEFIN, ACCOMPTE, TARIF, NOTE "
                       "FROM TCalendarLink WHERE IDFLUX = ?"));
    read.Bind(1, feedId);
    while (read.Step()) {
        TCalendarLink link;
        link.FeedId = feedId;
        link.Uid = Text(read, 0);
        link.PeriodId = static_cast<qint32>(read.ColumnInteger(1));
        link.Imported = {Text(read, 2),
                         Text(read, 3),
                         StoredFromSqlite(read.ColumnValue(4), TFieldType::DateTime).toDateTime(),
                         StoredFromSqlite(read.ColumnValue(5), TFieldType::DateTime).toDateTime(),
                         StoredFromSqlite(read.ColumnValue(6), TFieldType::Currency).toLongLong(),
                         StoredFromSqlite(read.ColumnValue(7), TFieldType::Currency).toLongLong(),
                         Text(read, 8)};
        links.insert(link.Uid, link);
    }
    read.Reset();
    return links;
}

void SaveCalendarLink(TADOConnection& connection, const TCalendarLink& link) {
    TSqliteStatement& write = connection.CachedStatement(QStringLiteral(
        "INSERT OR REPLACE INTO TCalendarLink (IDFLUX, UID, IDPERIODE, NOM, CHAMBRE, DATEDEBUT, "
        "DATEFIN, ACCOMPTE, TARIF, NOTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const TPeriodValues& values = link.Imported;
    write.Bind(1, link.FeedId);
    write.Bind(2, link.Uid);
    write.Bind(3, link.PeriodId);
    write.Bind(4, values.NOM);
    write.Bind(5, values.CHAMBRE);
    write.Bind(6, DateValue(values.DATEDEBUT));
    write.Bind(7, DateValue(values.DATEFIN));
    write.Bind(8, values.ACCOMPTE);
    write.Bind(9, values.TARIF);
    write.Bind(10, values.NOTE);
    write.Step();
    write.Reset();
}

void RemoveCalendarLink(TADOConnection& connection, qint64 feedId, const QString& uid) {
    TSqliteStatement& remove =
        connection.CachedStatement(QStringLiteral("DELETE FROM TCalendarLink WHERE IDFLUX = ? AND UID = ?"));
    remove.Bind(1, feedId);
    remove.Bind(2, uid);
    remove.Step();
    remove.Reset();
}
