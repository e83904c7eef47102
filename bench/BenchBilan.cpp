// SPDX-License-Identifier: GPL-3.0-or-later
// The six statements of the statements tab, as the main window builds and runs them, beside the
// same conditions as plain SQLite statements.

#include "app/Constants.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchEngine.h"
#include "bench/RawSqlite.h"
#include "data/QuimbelDataModule.h"

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The six statements of the statements tab; each value picks both the engine text and the SQLite
// text in BilanCase.
enum class TBilan { Client, Room, Year, Interval, ClientYear, ClientInterval };

// One statement in two forms: JetSql is a template of app/Constants.h with its placeholders filled
// in, and RawSql is the SQLite text with numbered parameters. Key, FirstDay and LastDay are the
// values bound to ?1, ?2 and ?3, left empty where the case has no client, room or days.
struct TBilanCase {
    QString JetSql;
    std::string RawSql; // ?1 the client or room, ?2 and ?3 the first and last day
    QByteArray Key;
    QByteArray FirstDay;
    QByteArray LastDay;
};

// A client with a stay in March 2024, so that the statements for the client alone, for the year
// and for the month all have rows to read at every size.
QString ClientWithStayInMarch(const TRawDatabase& database) {
    // Takes the first such stay by identifier, so the same client is chosen on every call for a
    // given file.
    TRawStatement first(database, "SELECT NOM FROM TPeriod WHERE DATEDEBUT >= '2024-03-01' AND "
                                  "DATEFIN <= '2024-03-31' ORDER BY IDPERIODE LIMIT 1");
    // Without a March stay the client statements would read no rows, so the run stops here instead
    // of timing empty reads.
    if (!first.Step())
        throw std::runtime_error("No stay in March 2024 in the benchmark database");
    const QString client = first.Text(0);
    first.Reset();
    return client;
}

// Opens a second connection on the file at path only to choose the client. The room is the middle
// one: RoomCount / 2 = 500, which RoomName turns into "501".
TBilanCase BilanCase(TBilan bilan, const QString& path) {
    const QString client = ClientWithStayInMarch(TRawDatabase(path));
    const QString room = BenchDatabase::RoomName(BenchDatabase::RoomCount / 2);
    // The engine templates take #month/day/year# dates, with four-digit years for the year and
    // two-digit years for the month. The SQLite side compares ISO text, which sorts in date order.
    const std::vector<std::pair<QString, QString>> year{
        {QStringLiteral("'DATED'"), QStringLiteral("#01/01/2024#")},
        {QStringLiteral("'DATEF'"), QStringLiteral("#12/31/2024#")}};
    const std::vector<std::pair<QString, QString>> interval{
        {QStringLiteral("'DATED'"), QStringLiteral("#03/01/24#")},
        {QStringLiteral("'DATEF'"), QStringLiteral("#03/31/24#")}};
    const QByteArray yearFirst = QByteArrayLiteral("2024-01-01");
    const QByteArray yearLast = QByteArrayLiteral("2024-12-31");
    const QByteArray intervalFirst = QByteArrayLiteral("2024-03-01");
    const QByteArray intervalLast = QByteArrayLiteral("2024-03-31");
    // The seven columns that the statements tab shows, shared by every SQLite form.
    const std::string head =
        "SELECT NOM, CHAMBRE, DATEDEBUT, DATEFIN, ACCOMPTE, TARIF, NOTE FROM TPeriod WHERE ";
    const std::string byClient = "NOM = ?1 COLLATE NOCASE";
    const std::string inYear = "DATEDEBUT >= ?2 AND DATEFIN <= ?3";
    // Both the start and the end must lie inside the interval, so all four bounds are written out.
    const std::string inInterval = "DATEDEBUT >= ?2 AND DATEDEBUT <= ?3 AND DATEFIN >= ?2 AND DATEFIN <= ?3";
    // values is taken by copy, so adding the client leaves the shared year and interval lists
    // unchanged. The client pair goes after any date pairs.
    const auto withClient = [&client](const QString& templateText,
                                      std::vector<std::pair<QString, QString>> values = {}) {
        values.emplace_back(QStringLiteral("'NOM'"), client);
        return BenchEngine::Filled(templateText, values);
    };

    // Each case fills JetSql, RawSql, Key, FirstDay and LastDay in that order, with empty braces
    // for the fields it does not use.
    switch (bilan) {
    case TBilan::Client:
        return {withClient(Constants::SqlBilanClient), head + byClient, client.toUtf8(), {}, {}};
    case TBilan::Room:
        return {BenchEngine::Filled(Constants::SqlBilanRoom, {{QStringLiteral("'CHAMBRE'"), room}}),
                head + "CHAMBRE = ?1 COLLATE NOCASE",
                room.toUtf8(),
                {},
                {}};
    case TBilan::Year:
        return {BenchEngine::Filled(Constants::SqlBilanYear, year), head + inYear, {}, yearFirst, yearLast};
    case TBilan::Interval:
        return {BenchEngine::Filled(Constants::SqlBilanInterval, interval),
                head + inInterval,
                {},
                intervalFirst,
                intervalLast};
    case TBilan::ClientYear:
        return {withClient(Constants::SqlBilanClientYear, year), head + byClient + " AND " + inYear,
                client.toUtf8(), yearFirst, yearLast};
    case TBilan::ClientInterval:
        return {withClient(Constants::SqlBilanClientInterval, interval),
                head + byClient + " AND " + inInterval, client.toUtf8(), intervalFirst, intervalLast};
    }
    // Reached only for a value that no case names; it returns empty texts.
    return {};
}

