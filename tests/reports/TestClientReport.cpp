// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportsFixture.h"

#include "platform/report/QuickRep.h"

using namespace ReportInspect;

namespace {

// Checks the page model that the client list report prepares from TClient: each test fills the
// table, starts the reports, calls Prepare and reads the page's texts and lines by element name.
// Expected positions are built from DetailTop plus whole multiples of BlockHeight, so a block that
// moves or grows shows up as a wrong coordinate. One test prepares twice in a row, because the
// second preparation underlines differently from the first.
constexpr double DetailTop = 15.0; // margin and page header
constexpr double BlockHeight = 36.0;

class ClientReport : public ReportsTest {
protected:
    TQRDocument Prepare() { return ReportClient->QuickRepClient->Prepare(); }
};

class ClientReportRows : public ClientReport {
protected:
    // The third client is the first with a note.
    QString FixtureSql() const override {
        // Five clients in table order; Martin's empty note and the NULL notes of the others do not
        // start the note-dependent output, so it begins with Le Goff's block.
        return QStringLiteral("INSERT INTO TClient VALUES ('Dupont', 'Jean', '02 98 00 00 01', '3 rue des "
                              "Lilas', '29000', 'Quimper', "
                              "NULL);"
                              "INSERT INTO TClient VALUES ('Martin', 'Anne', NULL, NULL, NULL, NULL, '');"
                              "INSERT INTO TClient VALUES ('Le Goff', 'Yann', '02 98 00 00 03', '1 place "
                              "Saint-Corentin', '29000', "
                              "'Quimper', 'Client fidèle');"
                              "INSERT INTO TClient VALUES ('Bernard', NULL, NULL, NULL, NULL, NULL, NULL);"
                              "INSERT INTO TClient VALUES ('Petit', NULL, NULL, NULL, NULL, NULL, NULL);");
    }
};

} // namespace

TEST_F(ClientReportRows, PrintsEveryElementInPlace) {
    StartReports();

    const TQRDocument document = Prepare();

    ASSERT_EQ(document.PageCount(), 1);
    const TQRPage& page = document.Page(0);
    // Top of the third block: 15 + 2 × 36 = 87, so Le Goff's name is expected at 89.1 and his note
    // label at 108.2.
    const double top = DetailTop + 2 * BlockHeight;
    const QList<TQRItem> names = Texts(page, QStringLiteral("QRDBTextClientNom"));
    ASSERT_EQ(TextsOf(names),
              QStringList({QStringLiteral("Dupont"), QStringLiteral("Martin"), QStringLiteral("Le Goff"),
                           QStringLiteral("Bernard"), QStringLiteral("Petit")}));
    // Only Le Goff's block is checked field by field, as it is the one block where every field,
    // the note included, has a value.
    ExpectTexts(page,
                {
                    {"QRLabelClientTitle", QStringLiteral(" Liste des Clients"), 10.0, 10.0, 10},
                    {"QRDBTextClientNom", QStringLiteral("Le Goff"), 10.0, top + 2.1, 10, true},
                    {"QRDBTextClientPrenom", QStringLiteral("Yann"), 39.6, top + 2.1, 10},
                    {"QRDBTextClientAdresse", QStringLiteral("1 place Saint-Corentin"), 70.1, top + 2.1, 10},
                    {"QRDBTextClientCP", QStringLiteral("29000"), 70.1, top + 8.5, 10},
                    {"QRDBTextClientVille", QStringLiteral("Quimper"), 80.6, top + 8.5, 10},
                    {"QRDBTextClientTelephone", QStringLiteral("02 98 00 00 03"), 70.1, top + 14.8, 10},
                    {"QRLabelNote", QStringLiteral("Note:"), 69.3, top + 21.2, 8, false, true},
                    {"QRDBTextClientNote", QStringLiteral("Client fidèle"), 79.8, top + 21.2, 8},
                });
    // The expected order of the lines is the top, bottom, left and right edge of a box from 10, 10
    // to 200.8, 14.5.
    QList<QLineF> titleBox;
    for (const TQRItem& line : Lines(page, QStringLiteral("QRLabelClientTitle")))
        titleBox << line.Line;
    EXPECT_EQ(titleBox, QList<QLineF>({QLineF(10, 10, 200.8, 10), QLineF(10, 14.5, 200.8, 14.5),
                                       QLineF(10, 10, 10, 14.5), QLineF(200.8, 10, 200.8, 14.5)}));
}

TEST_F(ClientReportRows, UnderlinesFromTheFirstClientWithANoteAndEveryBlockOnTheNextShowing) {
    StartReports();

    const TQRDocument first = Prepare();
    const TQRDocument second = Prepare();

    const QList<double> firstLines = BandLineHeights(first.Page(0), QStringLiteral("QRBandClientList"));
    // 123, 159 and 195 are the bottoms of blocks three, four and five, so the first preparation
    // leaves Dupont's and Martin's blocks without an underline.
    EXPECT_EQ(firstLines, QList<double>({DetailTop + 3 * BlockHeight, DetailTop + 4 * BlockHeight,
                                         DetailTop + 5 * BlockHeight}));
    const QList<double> secondLines = BandLineHeights(second.Page(0), QStringLiteral("QRBandClientList"));
    EXPECT_EQ(secondLines.size(), 5);
    // On the second preparation the first underline lies at 15 + 36 = 51, under Dupont's block.
    EXPECT_EQ(secondLines.value(0), DetailTop + BlockHeight);
    const TQRItem line = Lines(first.Page(0), QStringLiteral("QRBandClientList")).value(0);
    EXPECT_EQ(line.Line, QLineF(10.0, DetailTop + 3 * BlockHeight, 200.0, DetailTop + 3 * BlockHeight));
    EXPECT_EQ(line.Color, QColor(Qt::black));
    EXPECT_EQ(line.PenWidth, 1.0);
    EXPECT_EQ(line.PenStyle, Qt::SolidLine);
}

