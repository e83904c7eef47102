// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryDataSet.h"
#include "ReportInspect.h"

#include "platform/report/QRBand.h"
#include "platform/report/QRDBText.h"
#include "platform/report/QRLabel.h"
#include "platform/report/QRLayout.h"
#include "platform/report/QuickRep.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace ReportInspect;

namespace {

// Margin on each side of the page, in mm: the printable width is 210 − 2 × 10 = 190.
constexpr double Margin = 10.0;
constexpr double HeaderHeight = 5.0;
constexpr double DetailHeight = 20.0;
// Tolerance for comparing positions computed in floating point.
constexpr double Near = 1e-6;

QVariant Euros(double amount) {
    // Currency is stored as a count of ten-thousandths: 1.5 becomes 15000.
    return qRound64(amount * 10000);
}

// A report over rows of a name, an amount and a note: a 5 mm page header and a 20 mm detail band.
class ReportLayout : public testing::Test {
protected:
    void Open(const QList<QVariantList>& rows) {
        // Field order fixes the column positions, NOM, MONTANT, NOTE, so every row list in these
        // tests gives its values in that order.
        Data = std::make_unique<TMemoryDataSet>(
            QList<std::pair<QString, TFieldType>>{{QStringLiteral("NOM"), TFieldType::String},
                                                  {QStringLiteral("MONTANT"), TFieldType::Currency},
                                                  {QStringLiteral("NOTE"), TFieldType::String}},
            rows);
        Data->Open();
        // Data is declared before Report, so it is destroyed after it, and the report never
        // outlives the rows it points to.
        Report.DataSet = Data.get();
    }

    static QList<QVariantList> NamedRows(int count) {
        QList<QVariantList> rows;
        for (int i = 0; i < count; ++i)
            rows << QVariantList{QStringLiteral("Client %1").arg(i), Euros(i), QVariant()};
        return rows;
    }

    TQRDBText* Field(const QString& name, const QString& dataField, double left, double top, double width,
                     double height) {
        // The element is owned by the detail band; its bounds are in mm from the band's top-left
        // corner.
        auto* field = new TQRDBText(Detail, name, dataField);
        field->SetBounds(left, top, width, height);
        return field;
    }

    // The top of the detail band printed in the given place of its page, with bands of the
    // design height above it.
    static double DetailTop(int place) { return Margin + HeaderHeight + place * DetailHeight; }

    std::unique_ptr<TMemoryDataSet> Data;
    TQuickRep Report{nullptr, QStringLiteral("Report")};
    // The bands are created after Report because Report is declared earlier, and both are owned by
    // it.
    TQRBand* Header = new TQRBand(&Report, QStringLiteral("Header"), TQRBandType::PageHeader, HeaderHeight);
    TQRBand* Detail = new TQRBand(&Report, QStringLiteral("Detail"), TQRBandType::Detail, DetailHeight);
};

} // namespace

