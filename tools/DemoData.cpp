// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/DemoData.h"

#include "platform/Error.h"
#include "platform/db/SqliteStatement.h"
#include "platform/os/Clock.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

// Fixed, so that the demonstration of a given year is the same on every machine: screenshots,
// the README and bug reports can refer to its rows.
constexpr std::mt19937::result_type DemoSeed = 1989;
// Currency is stored in ten-thousandths of a euro.
constexpr qint64 Cent = 100;
// Cent is a hundredth of a euro in these units. For example, 82 * Euro + 50 * Cent = 825000, which
// is 82.50 €.
constexpr qint64 Euro = 10000;

// One row of TClient. Null Adresse and Telephone are replaced by generated values in WriteClients;
// a null Note is written as a null value.
struct TDemoClient {
    const char* Nom;
    const char* Prenom;
    const char* Cp;
    const char* Ville;
    // Clients from abroad have their own address and number; the others get a French one.
    const char* Adresse = nullptr;
    const char* Telephone = nullptr;
    const char* Note = nullptr;
};

// The first eight entries are the faithful clients that MakePeriod favours, so reordering the
// array changes who gets the most stays.
const TDemoClient DemoClients[] = {
    {"Martin", "Sophie", "75011", "Paris", nullptr, nullptr, "Cliente fidèle, vient chaque été."},
    {"Le Goff", "Yannick", "29000", "Quimper"},
    {"Lefèvre", "Jérôme", "44000", "Nantes", nullptr, nullptr,
     "Allergique aux plumes : oreillers synthétiques."},
    {"D'Artagnan", "Charles", "32000", "Auch"},
    {"Müller", "Jürgen", "79098", "Freiburg im Breisgau", "Kaiser-Joseph-Straße 12", "+49 761 204 5518",
     "Parle un peu français."},
    {"Dubois", "Hélène", "69003", "Lyon"},
    {"Moreau", "Élodie", "35000", "Rennes"},
    {"Bernard", "Luc", "33000", "Bordeaux", nullptr, nullptr, "Préfère la chambre 3 (rez-de-chaussée)."},
    {"Le Bihan", "Maïwenn", "29200", "Brest"},
    {"Laurent", "François", "59000", "Lille"},
    {"Simon", "Chloé", "45000", "Orléans"},
    {"Michel", "Anaïs", "25000", "Besançon"},
    {"Garcia", "Inès", "31000", "Toulouse"},
    {"Roux", "Benoît", "42000", "Saint-Étienne"},
    {"Fournier", "Gaëlle", "56000", "Vannes", nullptr, nullptr, "Vient avec son chien."},
    {"Girard", "Noël", "37000", "Tours"},
    {"Bonnet", "Agnès", "21000", "Dijon"},
    {"Tanguy", "Gwenaël", "29600", "Morlaix"},
    {"Lambert", "Céline", "51100", "Reims"},
    {"Fontaine", "Rémi", "76000", "Rouen"},
    {"Rousseau", "Maëlle", "49000", "Angers"},
    {"Vincent", "Zoé", "13005", "Marseille"},
    {"O'Brien", "Siobhan", "D02", "Dublin", "14 Merrion Square", "+353 1 676 2231"},
    {"Blanc", "Aurélien", "38000", "Grenoble"},
    {"Guérin", "Thérèse", "72000", "Le Mans", nullptr, nullptr, "Ne monte pas les escaliers."},
    {"Boyer", "Loïc", "22000", "Saint-Brieuc"},
    {"Chevalier", "Léa", "86000", "Poitiers"},
    {"de L'Estrange", "Amaury", "78000", "Versailles"},
    {"Perrin", "Stéphane", "63000", "Clermont-Ferrand"},
    {"Lecœur", "Mathilde", "14000", "Caen"},
    {"Van den Berg", "Pieter", "9000", "Gand", "Korenlei 7", "+32 9 225 41 87"},
    {"Mercier", "Céleste", "87000", "Limoges"},
    {"N'Diaye", "Aminata", "94240", "L'Haÿ-les-Roses"},
    {"Dumas", "Frédéric", "30000", "Nîmes"},
    {"Schmitt", "Lucie", "67000", "Strasbourg"},
    {"Caron", "Hervé", "80000", "Amiens"},
    {"Nguyen", "Minh", "75013", "Paris"},
    {"Lemaître", "Désiré", "17000", "La Rochelle", nullptr, nullptr, "Règle toujours en espèces."},
    {"Fabre", "Joséphine", "34000", "Montpellier"},
    {"Kerjean", "Erwan", "29100", "Douarnenez"},
};

