// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuimbelsJetContent.h"

#include <limits>
#include <random>

namespace {

// These lists mix accents, Greek, Cyrillic, Chinese and Japanese characters, an apostrophe and
// hyphens, so text storage is exercised beyond plain ASCII.
const QStringList FamilyNames = {
    QStringLiteral("Martin"), QStringLiteral("Lefèvre"),      QStringLiteral("Ñúñez"),
    QStringLiteral("Øster"),  QStringLiteral("Παπαδόπουλος"), QStringLiteral("Иванова"),
    QStringLiteral("王"),     QStringLiteral("O'Connor"),     QStringLiteral("Dupont-Aïdé"),
    QStringLiteral("Ābele"),  QStringLiteral("Müller"),       QStringLiteral("Ōta 太田"),
};
const QStringList FirstNames = {QStringLiteral("Zoë"),   QStringLiteral("François"),
                                QStringLiteral("Ελένη"), QStringLiteral("Ольга"),
                                QStringLiteral("小龍"),  QStringLiteral("Anne-Laure")};
const QStringList Towns = {QStringLiteral("Saint-Étienne"), QStringLiteral("Łódź"), QStringLiteral("Quimper"),
                           QStringLiteral("Besançon")};

// Draws numbers the same way on every platform for a given seed.
class TDraw {
public:
    explicit TDraw(quint32 seed) : FEngine(seed) {}
    // Returns a value in [0, bound), and 0 for any bound of 1 or less, so a zero count never
    // divides by zero. It takes the engine's raw output modulo bound because std::mt19937_64's
    // sequence is fixed by the standard, whereas the standard distributions may differ between
    // libraries.
    qint64 Below(qint64 bound) {
        return bound <= 1 ? 0 : static_cast<qint64>(FEngine() % static_cast<quint64>(bound));
    }
    bool OneIn(int n) { return Below(n) == 0; }
    // Every list passed here is one of the non-empty constant lists above.
    template <typename T> const T& Pick(const QList<T>& list) { return list[Below(list.size())]; }

private:
    std::mt19937_64 FEngine;
};

// Turns a day plus a number of seconds after midnight into a Jet date value. The default of 0
// gives midnight.
TJetValue Date(const QDate& date, int secondOfDay = 0) {
    return TJetDateTime{CalendarToJetDays({date, secondOfDay})};
}

QString LongNote(int client) {
    // Greek letters are stored two bytes each: about 2 500 of them fill more than one page.
    QString note = QStringLiteral("Notes du client %1 : ").arg(client);
    // Grows the note until it reaches 2600 characters. Each segment carries the note's length
    // before it was added, so no two segments are alike.
    while (note.size() < 2600)
        note += QStringLiteral("Αλφάβητο ελληνικό, ligne %1 ; ").arg(note.size());
    return note;
}

} // namespace

QList<TJetColumn> JetClientColumns() {
    return {{QStringLiteral("NOM"), JetType::Text, 50},       {QStringLiteral("PRENOM"), JetType::Text, 50},
            {QStringLiteral("TELEPHONE"), JetType::Text, 30}, {QStringLiteral("ADRESSE"), JetType::Text, 255},
            {QStringLiteral("CP"), JetType::Text, 10},        {QStringLiteral("VILLE"), JetType::Text, 50},
            {QStringLiteral("NOTE"), JetType::Memo, 0}};
}

QList<TJetColumn> JetRoomColumns() {
    return {{QStringLiteral("CHAMBRE"), JetType::Text, 50},
            {QStringLiteral("DESIGNATION"), JetType::Text, 255}};
}

QList<TJetColumn> JetPeriodColumns() {
    return {{QStringLiteral("IDPERIODE"), JetType::LongInteger, 4},
            {QStringLiteral("NOM"), JetType::Text, 50},
            {QStringLiteral("CHAMBRE"), JetType::Text, 50},
            {QStringLiteral("DATEDEBUT"), JetType::DateTime, 8},
            {QStringLiteral("DATEFIN"), JetType::DateTime, 8},
            {QStringLiteral("ACCOMPTE"), JetType::Currency, 8},
            {QStringLiteral("TARIF"), JetType::Currency, 8},
            {QStringLiteral("NOTE"), JetType::Text, 255}};
}