TEST_F(ReportLayout, ElementsStandAtTheirPlacesOnEveryPage) {
    auto* title = new TQRLabel(Header, QStringLiteral("Title"), QStringLiteral("Titre"));
    title->SetBounds(0.0, 0.0, 100.0, 4.5);
    TQRDBText* name = Field(QStringLiteral("Name"), QStringLiteral("NOM"), 0.0, 2.0, 0.0, 4.5);
    name->AutoSize = true;
    TQRDBText* amount = Field(QStringLiteral("Amount"), QStringLiteral("MONTANT"), 0.0, 2.0, 100.0, 4.5);
    amount->AutoSize = true;
    amount->Alignment = Qt::AlignRight;
    amount->Mask = QStringLiteral("0.00 €");
    auto* end = new TQRLabel(Detail, QStringLiteral("End"), QStringLiteral("Fin"));
    end->SetBounds(120.0, 2.0, 30.0, 4.5);
    end->Alignment = Qt::AlignRight;
    auto* middle = new TQRLabel(Detail, QStringLiteral("Middle"), QStringLiteral("Milieu"));
    middle->SetBounds(150.0, 2.0, 20.0, 4.5);
    middle->AutoSize = true;
    middle->Alignment = Qt::AlignHCenter;
    Open(NamedRows(30));

    // The layout is built here from the elements set up above and the 30 rows opened.
    const TQRDocument document = Report.Prepare();

    // 277 mm between the margins, less the header: 13 bands of 20 mm a page.
    ASSERT_EQ(document.PageCount(), 3);
    // A4 in millimetres.
    EXPECT_EQ(document.PaperSize(), QSizeF(210.0, 297.0));
    // 30 rows at 13 a page: 13, 13 and 4.
    const int perPage[] = {13, 13, 4};
    int row = 0;
    for (int page = 0; page < 3; ++page) {
        const TQRPage& items = document.Page(page);
        const QList<TQRItem> titles = Texts(items, QStringLiteral("Title"));
        ASSERT_EQ(titles.size(), 1);
        EXPECT_EQ(titles[0].Text, QStringLiteral("Titre"));
        // The header sits at the top-left corner inside the margins.
        EXPECT_EQ(titles[0].Rect.topLeft(), QPointF(Margin, Margin));
        const QList<TQRItem> names = Texts(items, QStringLiteral("Name"));
        const QList<TQRItem> amounts = Texts(items, QStringLiteral("Amount"));
        const QList<TQRItem> ends = Texts(items, QStringLiteral("End"));
        const QList<TQRItem> middles = Texts(items, QStringLiteral("Middle"));
        ASSERT_EQ(names.size(), perPage[page]);
        ASSERT_EQ(amounts.size(), perPage[page]);
        for (int place = 0; place < perPage[page]; ++place, ++row) {
            // Every detail element sits 2 mm below its band's top.
            const double top = DetailTop(place) + 2.0;
            EXPECT_EQ(names[place].Text, QStringLiteral("Client %1").arg(row));
            EXPECT_NEAR(names[place].Rect.left(), Margin, Near);
            EXPECT_NEAR(names[place].Rect.top(), top, Near);
            // The mask prints a comma decimal: row 3 gives "3,00 €".
            EXPECT_EQ(amounts[place].Text, QStringLiteral("%1,00 €").arg(row));
            // Right-aligned with AutoSize, the amount keeps its right edge at its design edge, 0 +
            // 100, plus the margin.
            EXPECT_NEAR(amounts[place].Rect.right(), Margin + 100.0, Near);
            EXPECT_NEAR(amounts[place].Rect.top(), top, Near);
            EXPECT_NEAR(ends[place].Rect.right(), Margin + 150.0, Near);
            // The centred label stays centred on its design box: 150 + 20 / 2 = 160.
            EXPECT_NEAR(middles[place].Rect.center().x(), Margin + 160.0, Near);
        }
    }
}

TEST_F(ReportLayout, TextIsMeasuredWithArialMetricsInMillimetres) {
    auto* label = new TQRLabel(Detail, QStringLiteral("Label"), QStringLiteral("Chambre n°"));
    // A zero width with AutoSize means the width comes from measuring the text.
    label->SetBounds(0.0, 0.0, 0.0, 4.5);
    label->AutoSize = true;
    Open(NamedRows(1));

    // value(0) gives a default item when none is found, so a missing label fails the checks below
    // instead of crashing.
    const TQRItem item = Texts(Report.Prepare().Page(0), QStringLiteral("Label")).value(0);

    // Arial's advance widths for these letters add up to 5.347 em, and its lines are 1.149 em
    // apart: at 10 points, 18.86 mm and 4.05 mm.
    EXPECT_NEAR(item.Rect.width(), 18.86, 0.2);
    EXPECT_NEAR(item.Rect.height(), 4.05, 0.05);
    // With no font set, the element prints in 10-point Arial.
    EXPECT_EQ(item.Font.pointSizeF(), 10.0);
    EXPECT_EQ(item.Font.family(), QStringLiteral("Arial"));
}

