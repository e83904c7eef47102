// SPDX-License-Identifier: GPL-3.0-or-later
// The online calendars as the owner runs them from their window: publishing every room's calendar
// ("Exporter maintenant"), and synchronising a platform's feed of 1,000 bookings ("Synchroniser"),
// which includes showing the new periods in the period grid. Beside each, the raw SQLite work it
// rests on. Timed on the wall clock: both wait for the disk.

#include "bench/BenchDatabase.h"
#include "bench/BenchEngine.h"
#include "bench/RawSqlite.h"
#include "data/QuimbelDataModule.h"
#include "exchange/ical/CalendarTables.h"
#include "platform/db/DbEngine.h"
#include "onlinecalendars/OnlineCalendarsDlg.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The number of events written to the feed and of rows the raw floor inserts; the window check
// after the sync loop looks for the literal 1000 in the report, so a new count needs those texts
// changed as well.
constexpr int FeedEvents = 1000;

// A platform's feed for room 1: one- and two-night stays from 2026 on, after every stay of the
// benchmark's business.
QString WriteFeed(const QTemporaryDir& folder) {
    // Every line of the calendar ends in CR LF, as the iCalendar format lays out its lines.
    QByteArray text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Airbnb Inc//Hosting Calendar 0.8.8//EN\r\n";
    // Each event starts three days after the previous one and ends one or two days after its start
    // (1 + i % 2), so no two stays touch: event 5 starts 15 days after the first and ends 2 days
    // later, and event 6 starts 18 days in.
    for (int i = 0; i < FeedEvents; ++i) {
        const QDate first = QDate(2026, 1, 1).addDays(3 * i);
        text +=
            "BEGIN:VEVENT\r\nDTEND;VALUE=DATE:" + first.addDays(1 + i % 2).toString(u"yyyyMMdd").toLatin1() +
            "\r\nDTSTART;VALUE=DATE:" + first.toString(u"yyyyMMdd").toLatin1() +
            "\r\nUID:" + QByteArray::number(i) +
            "-5f1e2d3c4b5a@airbnb.com\r\nSUMMARY:Reserved\r\nEND:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    // The file sits in the caller's temporary folder, so it goes when that QTemporaryDir goes out
    // of scope; the caller must keep the folder alive while the feed is read.
    const QString path = folder.filePath(QStringLiteral("airbnb.ics"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// What a synchronisation imported, taken away again.
void ForgetImport(TDataModuleQuimbel& module) {
    // The periods are deleted before the links because they are chosen through TCalendarLink;
    // clearing the links first would leave the imported periods behind with nothing to find them
    // by.
    TDbEngine& engine = module.ADOConnection.Engine();
    engine.Execute(QStringLiteral("DELETE FROM TPeriod WHERE IDPERIODE IN (SELECT IDPERIODE FROM TCalendarLink)"));
    engine.Execute(QStringLiteral("DELETE FROM TCalendarLink"));
}

// Only regular files are listed, so "." and ".." never count against the room total checked after
// the export loop.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

void BM_IcalExport_Window(benchmark::State& state) {
    // range(0) is the number of periods in the benchmark file that the shared module is opened on.
    const int periodCount = static_cast<int>(state.range(0));
    TDataModuleQuimbel& module = BenchEngine::SharedModule(periodCount);
    QTemporaryDir folder;
    TFormOnlineCalendars window(nullptr, &module, QStringLiteral("CHAMBRE"));
    // The export goes to a fresh, empty temporary folder, so the file count afterwards holds only
    // this run's files.
    window.EditExportFolder->setText(folder.path());
    // With range(1) set, one export runs before timing, so every timed export finds the files the
    // previous one wrote and no period changed in between; with it clear, the files are deleted
    // untimed before each export, so each iteration writes them all.
    const bool unchanged = state.range(1) != 0;
    if (unchanged)
        window.ButtonExportNowClick();
    for (auto _ : state) {
        if (!unchanged) {
            state.PauseTiming();
            for (const QString& name : FilesIn(folder.path()))
                QFile::remove(folder.filePath(name));
            state.ResumeTiming();
        }
        window.ButtonExportNowClick();
    }
    // Once the loop is done, the folder must hold exactly one file per room; any other count marks
    // the run as failed.
    if (FilesIn(folder.path()).size() != BenchDatabase::RoomCount)
        state.SkipWithError("not every room's calendar was written");
    state.SetLabel(unchanged ? "nothing changed" : "every file written");
}
// Six runs: 1,000, 10,000 and 100,000 periods, each with range(1) at 0 and at 1.
BENCHMARK(BM_IcalExport_Window)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_IcalExport_RawSqlite(benchmark::State& state) {
    const QString path = BenchDatabase::EnterFolder(static_cast<int>(state.range(0)));
    TRawDatabase database(path);
    // The rows of every room's calendar read in one pass, sorted by room name without regard to
    // case and then by start date.
    TRawStatement periods(database, "SELECT CHAMBRE, IDPERIODE, DATEDEBUT, DATEFIN, NOM FROM TPeriod "
                                    "ORDER BY CHAMBRE COLLATE NOCASE, DATEDEBUT");
    for (auto _ : state)
        benchmark::DoNotOptimize(periods.ReadAll());
}
BENCHMARK(BM_IcalExport_RawSqlite)->Apply(BenchDatabase::PeriodCounts)->Unit(benchmark::kMillisecond);

void BM_IcalSync_Window(benchmark::State& state) {
    const int periodCount = static_cast<int>(state.range(0));
    TDataModuleQuimbel& module = BenchEngine::SharedModule(periodCount);
    QTemporaryDir folder;
    // The feed is registered for the first room, with the written file as its source; its Room and
    // Label are what remove it again at the end.
    const TCalendarFeed feed = AddCalendarFeed(module.ADOConnection, BenchDatabase::RoomName(0),
                                               QStringLiteral("Airbnb"), WriteFeed(folder));
    TFormOnlineCalendars window(nullptr, &module, QStringLiteral("CHAMBRE"));
    const bool unchanged = state.range(1) != 0;
    // As with the export, one sync before timing means every timed sync meets a feed that is
    // already fully imported.
    if (unchanged)
        window.ButtonSyncClick();
    for (auto _ : state) {
        if (!unchanged) {
            state.PauseTiming();
            // The import is undone off the clock, so each timed sync imports all 1,000 events
            // afresh.
            ForgetImport(module);
            state.ResumeTiming();
        }
        window.ButtonSyncClick();
    }
    // Only the report of the last sync is checked: the up-to-date message for unchanged runs, the
    // import total for the others.
    if (!window.MemoReport->toPlainText().contains(unchanged ? QStringLiteral("à jour (1000 événements)")
                                                             : QStringLiteral("Total : 1000 importées")))
        state.SkipWithError("the feed was not imported whole");
    // The shared module is reused by later benchmarks, so its imported rows and the feed are
    // removed, and the period table is reopened to reread the rows the SQL deletes left behind.
    ForgetImport(module);
    RemoveCalendarFeed(module.ADOConnection, feed.Room, feed.Label);
    module.ADOTablePeriod.Close();
    module.ADOTablePeriod.Open();
    state.SetLabel(unchanged ? "nothing changed" : "1000 events imported");
}
BENCHMARK(BM_IcalSync_Window)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor of an import: the same 1,000 periods inserted in one transaction, with nothing read.
void BM_IcalSync_RawSqlite(benchmark::State& state) {
    const QString path = BenchDatabase::EnterFolder(static_cast<int>(state.range(0)));
    TRawDatabase database(path);
    TRawStatement insert(database,
                         "INSERT INTO TPeriod (IDPERIODE, NOM, CHAMBRE, DATEDEBUT, DATEFIN, ACCOMPTE, "
                         "TARIF, NOTE) VALUES (?1, 'Airbnb', '1', ?2, ?3, 0, 0, 'Reserved')");
    // The dates are built before the loop, so the timed part only binds, steps and commits.
    std::vector<std::pair<QByteArray, QByteArray>> dates;
    for (int i = 0; i < FeedEvents; ++i) {
        const QDate first = QDate(2026, 1, 1).addDays(3 * i);
        dates.emplace_back(first.toString(Qt::ISODate).toLatin1(),
                           first.addDays(i % 2).toString(Qt::ISODate).toLatin1());
    }
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at the start; all 1,000 inserts then commit as one
        // transaction, with one commit instead of one per row.
        database.Execute("BEGIN IMMEDIATE");
        for (int i = 0; i < FeedEvents; ++i) {
            // Identifiers start at 1,000,000, the bound the untimed delete uses, so each iteration
            // begins on the table as it was.
            insert.Bind(1, 1000000 + i);
            insert.Bind(2, dates[static_cast<size_t>(i)].first);
            insert.Bind(3, dates[static_cast<size_t>(i)].second);
            insert.Step();
            // Reset makes the prepared statement ready to run again with the next bindings.
            insert.Reset();
        }
        database.Execute("COMMIT");
        state.PauseTiming();
        database.Execute("DELETE FROM TPeriod WHERE IDPERIODE >= 1000000");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IcalSync_RawSqlite)
    ->Apply(BenchDatabase::PeriodCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