// DailyRate is in ten-thousandths of a euro. Each stay in the room lasts a number of days drawn
// between ShortestStay and LongestStay, both included.
struct TDemoRoom {
    const char* Chambre;
    const char* Designation;
    qint64 DailyRate;
    int ShortestStay;
    int LongestStay;
};

const TDemoRoom DemoRooms[] = {
    {"1", "Chambre double, lit de 160, vue sur le jardin", 75 * Euro, 1, 6},
    {"2", "Chambre double avec salle d'eau privative", 70 * Euro, 1, 6},
    {"3", "Chambre à lits jumeaux au rez-de-chaussée, accessible en fauteuil", 68 * Euro, 1, 6},
    {"4", "Chambre familiale : un lit double et deux lits simples", 95 * Euro, 2, 7},
    {"5", "Chambre double mansardée, vue sur la baie", 82 * Euro + 50 * Cent, 1, 5},
    {"6", "Petite chambre, lit simple", 52 * Euro, 1, 4},
    {"Gîte des Tilleuls", "Gîte indépendant de trois chambres, cuisine équipée, jardin clos", 140 * Euro, 3,
     14},
    {"Suite", "Suite avec salon, baignoire balnéo et terrasse", 135 * Euro + 50 * Cent, 2, 7},
};

// Attached to roughly 15 % of the periods, drawn by MakePeriod.
const char* const PeriodNotes[] = {
    "Arrivée tardive, vers 22 h.",
    "Lit bébé à prévoir.",
    "Avec un chien.",
    "Acompte reçu par virement.",
    "Petit déjeuner sans gluten.",
    "Anniversaire de mariage : fleurs dans la chambre.",
    "Réglé par chèque.",
    "Départ anticipé possible.",
    "Souhaite une chambre au calme.",
    "Vient pour le festival.",
};

// Used for the generated address of clients without their own, as "number, street".
const char* const StreetNames[] = {
    "rue des Lilas",      "avenue Jean-Jaurès",     "place de l'Église",      "chemin du Moulin",
    "boulevard Gambetta", "impasse des Peupliers",  "allée des Châtaigniers", "rue Émile-Zola",
    "quai de la Fosse",   "rue du Général-Leclerc", "route de la Plage",      "rue de l'Abbé-Grégoire",
};

// Room is an index into DemoRooms, not a room name. Accompte and Tarif are in ten-thousandths of a
// euro.
struct TDemoPeriod {
    QString Nom;
    int Room = 0;
    QDate Debut;
    QDate Fin;
    qint64 Accompte = 0;
    qint64 Tarif = 0;
    QString Note;
};

// Holds one mt19937 seeded with DemoSeed. Every draw advances it, so each generated row depends on
// the exact sequence of calls made before it.
class TDemoGenerator {
public:
    // Returns a value from lowest to highest, both included. For example, Between(0, 3) takes the
    // draw modulo 4 and adds 0.
    int Between(int lowest, int highest) {
        return lowest + static_cast<int>(FRandom() % static_cast<unsigned>(highest - lowest + 1));
    }
    // True when a draw from 1 to 100 is at most percent; Chance(15) holds for the draws 1 to 15.
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    template <typename T, size_t N> const T& Pick(const T (&items)[N]) {
        return items[Between(0, static_cast<int>(N) - 1)];
    }

private:
    std::mt19937 FRandom{DemoSeed};
};

// A null pointer becomes an invalid QVariant, so the column receives a null instead of an empty
// text.
QVariant Text(const char* text) {
    return text == nullptr ? QVariant() : QVariant(QString::fromUtf8(text));
}

QString FrenchTelephone(TDemoGenerator& generator) {
    // "06" on about 60 % of draws, otherwise "02". Four zero-padded pairs follow, so a draw of 7
    // adds " 07", giving numbers like "06 07 42 00 99".
    QString number = generator.Chance(60) ? QStringLiteral("06") : QStringLiteral("02");
    for (int pair = 0; pair < 4; ++pair)
        number += QStringLiteral(" %1").arg(generator.Between(0, 99), 2, 10, QLatin1Char('0'));
    return number;
}

