// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BenchDatabase.h"

#include "app/Constants.h"
#include "bench/RawSqlite.h"
#include "data/Schema.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

namespace BenchDatabase {

namespace {

// With SpanDays, this day bounds the start of every generated stay.
const QDate FirstDay(2015, 1, 1);
// 3653 is 10 × 365 plus the three leap days of 2016, 2020 and 2024.
constexpr int SpanDays = 3653; // 2015-01-01 to 2024-12-31, both included
// The most nights a stay can have; FillPeriods lowers it when the slots are short.
constexpr int LongestStay = 7;
// For example, 50 euros is bound as 500000.
constexpr qint64 Euro = 10000; // currency is stored in ten-thousandths

// 7919 is prime to ClientCount, so the clients of consecutive periods are scattered.
int ClientOfPeriod(int periodId) {
    // The product is widened to qint64 because a million periods would overflow int: 999999 × 7919
    // is about 7.9e9. Period 1 gets client 7919, and period 2 gets 15838 % 10000 = 5838.
    return int(qint64(periodId) * 7919 % ClientCount);
}

// Gives yyyy-MM-dd text such as 2015-01-01, whose text order is date order.
QByteArray IsoDate(const QDate& date) {
    return date.toString(Qt::ISODate).toLatin1();
}

// Writes one row for each client from 0 to ClientCount - 1 through a single prepared statement,
// reset after each row.
void FillClients(const TRawDatabase& database) {
    TRawStatement insert(database, "INSERT INTO TClient (NOM, PRENOM, TELEPHONE, ADRESSE, CP, VILLE, NOTE) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (int client = 0; client < ClientCount; ++client) {
        const QByteArray nom = ClientName(client).toUtf8();
        // First names repeat every 97 clients. The phone number is built from the client's last
        // four digits, so client 1234 gets "02 98 12 34".
        const QByteArray prenom = QStringLiteral("Prénom %1").arg(client % 97).toUtf8();
        const QByteArray telephone = QStringLiteral("02 98 %1 %2")
                                         .arg(client / 100 % 100, 2, 10, QLatin1Char('0'))
                                         .arg(client % 100, 2, 10, QLatin1Char('0'))
                                         .toLatin1();
        const QByteArray adresse = QStringLiteral("%1 rue de Kerfeunteun").arg(client % 200 + 1).toUtf8();
        const QByteArray cp = QByteArrayLiteral("29000");
        const QByteArray ville = QByteArrayLiteral("Quimper");
        const QByteArray note = QByteArrayLiteral("Client de passage");
        insert.Bind(1, nom);
        insert.Bind(2, prenom);
        insert.Bind(3, telephone);
        insert.Bind(4, adresse);
        insert.Bind(5, cp);
        insert.Bind(6, ville);
        // Every tenth client has a note; all the others have NULL.
        if (client % 10 == 0)
            insert.Bind(7, note);
        else
            insert.BindNull(7);
        insert.Step();
        insert.Reset();
    }
}

// Rooms 0 to 999 are named "1" to "1000" by RoomName, with the floor cycling from 0 to 3.
void FillRooms(const TRawDatabase& database) {
    TRawStatement insert(database, "INSERT INTO TRoom (CHAMBRE, DESIGNATION) VALUES (?1, ?2)");
    for (int room = 0; room < RoomCount; ++room) {
        const QByteArray chambre = RoomName(room).toUtf8();
        const QByteArray designation = QStringLiteral("Chambre double, étage %1").arg(room % 4).toUtf8();
        insert.Bind(1, chambre);
        insert.Bind(2, designation);
        insert.Step();
        insert.Reset();
    }
}

// Period i is the (i / RoomCount)-th stay of room i % RoomCount. Each stay of a room has its own
// slot of the ten years and ends before the slot does, so no two stays of a room overlap. With a
// thousand stays a room, the slots are three days and every stay is one night.
void FillPeriods(const TRawDatabase& database, int periodCount) {
    // With 100000 periods, perRoom is 100, slotDays is 36 and longestStay is 7. With a million,
    // perRoom is 1000, slotDays is 3 and longestStay is 1. Below RoomCount periods, perRoom stays
    // 1 and the single slot covers the whole span.
    const int perRoom = std::max(1, periodCount / RoomCount);
    const int slotDays = SpanDays / perRoom;
    // Keeping two days spare leaves slotDays - longestStay at least 2, so the start offset below
    // can vary. The latest end is then slotDays - 1 days into the slot, before the next slot
    // begins.
    const int longestStay = std::min(LongestStay, slotDays - 2);
    if (longestStay < 1)
        throw std::runtime_error("Too many periods per room for ten years without overlap");
    TRawStatement insert(database, "INSERT INTO TPeriod (IDPERIODE, NOM, CHAMBRE, DATEDEBUT, DATEFIN, "
                                   "ACCOMPTE, TARIF, NOTE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    const QByteArray note = QByteArrayLiteral("Arrivée tardive");
    for (int id = 0; id < periodCount; ++id) {
        const int room = id % RoomCount;
        const int stay = id / RoomCount;
        // Nights cycle from 1 to longestStay as the identifier grows.
        const int nights = 1 + id % longestStay;
        const QDate start =
            FirstDay.addDays(qint64(stay) * slotDays + (room * 37) % (slotDays - longestStay));
        const QByteArray nom = ClientName(ClientOfPeriod(id)).toUtf8();
        const QByteArray chambre = RoomName(room).toUtf8();
        const QByteArray debut = IsoDate(start);
        const QByteArray fin = IsoDate(start.addDays(nights));
        insert.Bind(1, id);
        insert.Bind(2, nom);
        insert.Bind(3, chambre);
        insert.Bind(4, debut);
        insert.Bind(5, fin);
        // The deposit is 0, 50 or 100 euros, bound as 0, 500000 or 1000000.
        insert.Bind(6, (id % 3) * 50 * Euro);
        // The price is 45 to 84 euros a night, times the number of nights.
        insert.Bind(7, nights * (45 + id % 40) * Euro);
        if (id % 10 == 0)
            insert.Bind(8, note);
        else
            insert.BindNull(8);
        insert.Step();
        insert.Reset();
    }
}

// CreateEmptyDatabase lays down the tables. All the rows then go in one transaction, so the
// inserts commit together rather than one by one.
void CreateFilledDatabase(const QString& path, int periodCount) {
    CreateEmptyDatabase(path);
    TRawDatabase database(path);
    database.Execute("BEGIN");
    FillClients(database);
    FillRooms(database);
    FillPeriods(database, periodCount);
    database.Execute("COMMIT");
}

} // namespace

void PeriodCounts(benchmark::internal::Benchmark* benchmark) {
    // Each size becomes one run, read by the benchmark as state.range(0).
    benchmark->Arg(1000)->Arg(10000)->Arg(100000);
}

void PeriodCountsToAMillion(benchmark::internal::Benchmark* benchmark) {
    // Adds the million after the three shared sizes.
    PeriodCounts(benchmark);
    benchmark->Arg(1000000);
}

QString EnterFolder(int periodCount) {
    // One temporary directory serves the whole run and is made on the first call. It is destroyed
    // at exit, and QTemporaryDir removes it with the files inside.
    static const std::unique_ptr<QTemporaryDir> root = std::make_unique<QTemporaryDir>();
    if (!root->isValid())
        throw std::runtime_error("No temporary folder for the benchmark databases");
    // Each size has its own subfolder named by the count, for example "100000", which holds a file
    // named Constants::DatabaseFileName.
    const QString folder = root->filePath(QString::number(periodCount));
    const QString path = QDir(folder).filePath(Constants::DatabaseFileName);
    // A file that already exists is reused, so the costly fill happens once per size in a run.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(folder);
        CreateFilledDatabase(path, periodCount);
    }
    // Runs on every call, even for a file made earlier, because the data module finds its file
    // through the current folder.
    QDir::setCurrent(folder);
    return path;
}

QString RoomName(int room) {
    // Numbers start from 1, so room 0 is "1".
    return QString::number(room + 1);
}

QString ClientName(int client) {
    // Pads to five digits, so client 42 is "Client00042" and names sort in numeric order up to
    // 99999.
    return QStringLiteral("Client%1").arg(client, 5, 10, QLatin1Char('0'));
}

} // namespace BenchDatabase