TEST_F(ReportLayout, StretchingElementWrapsItsTextAndGrowsItsBand) {
    TQRDBText* note = Field(QStringLiteral("Note"), QStringLiteral("NOTE"), 50.0, 2.0, 40.0, 5.0);
    note->WordWrap = true;
    note->AutoStretch = true;
    Field(QStringLiteral("Name"), QStringLiteral("NOM"), 0.0, 2.0, 40.0, 4.5);
    Detail->Frame.DrawBottom = true;
    // Six copies of the sentence with the last space trimmed, so the wrapped lines joined by
    // spaces must rebuild it exactly.
    const QString longNote = QStringLiteral("une note bien plus longue que sa case ").repeated(6).trimmed();
    Open({{QStringLiteral("Premier"), Euros(1), longNote}, {QStringLiteral("Second"), Euros(2), QVariant()}});

    const TQRPage page = Report.Prepare().Page(0);

    const QList<TQRItem> lines = Texts(page, QStringLiteral("Note"));
    ASSERT_GT(lines.size(), 3);
    // Every wrapped line is expected to share the first line's height.
    const double lineHeight = lines[0].Rect.height();
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].Rect.width(), 40.0);
        EXPECT_NEAR(lines[i].Rect.left(), Margin + 50.0, Near);
        // Each line stacks one line height below the one before, starting 2 mm into the band.
        EXPECT_NEAR(lines[i].Rect.top(), DetailTop(0) + 2.0 + i * lineHeight, Near);
    }
    EXPECT_EQ(TextsOf(lines).join(QLatin1Char(' ')), longNote);

    // The band grows by the note's wrapped height less its 5 mm design height: with, say, 6 lines
    // of 4.05 mm, 20 + 24.3 − 5 = 39.3 mm.
    const double grownHeight = DetailHeight + lines.size() * lineHeight - 5.0;
    const QList<TQRItem> names = Texts(page, QStringLiteral("Name"));
    ASSERT_EQ(names.size(), 2);
    // The second row's band starts at the grown band's bottom, not at the design height.
    EXPECT_NEAR(names[1].Rect.top(), DetailTop(0) + grownHeight + 2.0, Near);
    const QList<double> bottoms = BandLineHeights(page, QStringLiteral("Detail"));
    ASSERT_EQ(bottoms.size(), 2);
    EXPECT_NEAR(bottoms[0], DetailTop(0) + grownHeight, Near);
    // The second band keeps its design height because its note is empty.
    EXPECT_NEAR(bottoms[1], DetailTop(0) + grownHeight + DetailHeight, Near);
}

TEST_F(ReportLayout, FixedBoxPrintsOnlyTheLinesThatFit) {
    TQRDBText* note = Field(QStringLiteral("Note"), QStringLiteral("NOTE"), 50.0, 2.0, 40.0, 8.7);
    note->WordWrap = true;
    note->Font = QFont(QStringLiteral("Arial"), 8);
    TQRDBText* name = Field(QStringLiteral("Name"), QStringLiteral("NOM"), 0.0, 2.0, 40.0, 4.5);
    name->AutoSize = true;
    const QString words = QStringLiteral("des mots et encore des mots ").repeated(5);
    // An 80-letter word with no spaces, far wider than the 40 mm box.
    const QString oneWord = QString(80, QLatin1Char('x'));
    Open({{QStringLiteral("Premier"), Euros(1), words}, {QStringLiteral("Second"), Euros(2), oneWord}});

    const TQRPage page = Report.Prepare().Page(0);

    // Three 8-point lines need 9.7 mm: two fit in 8.7 mm.
    const QList<TQRItem> lines = Texts(page, QStringLiteral("Note"));
    // Two lines for each of the two rows.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(words.startsWith(lines[0].Text + QLatin1Char(' ') + lines[1].Text));
    // A word wider than the box breaks within itself.
    EXPECT_EQ(lines[2].Text + lines[3].Text, oneWord.left(lines[2].Text.size() + lines[3].Text.size()));
    for (const TQRItem& line : lines)
        EXPECT_LE(line.Rect.width(), 40.0);
    // The second row's note starts at the design place of the second band, so a fixed box that cut
    // lines did not grow the first band.
    EXPECT_NEAR(lines[2].Rect.top(), DetailTop(1) + 2.0, Near);
    EXPECT_NEAR(Texts(page, QStringLiteral("Name")).value(1).Rect.top(), DetailTop(1) + 2.0, Near);
}