QList<TJetTableContent> QuimbelsJetContent(const TQuimbelsJetSizes& sizes) {
    TDraw draw(sizes.Seed);
    TJetTableContent clients{QStringLiteral("TClient"), JetClientColumns(), {}};
    QStringList clientNames;
    // Each name is a drawn family name followed by i + 1, so names are unique. The note cycles on
    // i % 5: 0 and 4 give null, 1 a short text, 2 about 912 characters, 3 a note over a page long.
    // For example, i = 2 gets the allergies note.
    for (int i = 0; i < sizes.Clients; ++i) {
        const QString name = QStringLiteral("%1 %2").arg(draw.Pick(FamilyNames)).arg(i + 1);
        clientNames << name;
        TJetValue note = std::monostate();
        if (i % 5 == 1)
            note = QStringLiteral("Préfère le calme.");
        else if (i % 5 == 2)
            note = QStringLiteral("Allergies : ") + QString(900, QChar(u'é'));
        else if (i % 5 == 3)
            note = LongNote(i + 1);
        // A braced list is evaluated left to right, so the draws always come in the same order:
        // family name, first name (skipped when i % 7 == 3, because only one branch of ?: runs),
        // phone, postcode, town. Reordering these shifts every later value for the same seed.
        clients.Rows << TJetRow{name,
                                i % 7 == 3 ? TJetValue() : TJetValue(draw.Pick(FirstNames)),
                                QStringLiteral("02 98 %1").arg(draw.Below(1000000), 6, 10, QLatin1Char('0')),
                                QStringLiteral("%1, rue de l'Église").arg(i + 1),
                                QStringLiteral("%1").arg(29000 + draw.Below(1000)),
                                draw.Pick(Towns),
                                note};
    }

    TJetTableContent rooms{QStringLiteral("TRoom"), JetRoomColumns(), {}};
    QStringList roomNames;
    for (int r = 0; r < sizes.Rooms; ++r) {
        // Every third room (r % 3 == 2) has a Japanese name, and every fourth (r % 4 == 3) has a
        // null designation.
        const QString name =
            r % 3 == 2 ? QStringLiteral("部屋 %1").arg(r + 1) : QStringLiteral("Chambre %1").arg(r + 1);
        roomNames << name;
        rooms.Rows << TJetRow{
            name, r % 4 == 3 ? TJetValue() : TJetValue(QStringLiteral("Vue sur la mer, n° %1").arg(r + 1))};
    }

    TJetTableContent periods{QStringLiteral("TPeriod"), JetPeriodColumns(), {}};
    // Each room's periods follow one another in slots spread over 1900 to 2100.
    const QDate first(1900, 1, 1);
    // The + 1 counts both the first and the last day.
    const qint64 spanDays = first.daysTo(QDate(2100, 12, 31)) + 1;
    // Clamped to 1 so the divisions below never divide by zero when Rooms is 0. In that case
    // roomNames stays empty and every CHAMBRE is null.
    const int roomCount = std::max(1, sizes.Rooms);
    // Rounds up, so the busiest room gets perRoom periods. With 10 periods and 5 rooms this is 2,
    // which makes slot 73414 / 2 = 36707 days.
    const qint64 perRoom = (sizes.Periods + roomCount - 1) / roomCount;
    const qint64 slot = std::max<qint64>(1, spanDays / std::max<qint64>(1, perRoom));
    for (int p = 0; p < sizes.Periods; ++p) {
        // Periods go to the rooms in turn, and index is a period's position within its room. The
        // start is index * slot + offset with offset < slot / 4, and the length is at most slot -
        // offset. So the last day is at most index * slot + slot - 1, and two periods of one room
        // never share a day.
        const int room = p % roomCount;
        const qint64 index = p / roomCount;
        const qint64 offset = draw.Below(std::max<qint64>(1, slot / 4));
        const qint64 length = 1 + draw.Below(std::max<qint64>(1, std::min<qint64>(21, slot - offset)));
        const QDate start = first.addDays(index * slot + offset);
        const QDate end = start.addDays(length - 1);
        // Raw currency values. The price is at least 12345, so it is never zero.
        TJetValue deposit = TJetCurrency{draw.Below(500000000)};
        TJetValue price = TJetCurrency{draw.Below(2000000000) + 12345};
        // From p = 4, every eleventh deposit is null.
        if (p % 11 == 4)
            deposit = std::monostate();
        // Period 1 holds the two qint64 extremes to test the limits of the currency column.
        if (p == 1) {
            deposit = TJetCurrency{std::numeric_limits<qint64>::min()};
            price = TJetCurrency{std::numeric_limits<qint64>::max()};
        }
        // IDPERIODE is p. The client cycles through clientNames, and CHAMBRE and NOM are null when
        // there are no rooms or no clients. Periods with p % 37 == 5 start at 14:30:15, and every
        // third period has a note with guillemets and accents.
        periods.Rows << TJetRow{
            qint64(p),
            clientNames.isEmpty() ? TJetValue() : TJetValue(clientNames[p % clientNames.size()]),
            roomNames.isEmpty() ? TJetValue() : TJetValue(roomNames[room]),
            Date(start, p % 37 == 5 ? 14 * 3600 + 30 * 60 + 15 : 0),
            Date(end),
            deposit,
            price,
            p % 3 == 0 ? TJetValue(QStringLiteral("Arrivée tardive, clé chez « Zoë » n°%1").arg(p))
                       : TJetValue()};
    }
    return {clients, rooms, periods};
}