// The engine side reuses the shared module's statement query and closes, refills and opens it on
// each iteration through RunQuery.
void BM_Bilan_Engine(benchmark::State& state, TBilan bilan) {
    TDataModuleQuimbel& module = BenchEngine::SharedModule(static_cast<int>(state.range(0)));
    // SharedModule has already made this size's file, so this second EnterFolder finds it and only
    // returns its path.
    const QString sql = BilanCase(bilan, BenchDatabase::EnterFolder(static_cast<int>(state.range(0)))).JetSql;
    TADOQuery& query = module.ADOQueryBilan;
    qint64 rows = 0;
    for (auto _ : state) {
        BenchEngine::RunQuery(query, sql);
        // The total becomes the rows counter, averaged over the iterations, which lets the two
        // sides' row counts be compared.
        rows += query.RecordCount();
    }
    // Closes the query so that its result set is not held once the benchmark ends.
    query.Close();
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_Bilan_RawSqlite(benchmark::State& state, TBilan bilan) {
    const QString path = BenchDatabase::EnterFolder(static_cast<int>(state.range(0)));
    const TRawDatabase database(path);
    const TBilanCase bilanCase = BilanCase(bilan, path);
    TRawStatement statement(database, bilanCase.RawSql.c_str());
    // Indexed by parameter number minus one: ?1 takes Key, ?2 FirstDay and ?3 LastDay.
    const QByteArray* parameters[] = {&bilanCase.Key, &bilanCase.FirstDay, &bilanCase.LastDay};
    qint64 rows = 0;
    for (auto _ : state) {
        // Binds only up to ParameterCount, so the client and room statements, which use only ?1,
        // never touch the days.
        for (int index = 1; index <= statement.ParameterCount(); ++index)
            statement.Bind(index, *parameters[index - 1]);
        // Adds the count that ReadAll returns to the row total.
        rows += statement.ReadAll();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// Engine and baseline side by side for each statement, in the order of the radio buttons.
[[maybe_unused]] const bool Registered = [] {
    // This order is the order of registration, and so the order of the report.
    const std::pair<const char*, TBilan> bilans[] = {{"Client", TBilan::Client},
                                                     {"Room", TBilan::Room},
                                                     {"Year", TBilan::Year},
                                                     {"Interval", TBilan::Interval},
                                                     {"ClientYear", TBilan::ClientYear},
                                                     {"ClientInterval", TBilan::ClientInterval}};
    for (const auto& [name, bilan] : bilans) {
        // RegisterBenchmark passes bilan on as the function's extra argument. The name joins the
        // base and the statement, for example "BM_Bilan_Engine/Client", and the library adds each
        // size to it. These benchmarks set no UseRealTime, so they report CPU time.
        benchmark::RegisterBenchmark((std::string("BM_Bilan_Engine/") + name).c_str(), BM_Bilan_Engine, bilan)
            ->Apply(BenchDatabase::PeriodCounts)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_Bilan_RawSqlite/") + name).c_str(), BM_Bilan_RawSqlite,
                                     bilan)
            ->Apply(BenchDatabase::PeriodCounts)
            ->Unit(benchmark::kMicrosecond);
    }
    // The value only makes the lambda run during static initialization, before the benchmarks are
    // listed.
    return true;
}();

} // namespace
