// SPDX-License-Identifier: GPL-3.0-or-later
// The floor a server sets under each action: libpq alone, on the server on this machine,
// against the same rows as the file. Timed on the wall clock: every statement is a round trip.

#include "bench/BenchDatabase.h"
#include "bench/BenchServer.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <vector>

namespace {

using BenchDatabase::RoomCount;

// One connection with its prepared statements; a failure ends the benchmark with its reason.
class TRawServer {
public:
    // With no server it skips and leaves FConn null, so Ready is false; a failed connection goes
    // through Fail, which records the reason once.
    explicit TRawServer(benchmark::State& state) : FState(state) {
        QString why;
        const QString text = BenchServer::EnterFolder(static_cast<int>(state.range(0)), &why);
        if (text.isEmpty()) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        // PQconnectdb hands back a connection object even when connecting fails, so the status
        // must be checked.
        FConn = PQconnectdb(text.toUtf8().constData());
        if (PQstatus(FConn) != CONNECTION_OK)
            Fail(PQerrorMessage(FConn));
    }
    ~TRawServer() { PQfinish(FConn); }
    TRawServer(const TRawServer&) = delete;
    TRawServer& operator=(const TRawServer&) = delete;

    // Ready needs both a connection and no error so far.
    bool Ready() const { return FConn != nullptr && FOk; }

    // Once not Ready, Prepare does nothing, so a chain of Prepare calls after a failure raises no
    // second error; callers test Ready once, after preparing.
    void Prepare(const char* name, const char* sql) {
        if (Ready())
            Check(PQprepare(FConn, name, sql, 0, nullptr));
    }
    // Runs a prepared statement and reads every value of every row, as a caller would; the row count.
    int Run(const char* name, const std::vector<const char*>& values) {
        // Parameters go as text with no declared types, and the results come back as text.
        PGresult* result =
            PQexecPrepared(FConn, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
        const int rows = Check(result);
        return rows;
    }
    int Run(const char* sql) { return Check(PQexec(FConn, sql)); }

private:
    // For rows, the length of every value is summed, so each one is touched as a caller would
    // touch it: three rows of one 6-byte column give 18 and return 3. Commands such as BEGIN,
    // INSERT and DELETE return 0, and any other status fails. The result is cleared in every case.
    int Check(PGresult* result) {
        const ExecStatusType status = PQresultStatus(result);
        int rows = 0;
        if (status == PGRES_TUPLES_OK) {
            rows = PQntuples(result);
            qint64 length = 0;
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < PQnfields(result); ++column)
                    length += PQgetlength(result, row, column);
            benchmark::DoNotOptimize(length);
        } else if (status != PGRES_COMMAND_OK) {
            Fail(PQresultErrorMessage(result));
        }
        PQclear(result);
        return rows;
    }
    // Only the first error reaches SkipWithError; later ones just keep FOk false.
    void Fail(const char* why) {
        if (FOk)
            FState.SkipWithError(why);
        FOk = false;
    }

    // A reference to the benchmark's state: a TRawServer must not outlive the benchmark that made
    // it.
    benchmark::State& FState;
    PGconn* FConn = nullptr;
    bool FOk = true;
};

void BM_Overlap_RawServer(benchmark::State& state) {
    TRawServer server(state);
    // The same overlap condition as the file's raw statement, with both sides of the room
    // comparison passed through the server function.
    server.Prepare("overlap",
                   "SELECT \"NOM\" FROM \"TPeriod\" WHERE quimbels_nocase(\"CHAMBRE\") = "
                   "quimbels_nocase($1) AND (($2 >= \"DATEDEBUT\" AND $2 <= \"DATEFIN\") OR ($3 >= "
                   "\"DATEDEBUT\" AND $3 <= \"DATEFIN\") OR ($2 <= \"DATEDEBUT\" AND $3 >= \"DATEFIN\"))");
    if (!server.Ready())
        return;
    // The room names are encoded once; each iteration asks about the next room in turn.
    std::vector<QByteArray> rooms;
    for (int room = 0; room < RoomCount; ++room)
        rooms.push_back(BenchDatabase::RoomName(room).toUtf8());
    int room = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        rows +=
            server.Run("overlap", {rooms[static_cast<size_t>(room)].constData(), "2024-07-10", "2024-07-17"});
        room = (room + 1) % RoomCount;
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Overlap_RawServer)
    ->Apply(BenchDatabase::PeriodCounts)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// A booking's writes as one transaction: the check, the identifier and the row.
void BM_AddPeriod_RawServer(benchmark::State& state) {
    const int periodCount = static_cast<int>(state.range(0));
    TRawServer server(state);
    server.Prepare("overlap",
                   "SELECT \"NOM\" FROM \"TPeriod\" WHERE quimbels_nocase(\"CHAMBRE\") = "
                   "quimbels_nocase($1) AND (($2 >= \"DATEDEBUT\" AND $2 <= \"DATEFIN\") OR ($3 >= "
                   "\"DATEDEBUT\" AND $3 <= \"DATEFIN\") OR ($2 <= \"DATEDEBUT\" AND $3 >= \"DATEFIN\"))");
    server.Prepare("identifier", "SELECT \"IDPERIODE\" FROM \"TPeriod\" WHERE \"IDPERIODE\" >= $1 ORDER BY "
                                 "\"IDPERIODE\" LIMIT 1");
    server.Prepare("insert",
                   "INSERT INTO \"TPeriod\" (\"IDPERIODE\", \"NOM\", \"CHAMBRE\", \"DATEDEBUT\", "
                   "\"DATEFIN\", \"ACCOMPTE\", \"TARIF\", \"NOTE\") VALUES ($1, $2, $3, $4, $5, $6, $7, $8)");
    server.Prepare("remove", "DELETE FROM \"TPeriod\" WHERE \"IDPERIODE\" >= $1");
    if (!server.Ready())
        return;
    // The identifier is the period count: with 10,000 periods the new row gets 10000, and the
    // untimed delete removes every identifier from that value up.
    const QByteArray identifier = QByteArray::number(periodCount);
    for (auto _ : state) {
        // BEGIN and COMMIT wrap the check, the identifier lookup and the insert in one
        // transaction: five round trips per booking.
        server.Run("BEGIN");
        server.Run("overlap", {"13", "2026-01-01", "2026-01-02"});
        server.Run("identifier", {identifier.constData()});
        server.Run("insert", {identifier.constData(), "Client", "13", "2026-01-01", "2026-01-02", "10.0000",
                              "20.0000", "note"});
        server.Run("COMMIT");
        // The removal is untimed, so the next iteration inserts the same identifier again.
        state.PauseTiming();
        server.Run("remove", {identifier.constData()});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddPeriod_RawServer)
    ->Apply(BenchDatabase::PeriodCounts)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_OpenModule_RawServer(benchmark::State& state) {
    // The probe makes the database and checks the server once, so a missing server skips before
    // the loop starts.
    TRawServer probe(state);
    if (!probe.Ready())
        return;
    for (auto _ : state) {
        // Each iteration connects and disconnects within the timed span, as opening the data
        // module would.
        TRawServer server(state);
        int rows = 0;
        for (const char* sql :
             {"SELECT * FROM \"TClient\" ORDER BY rowid", "SELECT * FROM \"TRoom\" ORDER BY rowid",
              "SELECT * FROM \"TPeriod\" ORDER BY rowid"})
            rows += server.Run(sql);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_OpenModule_RawServer)
    ->Apply(BenchDatabase::PeriodCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