// Days between two stays of a room: full in summer and at the year's end, quieter in spring and
// autumn, sparse in winter.
int DaysBeforeNextStay(const QDate& day, TDemoGenerator& generator) {
    const int month = day.month();
    // June to August, and 20 to 31 December, leave 0 to 3 days before the next stay.
    if ((month >= 6 && month <= 8) || (month == 12 && day.day() >= 20))
        return generator.Between(0, 3);
    if (month == 4 || month == 5 || month == 9 || month == 10)
        return generator.Between(1, 10);
    return generator.Between(3, 25);
}

TDemoPeriod MakePeriod(int room, const QDate& debut, const QDate& fin, TDemoGenerator& generator) {
    TDemoPeriod period;
    period.Room = room;
    period.Debut = debut;
    period.Fin = fin;
    // A third of the stays go to the most faithful clients.
    const int clientCount = static_cast<int>(std::size(DemoClients));
    const TDemoClient& client =
        DemoClients[generator.Chance(33) ? generator.Between(0, 7) : generator.Between(0, clientCount - 1)];
    period.Nom = QString::fromUtf8(client.Nom);
    // daysTo + 1 counts both ends: a stay from 1 to 3 January is billed 3 days, so room "1" gives
    // 3 × 75 € = 2250000.
    period.Tarif = DemoRooms[room].DailyRate * (debut.daysTo(fin) + 1);
    // Draws 1 to 20 give no deposit, 21 to 35 give full payment, and the rest give 30 % rounded
    // down to whole euros. For example, 2250000 × 3 / 10 = 675000; / Euro gives 67; × Euro gives
    // 670000, which is 67 €.
    const int payment = generator.Between(1, 100);
    if (payment <= 20)
        period.Accompte = 0;
    else if (payment <= 35)
        period.Accompte = period.Tarif;
    else
        period.Accompte = period.Tarif * 3 / 10 / Euro * Euro;
    if (generator.Chance(15))
        period.Note = QString::fromUtf8(generator.Pick(PeriodNotes));
    return period;
}

// Three years of stays for every room, ending with the current year; a room's next stay begins
// at the earliest on the day after the previous one ends.
std::vector<TDemoPeriod> MakePeriods(int currentYear, TDemoGenerator& generator) {
    const QDate last(currentYear, 12, 31);
    std::vector<TDemoPeriod> periods;
    for (int room = 0; room < static_cast<int>(std::size(DemoRooms)); ++room) {
        // The first stay of each room starts between 1 and 11 January, two years before the
        // current year.
        QDate debut = QDate(currentYear - 2, 1, 1).addDays(generator.Between(0, 10));
        for (;;) {
            // The drawn length is in days with both ends included, hence the −1. A draw of 1 gives
            // a stay that begins and ends on the same day.
            const QDate fin = debut.addDays(
                generator.Between(DemoRooms[room].ShortestStay, DemoRooms[room].LongestStay) - 1);
            // A stay that would end after 31 December is dropped rather than shortened, and that
            // room's loop ends.
            if (fin > last)
                break;
            periods.push_back(MakePeriod(room, debut, fin, generator));
            // The gap is chosen from the day after the stay's end, and the next stay begins after
            // that gap. With a gap of 0, it begins the day after fin.
            debut = fin.addDays(1 + DaysBeforeNextStay(fin.addDays(1), generator));
        }
    }
    // Identifiers follow the order of arrival, as they would have been given at booking time.
    std::stable_sort(periods.begin(), periods.end(),
                     [](const TDemoPeriod& a, const TDemoPeriod& b) { return a.Debut < b.Debut; });
    return periods;
}

