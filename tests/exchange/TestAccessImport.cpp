// SPDX-License-Identifier: GPL-3.0-or-later
#include "JetFixtures.h"
#include "QuimbelsJetContent.h"
#include "SqlFixture.h"
#include "exchange/AccessImport.h"
#include "exchange/JetDatabase.h"
#include "platform/Error.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Ancien.mdb is written only when absent, so later calls reuse the first tables given. A test that
// changes the tables between calls removes the file first. The source database is open only for
// the duration of ImportAccessDatabase.
TAccessImportResult Import(const QList<TJetTableContent>& tables,
                           const QString& target = QStringLiteral("Quimbels.mdb")) {
    if (!QFile::exists(QStringLiteral("Ancien.mdb")))
        WriteJetFile(QStringLiteral("Ancien.mdb"), tables);
    const auto source = OpenJetDatabase(QStringLiteral("Ancien.mdb"));
    return ImportAccessDatabase(*source, target);
}

// Returns the error text, or a marker text when nothing was thrown, so a contains check on a
// missing error fails with the marker in its message.
QString ImportFailure(const QList<TJetTableContent>& tables) {
    try {
        Import(tables);
    } catch (const EQuimbelsError& error) {
        return error.Text();
    }
    return QStringLiteral("(aucune erreur)");
}

// Compares every table row by row and column by column with what the new database must hold.
// Stored rows must come back in source order. ASSERT_EQ stops at the first mismatch, naming the
// table, row and column.
void ExpectCarriedWhole(const QList<TJetTableContent>& content) {
    for (const TJetTableContent& table : content) {
        const QList<QVariantList> stored =
            StoredRows(QStringLiteral("Quimbels.mdb"), table.Name, table.Columns);
        ASSERT_EQ(stored.size(), table.Rows.size()) << table.Name.toStdString();
        for (int r = 0; r < stored.size(); ++r)
            for (int c = 0; c < table.Columns.size(); ++c)
                ASSERT_EQ(stored[r][c], ExpectedStored(table.Rows[r][c]))
                    << table.Name.toStdString() << " row " << r << " column "
                    << table.Columns[c].Name.toStdString();
    }
}

// Both file names are fixed, so the expected report lines can be written out in full.
QString Report(const TAccessImportResult& result) {
    return AccessImportReportText(QStringLiteral("Ancien.mdb"), QStringLiteral("Quimbels.mdb"), result);
}

} // namespace