TEST_F(ReportLayout, AutoSizeElementPrintsEachLineOfItsText) {
    TQRDBText* note = Field(QStringLiteral("Note"), QStringLiteral("NOTE"), 0.0, 2.0, 0.0, 4.5);
    note->AutoSize = true;
    note->AutoStretch = true;
    // CR LF splits the text into exactly two lines, with no stray CR left at the end of the first.
    Open({{QStringLiteral("Premier"), Euros(1), QStringLiteral("ligne un\r\nligne deux, plus longue")}});

    const QList<TQRItem> lines = Texts(Report.Prepare().Page(0), QStringLiteral("Note"));

    ASSERT_EQ(TextsOf(lines),
              QStringList({QStringLiteral("ligne un"), QStringLiteral("ligne deux, plus longue")}));
    // With AutoSize, each printed line gets its own measured width.
    EXPECT_LT(lines[0].Rect.width(), lines[1].Rect.width());
}

TEST_F(ReportLayout, AutoSizeElementThatWordWrapsBreaksOnlyAtTheBandsEdge) {
    // At 150 mm in the 190 mm printable width, 40 mm remain before the band's edge.
    TQRDBText* note = Field(QStringLiteral("Note"), QStringLiteral("NOTE"), 150.0, 2.0, 0.0, 4.5);
    note->AutoSize = true;
    note->AutoStretch = true;
    note->WordWrap = true;
    const QString longNote = QStringLiteral("bien trop long pour les quarante millimètres qui restent");
    Open({{QStringLiteral("Premier"), Euros(1), QStringLiteral("court")},
          {QStringLiteral("Second"), Euros(2), longNote}});

    const QList<TQRItem> lines = Texts(Report.Prepare().Page(0), QStringLiteral("Note"));

    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[0].Text, QStringLiteral("court"));
    // The short note stays on one line, and the long one wraps into lines whose join rebuilds it.
    EXPECT_EQ(TextsOf(lines.mid(1)).join(QLatin1Char(' ')), longNote);
    for (const TQRItem& line : lines) {
        EXPECT_NEAR(line.Rect.left(), Margin + 150.0, Near);
        // Margin + 190 is the right edge of the printable width.
        EXPECT_LE(line.Rect.right(), Margin + 190.0);
    }
}

TEST_F(ReportLayout, PrintHookSeesEachTextThatIsNotEmptyAndMayChangeIt) {
    TQRDBText* note = Field(QStringLiteral("Note"), QStringLiteral("NOTE"), 0.0, 2.0, 100.0, 4.5);
    TQRDBText* amount = Field(QStringLiteral("Amount"), QStringLiteral("MONTANT"), 120.0, 2.0, 30.0, 4.5);
    amount->Mask = QStringLiteral("0.00 €");
    QStringList noteTexts;
    QStringList amountTexts;
    QList<TQRPrintable*> senders;
    note->OnPrint = [&](TQRPrintable* sender, QString& value) {
        senders << sender;
        noteTexts << value;
        value = value.toUpper();
    };
    amount->OnPrint = [&](TQRPrintable*, QString& value) { amountTexts << value; };
    // Row b has a null amount and an empty-string note; row c has a null note.
    Open({{QStringLiteral("a"), Euros(1.5), QStringLiteral("première")},
          {QStringLiteral("b"), QVariant(), QString()},
          {QStringLiteral("c"), Euros(2), QVariant()},
          {QStringLiteral("d"), Euros(3), QStringLiteral("dernière")}});

    const TQRPage page = Report.Prepare().Page(0);

    // The hook did not run for the null note or the empty-string note.
    EXPECT_EQ(noteTexts, QStringList({QStringLiteral("première"), QStringLiteral("dernière")}));
    // The sender is the element that prints.
    EXPECT_EQ(senders, QList<TQRPrintable*>({note, note}));
    // The value the hook changed is what gets printed.
    EXPECT_EQ(TextsOf(Texts(page, QStringLiteral("Note"))),
              QStringList({QStringLiteral("PREMIÈRE"), QStringLiteral("DERNIÈRE")}));
    // An empty amount prints as zero, so its hook runs.
    EXPECT_EQ(amountTexts, QStringList({QStringLiteral("1,50 €"), QStringLiteral("0,00 €"),
                                        QStringLiteral("2,00 €"), QStringLiteral("3,00 €")}));
}

