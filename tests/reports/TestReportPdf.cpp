// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportsFixture.h"
#include "report/PdfReader.h"

#include "platform/report/QRPreview.h"

#include <QAction>
#include <QDir>
#include <QToolButton>

using namespace PdfReader;

namespace {

// What a list shows of a small business with French names, accents, notes and amounts.
class ReportPdf : public ReportsTest {
protected:
    // Fills clients, rooms and periods with accented French text, doubled SQL quotes, notes and
    // amounts, then saves each report through its preview to a PDF and reads the file back for
    // page size, page count, fonts, text and word positions. SaveThroughPreview installs the
    // save-dialog answer and the preview handler before clicking, so both are in place when the
    // button fires. The derived fixture adds a Cyrillic client through ExtraClient, whose text is
    // spliced into the client INSERT as further VALUES rows.
    QString FixtureSql() const override {
        return QStringLiteral(
                   "INSERT INTO TClient (NOM, PRENOM, ADRESSE, CP, VILLE, TELEPHONE, NOTE) VALUES "
                   "('Lefèvre', 'Hélène', '3 rue de l''Église', '29000', 'Quimper', '02 98 55 01 02', "
                   "'Arrivée tardive, prévoir les clés'), "
                   "('Œuvray', 'Zoé', '12 quai de l''Odet', '29000', 'Quimper', NULL, NULL)%1;"
                   "INSERT INTO TRoom VALUES ('12', 'Chambre double, étage 1'), ('Île', 'Suite « Océane »');"
                   "INSERT INTO TPeriod VALUES (0, 'Lefèvre', '12', '2006-07-01', '2006-07-08', 805000, "
                   "3000000, 'Lit bébé demandé');"
                   "INSERT INTO TPeriod VALUES (1, 'Œuvray', 'Île', '2006-08-01', '2006-08-03', NULL, "
                   "12345000, NULL);")
            .arg(ExtraClient());
    }

    // Empty by default, so %1 vanishes and the client INSERT keeps its two rows; an override must
    // begin with a comma.
    virtual QString ExtraClient() const { return {}; }

    void SetUp() override {
        ReportsTest::SetUp();
        StartReports();
        Form->EvOnActivateForm();
    }

    // Presses the button, has its preview saved as a PDF file and keeps the first page it showed.
    QString SaveThroughPreview(QToolButton* button, const QString& name) {
        // The file lands in the current directory, and the save dialog is answered with that same
        // path.
        const QString path = QDir::current().filePath(name);
        Answers.OnSaveFile = [path](const TShownSaveDialog&) { return path; };
        Answers.OnPreview = [this](QWidget* widget) {
            auto* preview = qobject_cast<TQRPreview*>(widget);
            ASSERT_NE(preview, nullptr);
            // The page and count are copied before the save is triggered, so tests can compare the
            // PDF with what the preview held.
            FirstPage = preview->Document().Page(0);
            PageCount = preview->Document().PageCount();
            preview->ActionSavePdf->trigger();
        };
        button->click();
        return path;
    }

    TQRPage FirstPage;
    int PageCount = 0;
};

class ReportPdfWithACyrillicName : public ReportPdf {
protected:
    QString ExtraClient() const override {
        return QStringLiteral(", ('Петрова', 'Анна', NULL, NULL, NULL, NULL, NULL)");
    }
};

// An empty font list counts as not embedding, so a PDF with no fonts cannot pass as embedded.
bool EmbedsItsFonts(const QString& path) {
    const QList<TPdfFont> fonts = Fonts(path);
    return !fonts.isEmpty() &&
           std::all_of(fonts.begin(), fonts.end(), [](const TPdfFont& font) { return font.Embedded; });
}

} // namespace