TEST_F(ClientReportRows, NoteLongerThanItsBoxMakesTheBlockTaller) {
    // The note is set on Dupont, the first block, so the position of the block below it shows how
    // much the first one grew.
    const QString note =
        QStringLiteral("Arrive toujours tard le soir, préfère la chambre du fond. ").repeated(8);
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral("UPDATE TClient SET NOTE = '%1' WHERE NOM = 'Dupont'").arg(note));
    StartReports();

    const TQRPage page = Prepare().Page(0);

    // The last note line is Le Goff's one-line note, so every line before it is Dupont's wrapped
    // note.
    const QList<TQRItem> lines = Texts(page, QStringLiteral("QRDBTextClientNote"));
    ASSERT_GT(lines.size(), 4);
    const double lineHeight = lines[0].Rect.height();
    const QList<TQRItem> dupontLines = lines.mid(0, lines.size() - 1);
    for (const TQRItem& line : dupontLines) {
        EXPECT_GE(line.Rect.left(), 79.8 - 1e-6);
        EXPECT_LE(line.Rect.right(), 79.8 + 120.9);
    }
    // Joining the lines with single spaces gives back the note without its final space, so
    // wrapping breaks only at spaces and drops no text.
    EXPECT_EQ(TextsOf(dupontLines).join(QLatin1Char(' ')), note.trimmed());
    // The block grows by its wrapped lines less 13.0: with six lines of 4.5, for example, it
    // becomes 36 + 27 − 13 = 50, and Martin's name starts at 15 + 50 + 2.1 = 67.1.
    const double grownBlock = BlockHeight + dupontLines.size() * lineHeight - 13.0;
    EXPECT_NEAR(Texts(page, QStringLiteral("QRDBTextClientNom")).value(1).Rect.top(),
                DetailTop + grownBlock + 2.1, 1e-6);
}

TEST_F(ClientReportRows, NoteTallerThanAPageContinuesOnTheNextPagesWhole) {
    QStringList sentences;
    // The joined length is tested before each new sentence and the loop stops once it reaches
    // 8000; the number in each sentence keeps them distinct, so a lost or repeated line changes
    // the joined text.
    for (int i = 0; sentences.join(QLatin1Char(' ')).size() < 8000; ++i)
        sentences << QStringLiteral(
                         "Séjour %1 : arrivée tardive, chambre du fond, petit déjeuner à huit heures.")
                         .arg(i);
    const QString note = sentences.join(QLatin1Char(' '));
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral("UPDATE TClient SET NOTE = '%1' WHERE NOM = 'Martin'").arg(note));
    StartReports();

    const TQRDocument document = Prepare();

    ASSERT_GE(document.PageCount(), 2);
    QStringList printed;
    QStringList names;
    for (int page = 0; page < document.PageCount(); ++page) {
        const TQRPage items = document.Page(page);
        EXPECT_EQ(TextsOf(Texts(items, QStringLiteral("QRLabelClientTitle"))),
                  QStringList({QStringLiteral(" Liste des Clients")}));
        for (const TQRItem& item : items.Items)
            if (item.Kind == TQRItemKind::Text) {
                EXPECT_LE(item.Rect.bottom(), 287.0 + 1e-6) << page;
            }
        const QList<TQRItem> noteLines = Texts(items, QStringLiteral("QRDBTextClientNote"));
        for (const TQRItem& line : noteLines)
            if (line.Text != QStringLiteral("Client fidèle"))
                printed << line.Text;
        names << TextsOf(Texts(items, QStringLiteral("QRDBTextClientNom")));
    }
    // The pieces from all pages, joined with spaces, must give the note exactly, with nothing lost
    // or printed twice at a page break.
    EXPECT_EQ(printed.join(QLatin1Char(' ')), note);
    // Each name appears once, so the block carried over pages does not reprint its name and the
    // clients after it still follow.
    EXPECT_EQ(names,
              QStringList({QStringLiteral("Dupont"), QStringLiteral("Martin"), QStringLiteral("Le Goff"),
                           QStringLiteral("Bernard"), QStringLiteral("Petit")}));
}

TEST_F(ClientReport, EmptyTablePrintsTheTitleAndOneBlockOfLabels) {
    StartReports();

    const TQRDocument document = Prepare();

    ASSERT_EQ(document.PageCount(), 1);
    // With no rows the page holds only the title and the note label, no other text.
    EXPECT_EQ(AllTexts(document.Page(0)),
              QStringList({QStringLiteral(" Liste des Clients"), QStringLiteral("Note:")}));
    EXPECT_NEAR(Texts(document.Page(0), QStringLiteral("QRLabelNote")).value(0).Rect.top(), DetailTop + 21.2,
                1e-6);
    EXPECT_TRUE(Lines(document.Page(0), QStringLiteral("QRBandClientList")).isEmpty());
}
