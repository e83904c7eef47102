// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/IcalCommand.h"

#include "app/Constants.h"
#include "data/QuimbelDataModule.h"
#include "exchange/ical/CalendarExport.h"
#include "exchange/ical/CalendarSync.h"
#include "exchange/ical/CalendarTables.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "tools/AdminCommand.h"

#include <QDir>
#include <QTextStream>
#include <functional>

namespace {

// Runs the work and turns its error into the French text on err.
int Reported(QTextStream& out, QTextStream& err, const std::function<int()>& work) {
    // Both streams are flushed on success and on failure. Only EQuimbelsError is turned into
    // AdminFailed; any other exception propagates to the caller.
    try {
        const int code = work();
        out.flush();
        err.flush();
        return code;
    } catch (const EQuimbelsError& error) {
        out.flush();
        err << error.Text() << '\n';
        err.flush();
        return AdminFailed;
    }
}

// Opens the database of the current folder for the work: the server its Quimbels.conn names, or
// its file.
int OnDatabase(QTextStream& out, QTextStream& err, const std::function<int(TADOConnection&)>& work) {
    // The connection is made inside the reported work, so a failure to point at or open the
    // database is reported on err like any other. The connection lasts only as long as the work.
    return Reported(out, err, [&] {
        TADOConnection connection;
        TDataModuleQuimbel::PointAtDatabase(connection);
        connection.Open();
        return work(connection);
    });
}

} // namespace

int RunIcalExport(const QString& folder, QTextStream& out, QTextStream& err) {
    return OnDatabase(out, err, [&](TADOConnection& connection) {
        const TCalendarExportSettings settings = CalendarExportSettings(connection);
        // A folder given on the command line takes precedence over the one saved in the settings.
        const QString target = folder.isEmpty() ? settings.Folder : folder;
        if (target.isEmpty()) {
            err << QStringLiteral("Aucun dossier d'exportation n'est choisi : indiquez-le "
                                  "(quimbels-admin ical export DOSSIER).")
                << '\n';
            // Each return is cast to int, so the lambda's deduced return type is the same on every
            // path.
            return int(AdminFailed);
        }
        const TExportResult result = ExportCalendars(connection, target, settings.GuestNames);
        // Calendars − Written is the number left unchanged. For example, 8 calendars with 3
        // written prints "3 écrits, 5 déjà à jour".
        out << QStringLiteral("Calendriers exportés dans « %1 » : %2 écrits, %3 déjà à jour.")
                   .arg(QDir::toNativeSeparators(target), QString::number(result.Written),
                        QString::number(result.Calendars - result.Written))
            << '\n';
        return int(AdminDone);
    });
}

int RunIcalFeedAdd(const QString& room, const QString& label, const QString& source, QTextStream& out,
                   QTextStream& err) {
    return OnDatabase(out, err, [&](TADOConnection& connection) {
        const TCalendarFeed feed = AddCalendarFeed(connection, room, label, source);
        out << QStringLiteral("Calendrier « %1 » ajouté à la chambre « %2 » : %3")
                   .arg(feed.Label, feed.Room, feed.Source)
            << '\n';
        return int(AdminDone);
    });
}

int RunIcalFeedList(QTextStream& out, QTextStream& err) {
    return OnDatabase(out, err, [&](TADOConnection& connection) {
        // The header row is always printed, even when there are no feeds. Fields are
        // tab-separated.
        QString table = QStringLiteral("CHAMBRE\tLIBELLE\tSOURCE\n");
        for (const TCalendarFeed& feed : CalendarFeeds(connection))
            table +=
                QStringList{feed.Room, feed.Label, feed.Source}.join(QLatin1Char('\t')) + QLatin1Char('\n');
        out << table;
        return int(AdminDone);
    });
}

int RunIcalFeedRemove(const QString& room, const QString& label, QTextStream& out, QTextStream& err) {
    return OnDatabase(out, err, [&](TADOConnection& connection) {
        RemoveCalendarFeed(connection, room, label);
        out << QStringLiteral(
                   "Calendrier « %1 » retiré de la chambre « %2 » ; les périodes qu'il a apportées "
                   "restent.")
                   .arg(label, room)
            << '\n';
        return int(AdminDone);
    });
}

int RunIcalSync(QTextStream& out, QTextStream& err) {
    // No connection is opened here; the data module is handed to SynchronizeCalendars instead.
    return Reported(out, err, [&] {
        // Periods are booked as the program books them, through its data module.
        TDataModuleQuimbel module;
        const TSyncReport report = SynchronizeCalendars(module);
        // The report is printed before the failure check, so it appears even when the exit code is
        // AdminFailed.
        out << report.Text(Constants::DefaultRentedGoodName);
        if (const int unreadable = report.UnreadableFeeds(); unreadable > 0) {
            err << (unreadable == 1 ? QStringLiteral("Un calendrier n'a pas pu être lu.")
                                    : QStringLiteral("%1 calendriers n'ont pas pu être lus.").arg(unreadable))
                << '\n';
            return int(AdminFailed);
        }
        return int(AdminDone);
    });
}
