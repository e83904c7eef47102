// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/CalendarExport.h"

#include "exchange/ical/FeedError.h"
#include "exchange/ical/IcalWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/DbEngine.h"
#include "platform/db/SqlDialect.h"
#include "platform/os/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Names are told apart as the period index tells them: ASCII letters without regard to case.
QString NoCaseKey(const QString& name) {
    // Writes one iCalendar file per room into a folder, from the room and period tables.
    // ExportCalendars takes the rooms from CalendarRooms and names their files with
    // CalendarFileNames over the full list. It then fills each chosen room's periods, either by
    // one ordered pass over TPeriod when every room is exported, or by one query per named room.
    // Each calendar's text is compared with the file already there, and only a differing file is
    // replaced, through a temporary file and a rename. Rooms and periods meet through NoCaseKey,
    // which lowers only ASCII letters.
    QString key = name;
    for (QChar& c : key)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

QString Text(TADOConnection& connection, const TDbStatement& row, int column) {
    return connection.Engine().StoredFromRaw(row.ColumnValue(column), TFieldType::String).toString();
}

QDateTime Date(TADOConnection& connection, const TDbStatement& row, int column) {
    return connection.Engine().StoredFromRaw(row.ColumnValue(column), TFieldType::DateTime).toDateTime();
}

struct TRoomCalendar {
    QString Room;
    QString FileName;
    QList<TPublishedPeriod> Periods;
};

} // namespace

QStringList CalendarRooms(TADOConnection& connection) {
    // Rows with an empty or NULL name are left out, since NULL <> '' is not true in SQL. Ordering
    // by the case-free key and then rowid puts the spellings of one room together, oldest row
    // first, and the first spelling met is kept: "BLEUE" at rowid 1 wins over "Bleue" at rowid 3.
    TDbStatement& read = connection.CachedStatement(
        QStringLiteral("SELECT \"CHAMBRE\" FROM \"TRoom\" WHERE \"CHAMBRE\" <> '' ORDER BY %1, rowid")
            .arg(connection.Dialect().NoCaseKey(QStringLiteral("\"CHAMBRE\""))));
    QStringList rooms;
    QSet<QString> seen;
    while (read.Step()) {
        const QString room = Text(connection, read, 0);
        if (!seen.contains(NoCaseKey(room))) {
            seen.insert(NoCaseKey(room));
            rooms << room;
        }
    }
    read.Reset();
    return rooms;
}

namespace {

void AddPeriod(TADOConnection& connection, TRoomCalendar& calendar, const TDbStatement& row, int firstColumn,
               bool guestNames) {
    // The columns from firstColumn are the id, start, end and guest name, which lets both period
    // queries share this reader.
    const QDateTime first = Date(connection, row, firstColumn + 1);
    const QDateTime last = Date(connection, row, firstColumn + 2);
    // A row that another program left without dates, or ending before it starts, holds no night.
    if (!first.isValid() || !last.isValid() || last.date() < first.date())
        return;
    const QString name = Text(connection, row, firstColumn + 3).trimmed();
    // The summary is the trimmed guest name only when names are published and that name is not
    // blank; otherwise the event reads BookedSummary.
    calendar.Periods.append({static_cast<qint32>(row.ColumnInteger(firstColumn)), first.date(), last.date(),
                             guestNames && !name.isEmpty() ? name : BookedSummary});
}

void ReadAllPeriods(TADOConnection& connection, QHash<QString, TRoomCalendar*>& byKey, bool guestNames) {
    // In the period index's order, so that the rows come room by room without a sort.
    TDbStatement& read = connection.CachedStatement(
        QStringLiteral("SELECT \"CHAMBRE\", \"IDPERIODE\", \"DATEDEBUT\", \"DATEFIN\", \"NOM\" FROM \"TPeriod\" "
                       "ORDER BY %1, \"DATEDEBUT\"")
            .arg(connection.Dialect().NoCaseKey(QStringLiteral("\"CHAMBRE\""))));
    QString lastRoom;
    TRoomCalendar* calendar = nullptr;
    while (read.Step()) {
        const QString room = Text(connection, read, 0);
        // The calendar is looked up only when the room's spelling changes. A room missing from the
        // room table is looked up again on each of its rows, and its rows are dropped.
        if (room != lastRoom || calendar == nullptr) {
            lastRoom = room;
            calendar = byKey.value(NoCaseKey(room));
        }
        if (calendar != nullptr)
            AddPeriod(connection, *calendar, read, 1, guestNames);
    }
    read.Reset();
}

void ReadRoomPeriods(TADOConnection& connection, TRoomCalendar& calendar, bool guestNames) {
    // Used when only some rooms are exported: one query per room, matching the name without regard
    // to case, with periods in start order.
    TDbStatement& read = connection.CachedStatement(
        QStringLiteral("SELECT \"IDPERIODE\", \"DATEDEBUT\", \"DATEFIN\", \"NOM\" FROM \"TPeriod\" WHERE %1 "
                       "ORDER BY \"DATEDEBUT\"")
            .arg(connection.Dialect().NoCaseComparison(QStringLiteral("\"CHAMBRE\""), QStringLiteral("="),
                                                       QStringLiteral("?"), true)));
    read.Bind(1, calendar.Room);
    while (read.Step())
        AddPeriod(connection, calendar, read, 0, guestNames);
    read.Reset();
}

bool SameEvents(const QString& path, const QByteArray& text) {
    QFile existing(path);
    if (!existing.open(QIODevice::ReadOnly))
        return false;
    // A file that cannot be opened, a missing one included, counts as different and is written.
    // Because the stamp given to IcalCalendarText is the export time, both texts go through
    // IcalTextWithoutStamps before comparing.
    return IcalTextWithoutStamps(existing.readAll()) == IcalTextWithoutStamps(text);
}

// The calendars are copies of the database, written again whenever they differ from it: one lost
// in a crash comes back at the next export. Each is replaced whole, so that no program ever reads
// half of one, without waiting for the disk for each of a thousand rooms.
void WriteWhole(const QString& path, const QByteArray& text) {
    // The temporary file sits in the target folder so the rename stays within one file system, and
    // its leading dot keeps it hidden while it is written.
    QTemporaryFile file(QFileInfo(path).dir().filePath(QStringLiteral(".XXXXXX.ics.tmp")));
    const auto failed = [&path](const QString& reason) {
        return EFeedError(QStringLiteral("Le calendrier « %1 » n'a pas pu être écrit : %2.")
                              .arg(QDir::toNativeSeparators(path), reason));
    };
    // A short write or a failed flush throws, and the temporary file, still set to auto-remove, is
    // deleted.
    if (!file.open() || file.write(text) != text.size() || !file.flush())
        throw failed(file.errorString());
    // Owner read and write, plus read for group and others, so other users and programs can read
    // the calendar.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The rename replaces an existing calendar in one step, so a reader sees either the old file
    // or the new one.
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw failed(QString::fromLocal8Bit(std::strerror(errno)));
    // Auto-removal is turned off only after the rename succeeds; on any throw above, the temporary
    // file is removed.
    file.setAutoRemove(false);
}

} // namespace

