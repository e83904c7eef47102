// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/CalendarTables.h"

#include "data/Schema.h"
#include "data/ServerSchema.h"
#include "exchange/ical/FeedError.h"
#include "exchange/ical/FeedFetcher.h"
#include "platform/db/Connection.h"
#include "platform/db/DbEngine.h"
#include "platform/db/PgEngine.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/TextBoundary.h"
#include "platform/db/Transaction.h"

namespace {

// Names of rows in TCalendarSetting's NOM column.
const QString FolderSetting = QStringLiteral("DossierExport");
const QString AfterChangeSetting = QStringLiteral("ExportApresModification");
const QString GuestNamesSetting = QStringLiteral("NomsDesClients");

// A table is taken as present when the engine lists at least one column for it.
bool HasTable(TADOConnection& connection, const QString& table) {
    return !connection.Engine().TableColumns(table).isEmpty();
}

// Converts the engine's raw column value to its stored text form; Raw does the reverse for
// binding.
QString Text(TADOConnection& connection, const TDbStatement& statement, int column) {
    return connection.Engine().StoredFromRaw(statement.ColumnValue(column), TFieldType::String).toString();
}

QVariant Stored(TADOConnection& connection, const TDbStatement& statement, int column, TFieldType type) {
    return connection.Engine().StoredFromRaw(statement.ColumnValue(column), type);
}

QVariant Raw(TADOConnection& connection, const QVariant& stored, TFieldType type) {
    return connection.Engine().RawFromStored(stored, type);
}

// A room and a label, told apart without case as the feed table's unique index tells them.
QString SameRoomAndLabel(TADOConnection& connection) {
    // Two placeholders: the room binds to the first and the label to the second.
    const TSqlDialect& dialect = connection.Dialect();
    return dialect.NoCaseComparison(QStringLiteral("\"CHAMBRE\""), QStringLiteral("="), QStringLiteral("?"), true) +
           QStringLiteral(" AND ") +
           dialect.NoCaseComparison(QStringLiteral("\"LIBELLE\""), QStringLiteral("="), QStringLiteral("?"), true);
}

// For statements whose rows are not read. Reset makes the cached statement ready for its next use.
void Run(TDbStatement& statement) {
    statement.Step();
    statement.Reset();
}

QString Setting(TADOConnection& connection, const QString& name) {
    TDbStatement& read = connection.CachedStatement(
        QStringLiteral("SELECT \"VALEUR\" FROM \"TCalendarSetting\" WHERE \"NOM\" = ?"));
    read.Bind(1, name);
    // A missing row reads as the empty text. An unset folder is then empty, and unset flags are
    // false.
    const QString value = read.Step() ? Text(connection, read, 0) : QString();
    read.Reset();
    return value;
}

// Inserts the setting, or replaces the value of the row already under that name.
void SaveSetting(TADOConnection& connection, const QString& name, const QString& value) {
    TDbStatement& write = connection.CachedStatement(
        QStringLiteral("INSERT INTO \"TCalendarSetting\" (\"NOM\", \"VALEUR\") VALUES (?, ?) "
                       "ON CONFLICT (\"NOM\") DO UPDATE SET \"VALEUR\" = excluded.\"VALEUR\""));
    write.Bind(1, name);
    write.Bind(2, value);
    Run(write);
}

} // namespace