TEST_F(ReportLayout, BandFrameSwitchedOnByAHookUnderlinesTheBandBeingPrinted) {
    TQRDBText* note = Field(QStringLiteral("Note"), QStringLiteral("NOTE"), 0.0, 2.0, 100.0, 4.5);
    Detail->Frame.Color = Qt::blue;
    Detail->Frame.Width = 1.5;
    Detail->Frame.Style = Qt::DashLine;
    // The hook switches the frame on when the note prints, and nothing switches it off again.
    note->OnPrint = [this](TQRPrintable*, QString&) { Detail->Frame.DrawBottom = true; };
    Open({{QStringLiteral("a"), Euros(1), QVariant()},
          {QStringLiteral("b"), Euros(2), QVariant()},
          {QStringLiteral("c"), Euros(3), QStringLiteral("note")},
          {QStringLiteral("d"), Euros(4), QVariant()}});

    const TQRPage page = Report.Prepare().Page(0);

    const QList<TQRItem> lines = Lines(page, QStringLiteral("Detail"));
    // Rows a and b print no line; row c's note turns the frame on and it stays on for row d,
    // giving the bottoms of places 2 and 3 at DetailTop(3) = 75 and DetailTop(4) = 95.
    ASSERT_EQ(lines.size(), 2);
    // The bottom line spans the whole printable width, from 10 to 200.
    EXPECT_EQ(lines[0].Line, QLineF(Margin, DetailTop(3), Margin + 190.0, DetailTop(3)));
    EXPECT_EQ(lines[1].Line, QLineF(Margin, DetailTop(4), Margin + 190.0, DetailTop(4)));
    EXPECT_EQ(lines[0].Color, QColor(Qt::blue));
    EXPECT_EQ(lines[0].PenWidth, 1.5);
    EXPECT_EQ(lines[0].PenStyle, Qt::DashLine);
    // The frame follows the band's elements.
    const auto indexOf = [&page](const QString& name, TQRItemKind kind) {
        // Gives the position of the first matching item, or the item count when none matches.
        return std::find_if(page.Items.begin(), page.Items.end(),
                            [&](const TQRItem& item) { return item.Name == name && item.Kind == kind; }) -
               page.Items.begin();
    };
    EXPECT_GT(indexOf(QStringLiteral("Detail"), TQRItemKind::Line),
              indexOf(QStringLiteral("Note"), TQRItemKind::Text));
}

TEST_F(ReportLayout, ElementFrameBoxesTheElement) {
    auto* title = new TQRLabel(Header, QStringLiteral("Title"), QStringLiteral("Titre"));
    title->SetBounds(0.0, 0.0, 100.0, 4.5);
    // The sides not named take their defaults; the checks below expect a black 1.0 pen.
    title->Frame = {.DrawTop = true, .DrawBottom = true, .DrawLeft = true, .DrawRight = true};
    auto* name = Field(QStringLiteral("Name"), QStringLiteral("NOM"), 30.0, 2.0, 0.0, 4.5);
    name->AutoSize = true;
    name->Frame.DrawLeft = true;
    Open(NamedRows(1));

    const TQRPage page = Report.Prepare().Page(0);

    QList<QLineF> box;
    for (const TQRItem& line : Lines(page, QStringLiteral("Title"))) {
        box << line.Line;
        EXPECT_EQ(line.PenWidth, 1.0);
        EXPECT_EQ(line.Color, QColor(Qt::black));
    }
    // The box from (10, 10) to (110, 14.5) comes out in the order top, bottom, left, right.
    EXPECT_EQ(box, QList<QLineF>({QLineF(10, 10, 110, 10), QLineF(10, 14.5, 110, 14.5),
                                  QLineF(10, 10, 10, 14.5), QLineF(110, 10, 110, 14.5)}));
    const QList<TQRItem> nameLines = Lines(page, QStringLiteral("Name"));
    ASSERT_EQ(nameLines.size(), 1);
    // Only the left side is drawn: at 30 + 10 = 40, from 2 mm to 6.5 mm into the first band.
    EXPECT_EQ(nameLines[0].Line, QLineF(40.0, DetailTop(0) + 2.0, 40.0, DetailTop(0) + 6.5));
}