QStringList CalendarFileNames(const QStringList& rooms) {
    QStringList names;
    QSet<QString> taken;
    for (const QString& room : rooms) {
        // Example: "Ch. 1/2." becomes "Ch. 1_2.ics"; an empty name or "..." becomes "_.ics".
        QString base;
        for (const QChar c : room.trimmed())
            base +=
                c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c) ? QChar(QLatin1Char('_')) : c;
        // A leading dot would hide the file; a trailing dot or space is dropped by some systems.
        if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
            base.prepend(QLatin1Char('_'));
        while (base.endsWith(QLatin1Char('.')) || base.endsWith(QLatin1Char(' ')))
            base.chop(1);
        QString name = base + QStringLiteral(".ics");
        // Uniqueness uses full Unicode lower case, unlike NoCaseKey. So "Été" and "ÉTÉ" are two
        // rooms but would share a name, and the later one gets "-2", then "-3" if that name is
        // taken too.
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = QStringLiteral("%1-%2.ics").arg(base, QString::number(n));
        taken.insert(name.toLower());
        names << name;
    }
    return names;
}

TExportResult ExportCalendars(TADOConnection& connection, const QString& folder, bool guestNames,
                              const QStringList& onlyRooms) {
    const QDir target(folder);
    if (folder.trimmed().isEmpty())
        throw EFeedError(QStringLiteral("Aucun dossier d'exportation n'est choisi."));
    if (!QFileInfo(folder).isDir())
        throw EFeedError(QStringLiteral("Le dossier d'exportation « %1 » n'existe pas.").arg(folder));

    const QStringList rooms = CalendarRooms(connection);
    // File names are built from every room even when only some are exported, so a room keeps the
    // same name and suffix either way.
    const QStringList fileNames = CalendarFileNames(rooms);
    QSet<QString> wanted;
    // Names in onlyRooms that match no room are ignored; an empty onlyRooms means every room.
    for (const QString& room : onlyRooms)
        wanted.insert(NoCaseKey(room));
    std::vector<TRoomCalendar> calendars;
    calendars.reserve(static_cast<size_t>(rooms.size()));
    for (qsizetype i = 0; i < rooms.size(); ++i)
        if (onlyRooms.isEmpty() || wanted.contains(NoCaseKey(rooms[i])))
            calendars.push_back({rooms[i], fileNames[i], {}});

    if (onlyRooms.isEmpty()) {
        QHash<QString, TRoomCalendar*> byKey;
        for (TRoomCalendar& calendar : calendars)
            byKey.insert(NoCaseKey(calendar.Room), &calendar);
        ReadAllPeriods(connection, byKey, guestNames);
    } else {
        for (TRoomCalendar& calendar : calendars)
            ReadRoomPeriods(connection, calendar, guestNames);
    }

    const QDateTime now = Clock::Now();
    // The current date and time are marked as being in Clock::LocalZone for the events' stamp.
    const QDateTime stamp(now.date(), now.time(), Clock::LocalZone());
    TExportResult result;
    for (const TRoomCalendar& calendar : calendars) {
        const QByteArray text = IcalCalendarText(calendar.Room, calendar.Periods, stamp);
        const QString path = target.filePath(calendar.FileName);
        // Calendars counts every chosen room, and Written only the files replaced. A throw from
        // WriteWhole leaves the files written before it in place.
        ++result.Calendars;
        if (SameEvents(path, text))
            continue;
        WriteWhole(path, text);
        ++result.Written;
    }
    return result;
}