void CreateCalendarTables(TADOConnection& connection) {
    // The engine type picks the schema text: the server's or the file's.
    const bool onServer = dynamic_cast<TPgEngine*>(&connection.Engine()) != nullptr;
    TWriteTransaction transaction(connection);
    // One statement at a time: the file's engine runs no more at once.
    const QString schema = onServer ? ServerCalendarSchemaSql() : CalendarSchemaSql();
    // Statements are split at each ';', so no statement text may contain one inside a literal.
    for (const QString& statement : schema.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        connection.Engine().Execute(statement);
    transaction.Commit();
}

QList<TCalendarFeed> CalendarFeeds(TADOConnection& connection) {
    QList<TCalendarFeed> feeds;
    if (!HasTable(connection, QStringLiteral("TCalendarFeed")))
        return feeds;
    const TSqlDialect& dialect = connection.Dialect();
    // Ordered by room and label without case, then by identifier.
    TDbStatement& read = connection.CachedStatement(
        QStringLiteral("SELECT \"IDFLUX\", \"CHAMBRE\", \"LIBELLE\", \"SOURCE\" FROM \"TCalendarFeed\" "
                       "ORDER BY %1, %2, \"IDFLUX\"")
            .arg(dialect.NoCaseKey(QStringLiteral("\"CHAMBRE\"")), dialect.NoCaseKey(QStringLiteral("\"LIBELLE\""))));
    while (read.Step())
        feeds.append({read.ColumnInteger(0), Text(connection, read, 1), Text(connection, read, 2),
                      Text(connection, read, 3)});
    read.Reset();
    return feeds;
}

TCalendarFeed AddCalendarFeed(TADOConnection& connection, const QString& room, const QString& label,
                              const QString& source) {
    TCalendarFeed feed;
    {
        // The room is looked up without case, and the room table's own spelling is kept. An empty
        // room never matches.
        TDbStatement& rooms = connection.CachedStatement(
            QStringLiteral("SELECT \"CHAMBRE\" FROM \"TRoom\" WHERE ") +
            connection.Dialect().NoCaseComparison(QStringLiteral("\"CHAMBRE\""), QStringLiteral("="),
                                                  QStringLiteral("?"), true));
        rooms.Bind(1, room);
        if (!room.isEmpty() && rooms.Step())
            feed.Room = Text(connection, rooms, 0);
        rooms.Reset();
    }
    if (feed.Room.isEmpty())
        throw EFeedError(QStringLiteral("La chambre « %1 » n'existe pas.").arg(room));
    // Trimmed, then cut to 50 whole characters before the empty check. The stored label is the NOM
    // that EventValues writes.
    feed.Label = LeftWholeCharacters(label.trimmed(), 50);
    if (feed.Label.isEmpty())
        throw EFeedError(QStringLiteral("Donnez un libellé au calendrier, par exemple « Airbnb »."));
    // A bad source throws here, before any table is created.
    feed.Source = NormalizedFeedSource(source);

    // The tables must exist before the duplicate test can query them.
    CreateCalendarTables(connection);
    TDbStatement& existing = connection.CachedStatement(QStringLiteral("SELECT 1 FROM \"TCalendarFeed\" WHERE ") +
                                                        SameRoomAndLabel(connection));
    existing.Bind(1, feed.Room);
    existing.Bind(2, feed.Label);
    // The duplicate test uses the same case-blind match as the table's unique index, so "airbnb"
    // clashes with "Airbnb".
    const bool taken = existing.Step();
    existing.Reset();
    if (taken)
        throw EFeedError(
            QStringLiteral("La chambre « %1 » a déjà un calendrier « %2 ».").arg(feed.Room, feed.Label));
    TDbStatement& insert = connection.CachedStatement(
        QStringLiteral("INSERT INTO \"TCalendarFeed\" (\"CHAMBRE\", \"LIBELLE\", \"SOURCE\") VALUES (?, ?, ?) "
                       "RETURNING \"IDFLUX\""));
    insert.Bind(1, feed.Room);
    insert.Bind(2, feed.Label);
    insert.Bind(3, feed.Source);
    // The identifier comes back from RETURNING. If no row comes back, Id stays 0.
    if (insert.Step())
        feed.Id = insert.ColumnInteger(0);
    insert.Reset();
    return feed;
}

void RemoveCalendarFeed(TADOConnection& connection, const QString& room, const QString& label) {
    qint64 feedId = -1;
    // The feed is looked up before anything is created, so removing from a database without
    // calendar tables throws and creates nothing.
    if (HasTable(connection, QStringLiteral("TCalendarFeed"))) {
        TDbStatement& find = connection.CachedStatement(
            QStringLiteral("SELECT \"IDFLUX\" FROM \"TCalendarFeed\" WHERE ") + SameRoomAndLabel(connection));
        find.Bind(1, room);
        // Trimmed like the label on adding; the room is matched as given, without case.
        find.Bind(2, label.trimmed());
        if (find.Step())
            feedId = find.ColumnInteger(0);
        find.Reset();
    }
    if (feedId < 0)
        throw EFeedError(QStringLiteral("La chambre « %1 » n'a pas de calendrier « %2 ».").arg(room, label));
    CreateCalendarTables(connection);
    TWriteTransaction transaction(connection);
    // The links go first, then the feed, in one transaction. The periods themselves are left
    // alone.
    for (const QString& sql : {QStringLiteral("DELETE FROM \"TCalendarLink\" WHERE \"IDFLUX\" = ?"),
                               QStringLiteral("DELETE FROM \"TCalendarFeed\" WHERE \"IDFLUX\" = ?")}) {
        TDbStatement& remove = connection.CachedStatement(sql);
        remove.Bind(1, feedId);
        Run(remove);
    }
    transaction.Commit();
}

TCalendarExportSettings CalendarExportSettings(TADOConnection& connection) {
    TCalendarExportSettings settings;
    // Without the table, every setting keeps its default: no folder, both flags off.
    if (!HasTable(connection, QStringLiteral("TCalendarSetting")))
        return settings;
    settings.Folder = Setting(connection, FolderSetting);
    // Only the text "1" counts as on.
    settings.AfterEachChange = Setting(connection, AfterChangeSetting) == QLatin1String("1");
    settings.GuestNames = Setting(connection, GuestNamesSetting) == QLatin1String("1");
    return settings;
}

void SaveCalendarExportSettings(TADOConnection& connection, const TCalendarExportSettings& settings) {
    CreateCalendarTables(connection);
    TWriteTransaction transaction(connection);
    SaveSetting(connection, FolderSetting, settings.Folder);
    SaveSetting(connection, AfterChangeSetting, settings.AfterEachChange ? QStringLiteral("1") : QStringLiteral("0"));
    SaveSetting(connection, GuestNamesSetting, settings.GuestNames ? QStringLiteral("1") : QStringLiteral("0"));
    transaction.Commit();
}

QHash<QString, TCalendarLink> CalendarLinks(TADOConnection& connection, qint64 feedId) {
    QHash<QString, TCalendarLink> links;
    if (!HasTable(connection, QStringLiteral("TCalendarLink")))
        return links;
    TDbStatement& read = connection.CachedStatement(
        QStringLiteral("SELECT \"UID\", \"IDPERIODE\", \"NOM\", \"CHAMBRE\", \"DATEDEBUT\", \"DATEFIN\", "
                       "\"ACCOMPTE\", \"TARIF\", \"NOTE\" FROM \"TCalendarLink\" WHERE \"IDFLUX\" = ?"));
    read.Bind(1, feedId);
    // Keyed by UID. Each UID appears once per feed, since SaveCalendarLink upserts on (IDFLUX,
    // UID).
    while (read.Step()) {
        TCalendarLink link;
        link.FeedId = feedId;
        link.Uid = Text(connection, read, 0);
        link.PeriodId = static_cast<qint32>(read.ColumnInteger(1));
        // In TPeriodValues member order: NOM, CHAMBRE, the two dates, ACCOMPTE, TARIF, NOTE.
        link.Imported = {Text(connection, read, 2),
                         Text(connection, read, 3),
                         Stored(connection, read, 4, TFieldType::DateTime).toDateTime(),
                         Stored(connection, read, 5, TFieldType::DateTime).toDateTime(),
                         Stored(connection, read, 6, TFieldType::Currency).toLongLong(),
                         Stored(connection, read, 7, TFieldType::Currency).toLongLong(),
                         Text(connection, read, 8)};
        links.insert(link.Uid, link);
    }
    read.Reset();
    return links;
}

void SaveCalendarLink(TADOConnection& connection, const TCalendarLink& link) {
    // Upsert on (IDFLUX, UID): saving a UID again replaces its period identifier and all imported
    // values.
    TDbStatement& write = connection.CachedStatement(QStringLiteral(
        "INSERT INTO \"TCalendarLink\" (\"IDFLUX\", \"UID\", \"IDPERIODE\", \"NOM\", \"CHAMBRE\", "
        "\"DATEDEBUT\", \"DATEFIN\", \"ACCOMPTE\", \"TARIF\", \"NOTE\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (\"IDFLUX\", \"UID\") DO UPDATE SET \"IDPERIODE\" = excluded.\"IDPERIODE\", "
        "\"NOM\" = excluded.\"NOM\", \"CHAMBRE\" = excluded.\"CHAMBRE\", \"DATEDEBUT\" = excluded.\"DATEDEBUT\", "
        "\"DATEFIN\" = excluded.\"DATEFIN\", \"ACCOMPTE\" = excluded.\"ACCOMPTE\", "
        "\"TARIF\" = excluded.\"TARIF\", \"NOTE\" = excluded.\"NOTE\""));
    const TPeriodValues& values = link.Imported;
    write.Bind(1, link.FeedId);
    write.Bind(2, link.Uid);
    write.Bind(3, link.PeriodId);
    write.Bind(4, values.NOM);
    write.Bind(5, values.CHAMBRE);
    // Dates and amounts are bound in the engine's raw form, the mirror of how CalendarLinks reads
    // them.
    write.Bind(6, Raw(connection, values.DATEDEBUT, TFieldType::DateTime));
    write.Bind(7, Raw(connection, values.DATEFIN, TFieldType::DateTime));
    write.Bind(8, Raw(connection, values.ACCOMPTE, TFieldType::Currency));
    write.Bind(9, Raw(connection, values.TARIF, TFieldType::Currency));
    write.Bind(10, values.NOTE);
    Run(write);
}

// Deleting a link that does not exist changes nothing.
void RemoveCalendarLink(TADOConnection& connection, qint64 feedId, const QString& uid) {
    TDbStatement& remove = connection.CachedStatement(
        QStringLiteral("DELETE FROM \"TCalendarLink\" WHERE \"IDFLUX\" = ? AND \"UID\" = ?"));
    remove.Bind(1, feedId);
    remove.Bind(2, uid);
    Run(remove);
}