TEST_F(ReportLayout, LayoutLeavesTheCursorOnTheLastRowInOneMove) {
    // An observer that records the row index of each cursor move.
    struct CursorLog : TDataSetObserver {
        void DataEvent(TDataEvent event, int recordIndex) override {
            if (event == TDataEvent::CursorMoved)
                Rows << recordIndex;
        }
        QList<int> Rows;
    } log;
    Field(QStringLiteral("Name"), QStringLiteral("NOM"), 0.0, 2.0, 40.0, 4.5);
    Open(NamedRows(40));
    // Moved to row 2 before the observer is added, so this move is not logged; rows count from 0,
    // so 39 is the last of 40.
    Data->SetRecNo(2);
    Data->AddObserver(&log);

    const TQRDocument document = Report.Prepare();
    Data->RemoveObserver(&log);

    // The grid bound to the rows follows one move, not one per row.
    EXPECT_EQ(log.Rows, QList<int>({39}));
    EXPECT_EQ(Data->RecNo(), 39);
    EXPECT_TRUE(Data->Eof());
    // The first page still starts at row 0, even though the cursor was on row 2.
    EXPECT_EQ(Texts(document.Page(0), QStringLiteral("Name")).value(0).Text, QStringLiteral("Client 0"));
}

TEST_F(ReportLayout, EmptyDataSetGivesOnePage) {
    struct Case {
        const char* what;
        TQREmptyDataSet whenEmpty;
        bool open;
        QStringList texts;
    };
    const QStringList withDetail{QStringLiteral("Titre"), QStringLiteral("Nom :"), QStringLiteral("0,00 €")};
    // Each empty mode is tried both with an open data set that has no rows and with a closed one.
    const Case cases[] = {
        {"header only, no row", TQREmptyDataSet::HeaderOnly, true, {QStringLiteral("Titre")}},
        {"header only, closed", TQREmptyDataSet::HeaderOnly, false, {QStringLiteral("Titre")}},
        {"empty detail, no row", TQREmptyDataSet::EmptyDetail, true, withDetail},
        {"empty detail, closed", TQREmptyDataSet::EmptyDetail, false, withDetail},
    };
    auto* title = new TQRLabel(Header, QStringLiteral("Title"), QStringLiteral("Titre"));
    title->SetBounds(0.0, 0.0, 100.0, 4.5);
    auto* label = new TQRLabel(Detail, QStringLiteral("Label"), QStringLiteral("Nom :"));
    label->SetBounds(0.0, 2.0, 20.0, 4.5);
    TQRDBText* name = Field(QStringLiteral("Name"), QStringLiteral("NOM"), 20.0, 2.0, 40.0, 4.5);
    TQRDBText* amount = Field(QStringLiteral("Amount"), QStringLiteral("MONTANT"), 80.0, 2.0, 40.0, 4.5);
    amount->Mask = QStringLiteral("0.00 €");
    QStringList hooked;
    for (TQRPrintable* element : {static_cast<TQRPrintable*>(label), static_cast<TQRPrintable*>(name),
                                  static_cast<TQRPrintable*>(amount)})
        element->OnPrint = [&hooked](TQRPrintable* sender, QString&) { hooked << sender->objectName(); };
    // Opens with no rows; each case below reopens or closes it before reusing the same report.
    Open({});

    for (const Case& c : cases) {
        if (c.open)
            Data->Open();
        else
            Data->Close();
        Report.WhenEmpty = c.whenEmpty;
        hooked.clear();

        const TQRDocument document = Report.Prepare();

        ASSERT_EQ(document.PageCount(), 1) << c.what;
        EXPECT_EQ(AllTexts(document.Page(0)), c.texts) << c.what;
        // Every printed text except the header's title ran a hook: none for header only, and the
        // label and amount for empty detail, where the amount prints as zero.
        EXPECT_EQ(hooked.size(), c.texts.size() - 1) << c.what;
        // The empty name prints nothing, so its hook never runs.
        EXPECT_FALSE(hooked.contains(QStringLiteral("Name"))) << c.what;
    }
}