TEST_F(ReportPdf, EachReportComesBackFromItsPdfWithItsFrenchTextOnA4Pages) {
    struct Case {
        QToolButton* Button;
        const char* File;
        QStringList Texts;
    };
    const Case cases[] = {
        {Form->SpeedButtonClientPrint,
         "clients.pdf",
         {QStringLiteral("Liste des Clients"), QStringLiteral("Lefèvre"), QStringLiteral("Hélène"),
          QStringLiteral("3 rue de l'Église"), QStringLiteral("Œuvray"), QStringLiteral("Zoé"),
          QStringLiteral("Arrivée tardive, prévoir les clés"), QStringLiteral("Note:")}},
        {Form->SpeedButtonRoomPrint,
         "chambres.pdf",
         {QStringLiteral("Liste des Chambres"), QStringLiteral("Chambre n°"), QStringLiteral("Île"),
          QStringLiteral("Désignation :"), QStringLiteral("Chambre double, étage 1"),
          QStringLiteral("Suite « Océane »")}},
        {Form->SpeedButtonPeriodPrint,
         "periodes.pdf",
         {QStringLiteral("Liste des Périodes"), QStringLiteral("Lefèvre"), QStringLiteral("Œuvray"),
          QStringLiteral("Chambre n°"), QStringLiteral("Île"), QStringLiteral("01/07/2006"),
          QStringLiteral("08/07/2006"), QStringLiteral("Accompte :"), QStringLiteral("80,50 €"),
          QStringLiteral("300,00 €"), QStringLiteral("0,00 €"), QStringLiteral("1234,50 €"),
          QStringLiteral("Note :"), QStringLiteral("Lit bébé demandé")}},
        {Form->SpeedButtonBilanPrint,
         "bilan.pdf",
         {QStringLiteral("Lefèvre"), QStringLiteral("Chambre n°"), QStringLiteral("Accompte (€):"),
          QStringLiteral("Tarif (€):"), QStringLiteral("80,50"), QStringLiteral("300,00")}},
    };
    for (const Case& c : cases) {
        const QString path = SaveThroughPreview(c.Button, QString::fromLatin1(c.File));

        const TPdfInfo info = Info(path);
        // The PDF must have the preview's page count and a page of 595.28 × 841.89 points, the A4
        // size.
        EXPECT_EQ(info.Pages, PageCount) << c.File;
        EXPECT_NEAR(info.PageSize.width(), 595.28, 0.01) << c.File;
        EXPECT_NEAR(info.PageSize.height(), 841.89, 0.01) << c.File;
        // With only Latin and French accented text the fonts must not all be embedded.
        EXPECT_FALSE(EmbedsItsFonts(path)) << c.File;
        // Each expected string need only appear somewhere in the extracted layout text, in any
        // order.
        const QString text = LayoutText(path);
        for (const QString& expected : c.Texts)
            EXPECT_TRUE(text.contains(expected)) << c.File << ": " << expected.toStdString();
    }
}

TEST_F(ReportPdf, KnownTextsOfThePeriodListStandWhereThePageModelPutsThem) {
    const QString path = SaveThroughPreview(Form->SpeedButtonPeriodPrint, QStringLiteral("periodes.pdf"));
    // Words of the PDF's page 1 are matched against the first item of each element on the
    // preview's first page.
    const QList<TPdfWord> words = Words(path, 1);

    struct Case {
        const char* Element;
        // Right-aligned texts are placed by where they end.
        bool ByRight;
    };
    // The reader runs together texts printed edge to edge, such as "Du :" and its date.
    const Case cases[] = {
        {"QRDBTextPeriodNom", false},  {"QRLabelChambre", false},
        {"QRDBTextPeriodFin", false},  {"QRDBTextPeriodAccompte", true},
        {"QRDBTextPeriodTarif", true}, {"QRLabelNote", false},
        {"QRDBText1", false},
    };
    for (const Case& c : cases) {
        const QList<TQRItem> items = ReportInspect::Texts(FirstPage, QString::fromLatin1(c.Element));
        ASSERT_FALSE(items.isEmpty()) << c.Element;
        const TQRItem& item = items.first();
        const double x = c.ByRight ? item.Rect.right() : item.Rect.left();
        // The word's box bottom is compared with the item's baseline, its top plus its ascent,
        // within 1.0.
        const double baseline = item.Rect.top() + item.Ascent;
        // Right-aligned items are looked up by their last word, others by their first: for 80,50 €
        // the word sought is €, for Chambre n° it is Chambre.
        const QString expected = item.Text.section(QLatin1Char(' '), c.ByRight ? -1 : 0, c.ByRight ? -1 : 0);
        const auto found = std::find_if(words.begin(), words.end(), [&](const TPdfWord& word) {
            return word.Text == expected &&
                   std::fabs((c.ByRight ? word.Box.right() : word.Box.left()) - x) < 1.0 &&
                   std::fabs(word.Box.bottom() - baseline) < 1.0;
        });
        EXPECT_NE(found, words.end())
            << c.Element << " " << expected.toStdString() << " at " << x << ", " << baseline;
    }
}

TEST_F(ReportPdfWithACyrillicName, ListWithANameOutsideTheStandardFontsKeepsEveryText) {
    const QString path = SaveThroughPreview(Form->SpeedButtonClientPrint, QStringLiteral("clients.pdf"));

    // A Cyrillic name makes the PDF embed all its fonts, and the Latin texts still come back
    // beside it.
    EXPECT_TRUE(EmbedsItsFonts(path));
    EXPECT_EQ(Info(path).Pages, PageCount);
    const QString text = LayoutText(path);
    for (const QString& expected :
         {QStringLiteral("Петрова"), QStringLiteral("Анна"), QStringLiteral("Lefèvre"),
          QStringLiteral("Arrivée tardive, prévoir les clés")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
}