class TDemoFile {
public:
    // Opens read-write without SQLITE_OPEN_CREATE, so the file must already exist, as made by
    // CreateEmptyDatabase. On failure, the error text is read before the handle sqlite3_open_v2
    // may have returned is closed.
    explicit TDemoFile(const QString& path) {
        const int code =
            sqlite3_open_v2(QFile::encodeName(path).constData(), &FDb, SQLITE_OPEN_READWRITE, nullptr);
        if (code != SQLITE_OK) {
            const QString text = SqliteErrorText(FDb, code);
            sqlite3_close_v2(FDb);
            throw EDatabaseError(text);
        }
    }
    // Closes the connection on every exit from FillDemoDatabase, including after a thrown error.
    ~TDemoFile() { sqlite3_close_v2(FDb); }
    // Copying is deleted so that two objects never close the same handle.
    TDemoFile(const TDemoFile&) = delete;
    TDemoFile& operator=(const TDemoFile&) = delete;

    sqlite3* Handle() const { return FDb; }
    void Execute(const char* sql) {
        // sqlite3_exec runs the statements in sql one after another; any failing code is turned
        // into a thrown error.
        const int code = sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            ThrowSqliteError(FDb, code);
    }

private:
    sqlite3* FDb = nullptr;
};

// Binds values to parameters 1, 2, … in list order. After stepping, it resets the statement so the
// same prepared insert can take the next row.
void Run(TSqliteStatement& statement, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        statement.Bind(i + 1, values[i]);
    statement.Step();
    statement.Reset();
}

void WriteClients(sqlite3* db, TDemoGenerator& generator) {
    TSqliteStatement insert(db, QStringLiteral("INSERT INTO TClient (NOM, PRENOM, TELEPHONE, ADRESSE, CP, "
                                               "VILLE, NOTE) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const TDemoClient& client : DemoClients) {
        // The generator is drawn only for clients that lack a telephone or an address, telephone
        // before address. Changing that order changes every later generated value.
        const QVariant telephone =
            client.Telephone != nullptr ? Text(client.Telephone) : FrenchTelephone(generator);
        const QVariant adresse = client.Adresse != nullptr
                                     ? Text(client.Adresse)
                                     : QStringLiteral("%1, %2")
                                           .arg(generator.Between(1, 120))
                                           .arg(QString::fromUtf8(generator.Pick(StreetNames)));
        Run(insert, {Text(client.Nom), Text(client.Prenom), telephone, adresse, Text(client.Cp),
                     Text(client.Ville), Text(client.Note)});
    }
}

void WriteRooms(sqlite3* db) {
    TSqliteStatement insert(db, QStringLiteral("INSERT INTO TRoom (CHAMBRE, DESIGNATION) VALUES (?, ?)"));
    for (const TDemoRoom& room : DemoRooms)
        Run(insert, {Text(room.Chambre), Text(room.Designation)});
}

void WritePeriods(sqlite3* db, const std::vector<TDemoPeriod>& periods) {
    TSqliteStatement insert(
        db, QStringLiteral("INSERT INTO TPeriod (IDPERIODE, NOM, CHAMBRE, DATEDEBUT, DATEFIN, "
                           "ACCOMPTE, TARIF, NOTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // Identifiers start at 0 and follow the sorted order of arrival.
    qint64 id = 0;
    for (const TDemoPeriod& period : periods)
        Run(insert, {id++, period.Nom, Text(DemoRooms[period.Room].Chambre),
                     period.Debut.toString(Qt::ISODate), period.Fin.toString(Qt::ISODate), period.Accompte,
                     period.Tarif, period.Note.isEmpty() ? QVariant() : QVariant(period.Note)});
}

} // namespace

TDemoSummary FillDemoDatabase(const QString& path) {
    // MakePeriods draws from the generator before WriteClients does, so this order of calls is
    // part of what makes a given year give the same rows.
    TDemoGenerator generator;
    const std::vector<TDemoPeriod> periods = MakePeriods(Clock::CurrentYear(), generator);
    TDemoFile file(path);
    // All inserts go into one transaction: if any of them throws, the ROLLBACK below leaves the
    // file as it was.
    file.Execute("BEGIN");
    try {
        WriteClients(file.Handle(), generator);
        WriteRooms(file.Handle());
        WritePeriods(file.Handle(), periods);
        file.Execute("COMMIT");
    } catch (...) {
        // The result of ROLLBACK is ignored so that the original error is the one rethrown.
        sqlite3_exec(file.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return {static_cast<int>(std::size(DemoClients)), static_cast<int>(std::size(DemoRooms)),
            static_cast<int>(periods.size())};
}