TEST_F(ReportLayout, LaysOutPagesAsTheyAreAskedForAndTheSameAsAtOnce) {
    Field(QStringLiteral("Name"), QStringLiteral("NOM"), 0.0, 2.0, 40.0, 4.5);
    Open(NamedRows(100));
    const TQRDocument whole = Report.Prepare();
    // 100 rows at 13 a page: 7 full pages and 9 rows on the eighth.
    ASSERT_EQ(whole.PageCount(), 8);

    TQRLayout layout(Report);
    // A fresh layout has placed nothing yet.
    EXPECT_EQ(layout.Document().PageCount(), 0);
    layout.LayOutPages(2);

    // The second page is final once the first band of the third is placed, and no row later.
    EXPECT_EQ(layout.Document().PageCount(), 2);
    EXPECT_FALSE(layout.Complete());
    // 26 rows fill two pages, and a 27th is placed to open the third.
    EXPECT_EQ(layout.RowsDone(), 2 * 13 + 1);
    EXPECT_EQ(layout.RowCount(), 100);
    // Asking for a page beyond the count gives one with no items.
    EXPECT_TRUE(layout.Document().Page(2).Items.isEmpty());
    layout.LayOutAll();
    EXPECT_TRUE(layout.Complete());
    EXPECT_EQ(layout.RowsDone(), 100);
    ASSERT_EQ(layout.Document().PageCount(), 8);
    for (int page = 0; page < 8; ++page) {
        const QList<TQRItem> items = layout.Document().Page(page).Items;
        const QList<TQRItem> expected = whole.Page(page).Items;
        // Items must match in count and in order, page by page.
        ASSERT_EQ(items.size(), expected.size()) << page;
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].Text, expected[i].Text) << page;
            EXPECT_EQ(items[i].Rect, expected[i].Rect) << page;
        }
    }
}

TEST_F(ReportLayout, DocumentNeedsNeitherTheReportNorItsRowsOnceLaidOut) {
    // Declared outside the scope so that it outlives the data set, the report and its elements.
    TQRDocument document;
    {
        TMemoryDataSet data({{QStringLiteral("NOM"), TFieldType::String}}, NamedRows(30));
        data.Open();
        TQuickRep report(nullptr, QStringLiteral("Passager"));
        report.DataSet = &data;
        auto* band = new TQRBand(&report, QStringLiteral("Band"), TQRBandType::Detail, DetailHeight);
        auto* name = new TQRDBText(band, QStringLiteral("Name"), QStringLiteral("NOM"));
        name->SetBounds(0.0, 2.0, 40.0, 4.5);
        // The element's font is kept in the laid-out items.
        name->Font = QFont(QStringLiteral("Arial"), 12, QFont::Bold);
        document = report.Prepare();
    }

    const QList<TQRItem> names = Texts(document.Page(2), QStringLiteral("Name"));

    // Without a page header, 13 bands a page.
    ASSERT_EQ(names.size(), 30 - 2 * 13);
    EXPECT_EQ(names[0].Text, QStringLiteral("Client 26"));
    EXPECT_EQ(names[0].Font.pointSize(), 12);
    EXPECT_TRUE(names[0].Font.bold());
}

TEST_F(ReportLayout, PagesKeepTheFramesTheirBandsWerePrintedWith) {
    TQRDBText* note = Field(QStringLiteral("Note"), QStringLiteral("NOTE"), 0.0, 2.0, 100.0, 4.5);
    note->OnPrint = [this](TQRPrintable*, QString&) { Detail->Frame.DrawBottom = true; };
    // Row 20 lands on the second page at place 20 − 13 = 7, counted from 0.
    QList<QVariantList> rows = NamedRows(30);
    rows[20][2] = QStringLiteral("note");
    Open(rows);

    const TQRDocument document = Report.Prepare();
    // Frames changed after the layout belong to the next one.
    Detail->Frame.DrawTop = true;
    Detail->Frame.DrawBottom = false;

    EXPECT_TRUE(Lines(document.Page(0), QStringLiteral("Detail")).isEmpty());
    // The note is on the eighth place of the second page: that band and the five below it.
    const QList<double> lines = BandLineHeights(document.Page(1), QStringLiteral("Detail"));
    ASSERT_EQ(lines.size(), 13 - 7);
    // The first line is the bottom of place 7, which is DetailTop(8).
    EXPECT_NEAR(lines[0], DetailTop(8), Near);
    // The frame stays on, so all 4 bands of the third page are underlined.
    EXPECT_EQ(BandLineHeights(document.Page(2), QStringLiteral("Detail")).size(), 4);
}