// The first three counts are the clients, rooms and periods the report must show as read and
// written: 20, 5 and 10.
TEST(AccessImport, TenPeriodsArriveWithEveryValueExactAndTheCountsAgree) {
    const QList<TJetTableContent> content = QuimbelsJetContent({20, 5, 10, 3});
    const QString report = Report(Import(content));
    ExpectCarriedWhole(content);
    EXPECT_TRUE(report.contains(QStringLiteral("TClient : 20 lignes lues, 20 écrites.")));
    EXPECT_TRUE(report.contains(QStringLiteral("TRoom : 5 lignes lues, 5 écrites.")));
    EXPECT_TRUE(report.contains(QStringLiteral("TPeriod : 10 lignes lues, 10 écrites.")));
    // Period 5 begins at 14:30:15 in the generated business.
    EXPECT_TRUE(report.contains(
        QStringLiteral("1 date avec une heure, gardée telle quelle : IDPERIODE 5 (DATEDEBUT")))
        << report.toStdString();
    // The generated business has no two periods of one room sharing a day, so no overlap line may
    // appear.
    EXPECT_FALSE(report.contains(QStringLiteral("chevauchement")));
    // The file is one of ours: the stock shell reads it and its schema is the program's.
    EXPECT_EQ(Shell(QStringLiteral("Quimbels.mdb"),
                    QStringLiteral("SELECT TARIF FROM TPeriod WHERE IDPERIODE = 1")),
              QStringLiteral("9223372036854775807"));
    // The imported file must carry exactly 3 indexes.
    EXPECT_EQ(QuerySql(QStringLiteral("Quimbels.mdb"),
                       QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'"))[0][0],
              3);
}

// Tables[2] is TPeriod, the third table in the report's order. All 100000 rows must be both read
// and written.
TEST(AccessImport, AHundredThousandPeriodsArriveWhole) {
    const QList<TJetTableContent> content = QuimbelsJetContent({2000, 1000, 100000, 11});
    const TAccessImportResult result = Import(content);
    ASSERT_EQ(result.Tables.size(), 3);
    EXPECT_EQ(result.Tables[2].Read, 100000);
    EXPECT_EQ(result.Tables[2].Written, 100000);
    ExpectCarriedWhole(content);
}

// Only TClient is a known table here. The failure names all three tables in file order and leaves
// only the Access file in the folder.
TEST(AccessImport, AFileOfAnotherProgramIsRefusedNamingItsTablesAndNothingIsWritten) {
    const QString failure = ImportFailure(
        {{QStringLiteral("Factures"), {{QStringLiteral("NUMERO"), JetType::LongInteger, 4}}, {{qint64(1)}}},
         {QStringLiteral("TClient"), JetClientColumns(), {}},
         {QStringLiteral("Articles"), {{QStringLiteral("NOM"), JetType::Text, 50}}, {}}});
    EXPECT_TRUE(failure.contains(QStringLiteral("Tables trouvées : Factures, TClient, Articles.")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("Aucun fichier n'a été écrit.")));
    EXPECT_EQ(FolderFiles(), QStringList{QStringLiteral("Ancien.mdb")});
}

// Tables 0, 1 and 2 are TClient, TRoom and TPeriod. The periods are built to hit each warning
// once: 1 and 2 share 10 March in rooms differing only by case, 4 ends before it starts, the fifth
// has no id and a 09:00 time, and 6 has no start.
TEST(AccessImport, WhatTheProgramWillMeetIsListedAndEveryRowIsStillCarried) {
    QList<TJetTableContent> tables = QuimbelsTables({
        PeriodRow(qint64(1), QStringLiteral("Chambre 1"), Day(2010, 3, 1), Day(2010, 3, 10)),
        // Rooms are compared as the program compares them: "chambre 1" is "Chambre 1".
        PeriodRow(qint64(2), QStringLiteral("chambre 1"), Day(2010, 3, 10), Day(2010, 3, 12)),
        PeriodRow(qint64(3), QStringLiteral("Chambre 1"), Day(2010, 3, 13), Day(2010, 3, 14)),
        PeriodRow(qint64(4), QStringLiteral("Chambre 2"), Day(2010, 3, 5), Day(2010, 3, 1)),
        PeriodRow(TJetValue(), QStringLiteral("Chambre 3"), Day(2011, 1, 1, 9 * 3600), Day(2011, 1, 2)),
        PeriodRow(qint64(6), QStringLiteral("Chambre 3"), TJetValue(), Day(2011, 5, 2)),
    });
    // An extra client column the program does not know is reported as not carried, with its type.
    tables[0].Columns << TJetColumn{QStringLiteral("EMAIL"), JetType::Text, 80};
    for (TJetRow& row : tables[0].Rows)
        row << TJetValue(QStringLiteral("dupont@example.org"));
    // The first client column receives 60 characters for a width of 50. The report counts rows
    // from 1, hence "NOM ligne 1".
    tables[0].Rows[0][0] = QString(60, QChar(u'Ω'));
    // Dropping TRoom's last column leaves DESIGNATION absent from the Access file, so the new
    // column must stay empty.
    tables[1].Columns.removeLast();
    for (TJetRow& row : tables[1].Rows)
        row.removeLast();
    // An unknown table is reported and skipped, even when it has no rows.
    tables << TJetTableContent{QStringLiteral("TNotes"), {{QStringLiteral("TEXTE"), JetType::Memo, 0}}, {}};

    const QString report = Report(Import(tables));
    const QStringList expected = {
        QStringLiteral("Tables non reprises : TNotes."),
        QStringLiteral("Colonnes non reprises : TClient.EMAIL (Texte)."),
        QStringLiteral(
            "TClient : textes plus longs que leur colonne, repris en entier (le programme les coupera s'ils "
            "sont modifiés) : TClient.NOM ligne 1 (60 caractères pour 50)."),
        QStringLiteral("Colonne TRoom.DESIGNATION absente du fichier Access : laissée vide."),
        QStringLiteral(
            "1 chevauchement : deux périodes d'une même chambre partagent au moins un jour, ce que le "
            "programme refuse ensuite : « chambre 1 » : IDPERIODE 1 (du 01/03/2010 au 10/03/2010) et "
            "IDPERIODE 2 (du 10/03/2010 au 12/03/2010)."),
        QStringLiteral("1 période sans IDPERIODE (lignes de TPeriod : 5)."),
        QStringLiteral(
            "1 période sans date de début ou de fin, que le programme ne pourra pas ouvrir : IDPERIODE 6."),
        QStringLiteral("1 date avec une heure, gardée telle quelle : ligne 5 de TPeriod (DATEDEBUT "
                       "01/01/2011 09:00:00)."),
        QStringLiteral("1 période finit avant de commencer : IDPERIODE 4."),
    };
    // Each warning must appear as its own "  - " item ending the line.
    for (const QString& line : expected)
        EXPECT_TRUE(report.contains(QStringLiteral("  - ") + line + QLatin1Char('\n')))
            << line.toStdString() << "\n"
            << report.toStdString();
    // Counting the items as well means no warning beyond the expected nine was written.
    EXPECT_EQ(report.count(QStringLiteral("  - ")), expected.size());
    // EMAIL and TNotes are not carried, so they are removed before the remaining data is compared
    // value by value.
    tables[0].Columns.removeLast();
    for (TJetRow& row : tables[0].Rows)
        row.removeLast();
    tables.removeLast();
    ExpectCarriedWhole(tables);
    // The missing DESIGNATION column arrives as null.
    EXPECT_EQ(QuerySql(QStringLiteral("Quimbels.mdb"), QStringLiteral("SELECT DESIGNATION FROM TRoom"))[0][0],
              QVariant());
}

// Each case spoils a two-period file in one way. The import must stop with a message naming the
// fault and write no file.
TEST(AccessImport, WhatCannotBeCarriedStopsTheImportNamingItAndNothingIsWritten) {
    struct TCase {
        const char* Name;
        std::function<void(QList<TJetTableContent>&)> Spoil;
        QString Expected;
    };
    const QList<TCase> cases = {
        {"duplicate identifiers",
         [](QList<TJetTableContent>& tables) {
             // The appended third row repeats id 1, so the message names rows 1 and 3.
             tables[2].Rows << PeriodRow(qint64(1), QStringLiteral("Chambre 2"), Day(2012, 1, 1),
                                         Day(2012, 1, 2));
         },
         QStringLiteral("La table TPeriod contient des IDPERIODE en double : 1 (lignes 1, 3).")},
        {"a date that is no date",
         [](QList<TJetTableContent>& tables) { tables[2].Rows[1][4] = TJetDateTime{std::nan("")}; },
         QStringLiteral("Table TPeriod, ligne 2, colonne DATEFIN : la valeur n'est pas une date")},
        {"a column of the wrong type",
         [](QList<TJetTableContent>& tables) {
             // Column 5 of TPeriod is ACCOMPTE. Giving it double values makes its type one the
             // program cannot take.
             tables[2].Columns[5].Type = JetType::Double;
             for (TJetRow& row : tables[2].Rows)
                 row[5] = 12.5;
         },
         QStringLiteral(
             "La colonne TPeriod.ACCOMPTE est de type Réel double dans le fichier Access ; ce programme ne "
             "peut y reprendre que : Monétaire, Octet, Entier, Entier long.")},
    };
    for (const TCase& c : cases) {
        QList<TJetTableContent> tables = QuimbelsTables({
            PeriodRow(qint64(1), QStringLiteral("Chambre 1"), Day(2010, 3, 1), Day(2010, 3, 10)),
            PeriodRow(qint64(2), QStringLiteral("Chambre 1"), Day(2010, 4, 1), Day(2010, 4, 10)),
        });
        c.Spoil(tables);
        // Removing the previous case's file makes Import write this case's spoiled tables.
        QFile::remove(QStringLiteral("Ancien.mdb"));
        const QString failure = ImportFailure(tables);
        EXPECT_TRUE(failure.contains(c.Expected)) << c.Name << ": " << failure.toStdString();
        EXPECT_TRUE(failure.endsWith(QStringLiteral("Aucun fichier n'a été écrit."))) << c.Name;
        EXPECT_EQ(FolderFiles(), QStringList{QStringLiteral("Ancien.mdb")}) << c.Name;
    }
}

// The first import writes Quimbels.mdb, and a room is then added to it. The second import must
// refuse to replace the existing file, so TRoom still holds 2 imported rooms plus the added one, 3
// in all.
TEST(AccessImport, ImportingTwiceReplacesNothing) {
    const QList<TJetTableContent> content = QuimbelsJetContent({3, 2, 10, 1});
    Import(content);
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral("INSERT INTO TRoom (CHAMBRE) VALUES ('Ajoutée depuis')"));
    const QString failure = ImportFailure(content);
    EXPECT_TRUE(failure.contains(QStringLiteral("existe déjà : il n'a pas été remplacé")))
        << failure.toStdString();
    EXPECT_EQ(QuerySql(QStringLiteral("Quimbels.mdb"), QStringLiteral("SELECT count(*) FROM TRoom"))[0][0],
              3);
    EXPECT_EQ(FolderFiles(), QStringList({QStringLiteral("Ancien.mdb"), QStringLiteral("Quimbels.mdb")}));
}