TEST_F(ReportLayout, BandTallerThanAPageContinuesOnTheNextPages) {
    auto* title = new TQRLabel(Header, QStringLiteral("Title"), QStringLiteral("Titre"));
    title->SetBounds(0.0, 0.0, 100.0, 4.5);
    Field(QStringLiteral("Name"), QStringLiteral("NOM"), 0.0, 2.0, 40.0, 4.5);
    TQRDBText* note = Field(QStringLiteral("Note"), QStringLiteral("NOTE"), 50.0, 2.0, 100.0, 5.0);
    note->WordWrap = true;
    note->AutoStretch = true;
    note->Font = QFont(QStringLiteral("Arial"), 8);
    // The right side is not drawn, so the frame's only vertical lines are left sides.
    Detail->Frame = {.DrawTop = true, .DrawBottom = true, .DrawLeft = true};
    QStringList words;
    // 2500 words of 8-point text make the note run over more than one page.
    for (int i = 0; i < 2500; ++i)
        words << QStringLiteral("mot%1").arg(i);
    Open({{QStringLiteral("Premier"), Euros(1), QVariant()},
          {QStringLiteral("Long"), Euros(2), words.join(QLatin1Char(' '))},
          {QStringLiteral("Dernier"), Euros(3), QVariant()}});

    const TQRDocument document = Report.Prepare();

    // The first page holds the first block; the long one starts a page and fills the next ones.
    ASSERT_GE(document.PageCount(), 3);
    EXPECT_EQ(TextsOf(Texts(document.Page(0), QStringLiteral("Name"))),
              QStringList({QStringLiteral("Premier")}));
    QStringList printed;
    double bottomLine = -1.0;
    for (int page = 1; page < document.PageCount(); ++page) {
        const TQRPage items = document.Page(page);
        EXPECT_EQ(TextsOf(Texts(items, QStringLiteral("Title"))), QStringList({QStringLiteral("Titre")}))
            << page;
        const QList<TQRItem> lines = Texts(items, QStringLiteral("Note"));
        ASSERT_FALSE(lines.isEmpty()) << page;
        // Each slice goes on where the last stopped, right below the page header.
        EXPECT_NEAR(lines[0].Rect.top(), page == 1 ? DetailTop(0) + 2.0 : DetailTop(0), Near) << page;
        for (const TQRItem& item : items.Items) {
            if (item.Kind == TQRItemKind::Text) {
                // Nothing is printed below the bottom margin, 297 − 10 = 287 mm.
                EXPECT_LE(item.Rect.bottom(), 297.0 - Margin + Near) << page;
            } else {
                EXPECT_LE(std::max(item.Line.y1(), item.Line.y2()), 297.0 - Margin + Near) << page;
                // No frame line reaches up into the page header.
                EXPECT_GE(std::min(item.Line.y1(), item.Line.y2()), Margin + HeaderHeight - Near) << page;
            }
        }
        printed << TextsOf(lines);
        // The band's sides run along each slice; its top and bottom edges close its first and last.
        const QList<TQRItem> frame = Lines(items, QStringLiteral("Detail"));
        const QList<double> edges = BandLineHeights(items, QStringLiteral("Detail"));
        // Each page has the long band's left side; the last page also has the next band's left
        // side.
        EXPECT_EQ(frame.size() - edges.size(), page == document.PageCount() - 1 ? 2 : 1) << page;
        if (page == 1) {
            // On the first page of the long band, the first horizontal edge is that band's top.
            EXPECT_NEAR(edges.value(0), DetailTop(0), Near);
        }
        if (page == document.PageCount() - 1)
            bottomLine = edges.value(edges.size() - 2);
    }
    EXPECT_EQ(printed.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
    EXPECT_EQ(Texts(document.Page(1), QStringLiteral("Name")).size(), 1);
    const TQRPage last = document.Page(document.PageCount() - 1);
    const QList<TQRItem> lastLines = Texts(last, QStringLiteral("Note"));
    // The band ends as far below its note as it did before the note grew it.
    EXPECT_NEAR(bottomLine, lastLines.last().Rect.bottom() + DetailHeight - 2.0 - 5.0, Near);
    // The next block follows the long one's end.
    const QList<TQRItem> next = Texts(last, QStringLiteral("Name"));
    ASSERT_EQ(TextsOf(next), QStringList({QStringLiteral("Dernier")}));
    // The last row's name sits 2 mm below where the long band ended.
    EXPECT_NEAR(next[0].Rect.top(), bottomLine + 2.0, Near);
}
