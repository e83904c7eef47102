// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryDataSet.h"
#include "PdfReader.h"
#include "ReportInspect.h"

#include "platform/Error.h"
#include "platform/report/QRBand.h"
#include "platform/report/QRDBText.h"
#include "platform/report/QRLabel.h"
#include "platform/report/QRPainter.h"
#include "platform/report/QRPdfFile.h"
#include "platform/report/QRPdfWriter.h"
#include "platform/report/QRTextMetrics.h"
#include "platform/report/QRWinAnsi.h"
#include "platform/report/QuickRep.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace PdfReader;
using namespace ReportInspect;

namespace {

// Every test writes this name in the working directory, and several then count the files there, so
// they expect that directory to hold nothing else.
const QString PdfName = QStringLiteral("essai.pdf");

// A text that tries the string syntax and the encoding: brackets and a backslash, which a PDF
// string escapes, and characters that WinAnsi places apart from Latin-1.
const QString Awkward = QStringLiteral("(à régler) \\ « œuvre » – ‘oui’ … ™ Š");

// Arial at the given size, with bold and underline chosen by the flags.
QFont Arial(int points, bool bold = false, bool underline = false) {
    QFont font(QStringLiteral("Arial"), points, bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(underline);
    return font;
}

// Places the element with a zero width and a 4.5 mm height and sets AutoSize, so its width has to
// come from its text; the same pointer is returned for further settings.
template <typename Element> Element* AutoSized(Element* element, double left, double top, const QFont& font) {
    element->SetBounds(left, top, 0.0, 4.5);
    element->AutoSize = true;
    element->Font = font;
    return element;
}

// A list as the reports print them, one block per name: a boxed title on every page, a bold
// name, an underlined label, an amount that ends at a given place, a blue line of awkward text
// and a dashed line below each block. Thirteen blocks fill a page.
TQRDocument ListOf(const QStringList& names) {
    // Row i gets name i and the currency value 805000 + 10000·i; the expected texts 80,50 € for
    // the first row and 109,50 € for the thirtieth (1095000) show four implied decimals.
    QList<QVariantList> rows;
    for (qsizetype i = 0; i < names.size(); ++i)
        rows << QVariantList{names[i], QVariant::fromValue<qint64>(805000 + 10000 * i)};
    TMemoryDataSet data(
        {{QStringLiteral("NOM"), TFieldType::String}, {QStringLiteral("TARIF"), TFieldType::Currency}}, rows);
    data.Open();
    TQuickRep report(nullptr, QStringLiteral("Essai"));
    report.ReportTitle = QStringLiteral("Essai");
    report.DataSet = &data;
    // A 5 mm page header whose framed title repeats on every page; the first PDF test counts it
    // once per page.
    auto* header = new TQRBand(&report, QStringLiteral("Header"), TQRBandType::PageHeader, 5.0);
    auto* title = new TQRLabel(header, QStringLiteral("Title"), QStringLiteral(" Liste des Périodes"));
    title->SetBounds(0.0, 0.0, 190.8, 4.5);
    title->Font = Arial(10);
    title->Frame = {.DrawTop = true, .DrawBottom = true, .DrawLeft = true, .DrawRight = true};

    // Each 20 mm detail band is one block, and its frame draws only a dashed bottom edge.
    auto* detail = new TQRBand(&report, QStringLiteral("Detail"), TQRBandType::Detail, 20.0);
    detail->Frame = {.DrawBottom = true, .Style = Qt::DashLine};
    AutoSized(new TQRDBText(detail, QStringLiteral("Name"), QStringLiteral("NOM")), 0.0, 2.1,
              Arial(10, true));
    AutoSized(new TQRLabel(detail, QStringLiteral("Note"), QStringLiteral("Note :")), 60.0, 2.1,
              Arial(8, false, true));
    AutoSized(new TQRLabel(detail, QStringLiteral("Tarif"), QStringLiteral("Tarif :")), 120.1, 2.1, Arial(8));
    auto* amount = AutoSized(new TQRDBText(detail, QStringLiteral("Amount"), QStringLiteral("TARIF")), 0.0,
                             2.1, Arial(8, true));
    // The bounds are set again with a fixed width of 21.6 mm, so with right alignment the amount
    // should end at 151.6 mm whatever its length.
    amount->SetBounds(130.0, 2.1, 21.6, 4.5);
    amount->Alignment = Qt::AlignRight;
    amount->Mask = QStringLiteral("0.00 €");
    // The awkward text sits at 10 mm, on a line of its own below the texts at 2.1 mm.
    auto* awkward = AutoSized(new TQRLabel(detail, QStringLiteral("Awkward"), Awkward), 10.0, 10.0, Arial(8));
    awkward->FontColor = Qt::blue;
    return report.Prepare();
}

// Names cycle through five first names with a numbered surname, all in WinAnsi; index 5 gives
// "Hélène Dupré-6".
QStringList FrenchNames(int count) {
    const QStringList first = {QStringLiteral("Hélène"), QStringLiteral("Françoise"),
                               QStringLiteral("Jérôme"), QStringLiteral("Zoë"), QStringLiteral("Œdipe")};
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("%1 Dupré-%2").arg(first[i % first.size()]).arg(i + 1);
    return names;
}

// True only when the file has at least one font and all of them are embedded; a file without fonts
// counts as not embedding.
bool EmbedsItsFonts(const QString& path) {
    const QList<TPdfFont> fonts = Fonts(path);
    return !fonts.isEmpty() &&
           std::all_of(fonts.begin(), fonts.end(), [](const TPdfFont& font) { return font.Embedded; });
}

// Used both for the reader's rendering and for the painted image compared with it.
constexpr int DotsPerInch = 100;

// The page as the preview paints it, at the resolution given, moved by some millimetres.
QImage Painted(const TQRPage& page, const QSize& size, const QPointF& shift = {}) {
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(DotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(DotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    // The shift in millimetres is turned into pixels before translating: 0.5 mm moves by 0.5 × 100
    // / 25.4 ≈ 1.97 pixels.
    painter.translate(shift * DotsPerInch / 25.4);
    PaintReportPage(painter, page);
    return image;
}

bool IsInk(const QImage& image, int x, int y) {
    // A pixel outside the image counts as no ink, so neighbour checks at the borders need no
    // bounds test of their own; gray below 160 counts as ink, looser than 128.
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 160;
}

// The share of the ink of one image that the other has within a pixel.
double InkFoundIn(const QImage& ink, const QImage& other) {
    // For each inked pixel of the first image, the 3×3 neighbourhood in the second is searched; an
    // image with no ink gives 0 rather than a division by zero.
    qint64 total = 0;
    qint64 found = 0;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x) {
            if (!IsInk(ink, x, y))
                continue;
            ++total;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = IsInk(other, x + dx, y + dy);
            found += near ? 1 : 0;
        }
    return total == 0 ? 0.0 : static_cast<double>(found) / static_cast<double>(total);
}

// Makes writes beyond a size fail, as on a full disk, for the life of the object.
class TFileSizeLimit {
public:
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
    // process; only the soft limit is lowered, the hard one is kept.
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Both the old limits and the old handler come back, so later tests write without a limit.
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int);
};

// Documents of three pages, one written in the standard fonts and one that needs Qt's engine.
struct TPathCase {
    // Label added to failure messages.
    const char* Name;
    QStringList Names;
    // Whether the document needs Qt's engine, which the tests check by whether the file embeds its
    // fonts.
    bool ThroughQt;
};

QList<TPathCase> BothPaths() {
    // Thirty WinAnsi names make three pages in the standard fonts; swapping the thirtieth for a
    // Cyrillic name keeps three pages but forces the Qt path.
    return {{"standard fonts", FrenchNames(30), false},
            {"Qt", FrenchNames(29) << QStringLiteral("Алексей Петров"), true}};
}

} // namespace

// Latin-1 letters, the no-break space and the WinAnsi extras are accepted; a tab, a soft hyphen, a
// combining diaeresis, Cyrillic, Greek, a C1 control and a character outside the BMP are refused.
TEST(QRWinAnsi, EncodesFrenchTextAndRefusesWhatItsFontsCannotShow) {
    struct Case {
        QString Text;
        bool Encodable;
        QByteArray Bytes;
    };
    const Case cases[] = {
        {QStringLiteral("Chambre n° 12"), true, "Chambre n\xB0 12"},
        {QStringLiteral("Désignation : Hôtel à l'Île"), true, "D\xE9signation : H\xF4tel \xE0 l'\xCEle"},
        {QStringLiteral("80,50 €"), true, "80,50 \x80"},
        {QStringLiteral("œuvre Œ ’ “” – — … Ÿ ž"), true,
         "\x9C"
         "uvre \x8C \x92 \x93\x94 \x96 \x97 \x85 \x9F \x9E"},
        {QStringLiteral("a\u00A0b"), true,
         "a\xA0"
         "b"},
        {QStringLiteral("a\tb"), false, {}},
        {QStringLiteral("coupe\u00ADmot"), false, {}},
        {QStringLiteral("Zoe\u0308"), false, {}},
        {QStringLiteral("Алексей"), false, {}},
        {QStringLiteral("Ελένη"), false, {}},
        {QStringLiteral("\u0081"), false, {}},
        {QStringLiteral("🏠"), false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QRWinAnsi::CanEncode(c.Text), c.Encodable) << c.Text.toStdString();
        if (!c.Encodable)
            continue;
        QByteArray bytes;
        // Only texts that CanEncode accepts are encoded, one QChar at a time, and the bytes are
        // joined.
        for (const QChar character : c.Text)
            bytes += QRWinAnsi::Encode(character);
        EXPECT_EQ(bytes, c.Bytes) << c.Text.toStdString();
    }
}

TEST(QRPdfFile, StreamsReadBackWhetherCompressedOrNot) {
    // Level 0 writes streams as they are, and higher levels deflate them; the text must read back
    // the same at each level.
    for (const int level : {0, 1, 9}) {
        {
            // The file and the TQRPdfFile are scoped so both are closed before the reader opens
            // the file.
            QFile file(PdfName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            TQRPdfFile pdf(file, level);
            // Numbers are reserved first so the catalog and page can refer to objects written
            // after them; each reserved object is then written once before Finish.
            const int catalog = pdf.NewObject();
            const int pages = pdf.NewObject();
            const int information = pdf.NewObject();
            const int font = pdf.NewObject();
            const int content = pdf.NewObject();
            const int page = pdf.NewObject();
            pdf.WriteObject(catalog, "<< /Type /Catalog /Pages " + TQRPdfFile::Reference(pages) + " >>");
            pdf.WriteObject(information, "<< /Title (Essai) >>");
            pdf.WriteObject(
                font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
            // A thousand padding comment lines of 11 bytes make the stream about 11 kB plain, so
            // the size check tells a compressed file, under 5000 bytes, from an uncompressed one.
            pdf.WriteStream(content,
                            QByteArray("BT /F1 12 Tf 72 720 Td (Niveau ").append(QByteArray::number(level)) +
                                ") Tj ET\n" + QByteArray("% Bourrage\n").repeated(1000));
            pdf.WriteObject(page, "<< /Type /Page /Parent " + TQRPdfFile::Reference(pages) +
                                      " /MediaBox [0 0 595 842] /Resources << /Font << /F1 " +
                                      TQRPdfFile::Reference(font) + " >> >> /Contents " +
                                      TQRPdfFile::Reference(content) + " >>");
            pdf.WriteObject(pages, "<< /Type /Pages /Count 1 /Kids [" + TQRPdfFile::Reference(page) + "] >>");
            pdf.Finish(catalog, information);
        }

        EXPECT_EQ(LayoutText(PdfName).trimmed(), QStringLiteral("Niveau %1").arg(level));
        // The filter name appears only when streams are compressed.
        EXPECT_EQ(FileBytes(PdfName).contains("/FlateDecode"), level > 0) << level;
        EXPECT_EQ(FileBytes(PdfName).size() < 5000, level > 0) << level;
    }
}

TEST(QRPdfWriter, FrenchTextComesBackFromStandardFontsOnA4Pages) {
    // Thirty blocks at thirteen to a page make three pages.
    const TQRDocument document = ListOf(FrenchNames(30));
    ASSERT_EQ(document.PageCount(), 3);

    ASSERT_TRUE(WriteReportPdf(document, PdfName));

    const TPdfInfo info = Info(PdfName);
    EXPECT_EQ(info.Pages, 3);
    // A4 in points is 210 × 72 / 25.4 = 595.28 by 297 × 72 / 25.4 = 841.89.
    EXPECT_NEAR(info.PageSize.width(), 595.28, 0.01);
    EXPECT_NEAR(info.PageSize.height(), 841.89, 0.01);
    const QString text = LayoutText(PdfName);
    const QStringList expectedTexts =
        FrenchNames(30) + QStringList{QStringLiteral("Liste des Périodes"), Awkward, QStringLiteral("Note :"),
                                      QStringLiteral("80,50 €"), QStringLiteral("109,50 €")};
    for (const QString& expected : expectedTexts)
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Liste des Périodes")), 3);
    QStringList fonts;
    for (const TPdfFont& font : Fonts(PdfName)) {
        fonts << font.Name;
        EXPECT_EQ(font.Type, QStringLiteral("Type 1")) << font.Name.toStdString();
        EXPECT_EQ(font.Encoding, QStringLiteral("WinAnsi")) << font.Name.toStdString();
        EXPECT_FALSE(font.Embedded) << font.Name.toStdString();
    }
    fonts.sort();
    // The regular and bold Arial texts come out as exactly these two standard fonts, unembedded.
    EXPECT_EQ(fonts, (QStringList{QStringLiteral("Helvetica"), QStringLiteral("Helvetica-Bold")}));
}

TEST(QRPdfWriter, TextsStandWithinAMillimetreOfTheirPlaceOnThePage) {
    const TQRDocument document = ListOf(FrenchNames(30));
    ASSERT_TRUE(WriteReportPdf(document, PdfName));

    // The first page and the last, which holds only the last four blocks.
    for (const int page : {1, 3}) {
        const QList<TPdfWord> words = Words(PdfName, page);
        const QList<TQRItem> items = document.Page(page - 1).Items;
        ASSERT_GT(AllTexts(document.Page(page - 1)).size(), 20) << page;
        for (const TQRItem& item : items) {
            if (item.Kind != TQRItemKind::Text)
                continue;
            // The baseline lies the item's ascent below the top of its rectangle, in millimetres
            // like the reader's word boxes.
            const double baseline = item.Rect.top() + item.Ascent;
            // The reader's word of that text on the same line whose edge is nearest to where it should be.
            const auto nearest = [&](const QString& text, double x, qreal (QRectF::*edge)() const) {
                const TPdfWord* best = nullptr;
                for (const TPdfWord& word : words)
                    if (word.Text == text && std::fabs(word.Box.bottom() - baseline) < 1.0 &&
                        (best == nullptr ||
                         std::fabs((word.Box.*edge)() - x) < std::fabs((best->Box.*edge)() - x)))
                        best = &word;
                return best;
            };
            // Leading spaces, as in the title " Liste des Périodes", are measured in the item's
            // font and added to the left edge, since the reader's words do not include them.
            const QString text = item.Text.trimmed();
            const QString leading = item.Text.left(item.Text.indexOf(text));
            const double left = item.Rect.left() + TQRTextMetrics(item.Font).Width(leading);
            // The first word is matched by its left edge and the last by its right edge, so a text
            // of several words is checked at both ends; for one word both pick the same.
            const TPdfWord* first = nearest(text.section(QLatin1Char(' '), 0, 0), left, &QRectF::left);
            const TPdfWord* last =
                nearest(text.section(QLatin1Char(' '), -1), item.Rect.right(), &QRectF::right);
            ASSERT_TRUE(first != nullptr && last != nullptr)
                << item.Text.toStdString() << " on page " << page;
            EXPECT_NEAR(first->Box.left(), left, 1.0) << item.Text.toStdString();
            EXPECT_NEAR(last->Box.right(), item.Rect.right(), 1.0) << item.Text.toStdString();
            // The reader's box reaches below the baseline by the font's descent, a fifth of its size.
            EXPECT_NEAR(first->Box.bottom(), baseline, 1.0) << item.Text.toStdString();
        }
    }
}

TEST(QRPdfWriter, PagesLookAsThePreviewPaintsThem) {
    const TQRDocument document = ListOf(FrenchNames(30));
    ASSERT_TRUE(WriteReportPdf(document, PdfName));

    for (const int page : {1, 3}) {
        // The reader's picture at 100 dpi; painting the page at the same size lets the two be
        // compared pixel by pixel.
        const QImage rendered = RenderPage(PdfName, page, DotsPerInch);
        ASSERT_FALSE(rendered.isNull()) << page;
        const QImage painted = Painted(document.Page(page - 1), rendered.size());
        // Glyphs drawn by two engines differ by a pixel here and there; a regular face for a bold
        // one leaves a twentieth of the ink apart, and so does half a millimetre of offset.
        EXPECT_GT(InkFoundIn(rendered, painted), 0.975) << page;
        EXPECT_GT(InkFoundIn(painted, rendered), 0.975) << page;
        // The half-millimetre shift is a control: if it still matched, the thresholds above would
        // prove nothing.
        const QImage moved = Painted(document.Page(page - 1), rendered.size(), QPointF(0.5, 0.5));
        EXPECT_LT(InkFoundIn(rendered, moved), 0.7) << page;
    }
}

TEST(QRPdfWriter, TextThatTheStandardFontsCannotShowGoesThroughQtAndStillPrints) {
    struct Case {
        QString Name;
        // Whether the reader can give the text back as written.
        bool ReadBack;
    };
    const Case cases[] = {
        {QStringLiteral("Алексей Петров"), true},        {QStringLiteral("Ελένη Παππά"), true},
        {QStringLiteral("Zoe\u0308 Dupré"), false},      {QStringLiteral("Jean\tDupré"), false},
        {QStringLiteral("Dupré coupe\u00ADmot"), false},
    };
    for (const Case& c : cases) {
        // The odd name goes second, between WinAnsi names that must still come back intact.
        QStringList names = FrenchNames(3);
        names.insert(1, c.Name);
        ASSERT_TRUE(WriteReportPdf(ListOf(names), PdfName));

        // One name the standard fonts cannot show is enough for the whole file to go through Qt
        // and embed its fonts.
        EXPECT_TRUE(EmbedsItsFonts(PdfName)) << c.Name.toStdString();
        const QString text = LayoutText(PdfName);
        const QStringList expectedTexts = FrenchNames(3) + QStringList{QStringLiteral("80,50 €"), Awkward};
        for (const QString& expected : expectedTexts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
        // Combining marks, tabs and soft hyphens print, but the reader is not expected to give
        // them back as written.
        if (c.ReadBack) {
            EXPECT_TRUE(text.contains(c.Name)) << c.Name.toStdString();
        }
    }
    // A line break alone is not printed: the lines around it are, in the standard fonts.
    ASSERT_TRUE(WriteReportPdf(ListOf({QStringLiteral("Dupré\nÇelik")}), PdfName));
    EXPECT_FALSE(EmbedsItsFonts(PdfName));
}

TEST(QRPdfWriter, HasOnePagePerLaidOutPageAndTellsItsProgress) {
    for (const TPathCase& c : BothPaths()) {
        QList<std::pair<int, int>> steps;

        // The callback receives the pages painted so far and the total; returning true lets
        // writing go on.
        EXPECT_TRUE(WriteReportPdf(ListOf(c.Names), PdfName, [&steps](int painted, int total) {
            steps << std::pair(painted, total);
            return true;
        }));

        EXPECT_EQ(EmbedsItsFonts(PdfName), c.ThroughQt) << c.Name;
        EXPECT_EQ(Info(PdfName).Pages, 3) << c.Name;
        // Called once before each page, starting at zero, and not after the last.
        EXPECT_EQ(steps, (QList<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}})) << c.Name;
    }
}

TEST(QRPdfWriter, StoppedByItsProgressLeavesTheFileAsItWas) {
    for (const TPathCase& c : BothPaths()) {
        // Runs both with and without a file already at that name.
        for (const bool existed : {false, true}) {
            QFile::remove(PdfName);
            if (existed) {
                QFile old(PdfName);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("ancien");
            }

            EXPECT_FALSE(
                WriteReportPdf(ListOf(c.Names), PdfName, [](int painted, int) { return painted < 2; }));

            // A stopped write creates no file and leaves an existing one byte for byte.
            EXPECT_EQ(QFile::exists(PdfName), existed) << c.Name;
            if (existed) {
                EXPECT_EQ(FileBytes(PdfName), QByteArray("ancien")) << c.Name;
            }
            // No other file, such as a half-written one, may remain in the directory.
            EXPECT_EQ(QDir::current().entryList(QDir::Files).size(), existed ? 1 : 0) << c.Name << existed;
        }
    }
}

TEST(QRPdfWriter, FailureWhileWritingLeavesTheFileAsItWas) {
    for (const TPathCase& c : BothPaths()) {
        QFile old(PdfName);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("ancien");
        old.close();
        // Three hundred more names make a file far beyond the 4096-byte limit, so writing must
        // fail part-way.
        const TQRDocument document = ListOf(c.Names + FrenchNames(300));

        {
            // The limit holds only inside this scope, and the failed write must surface as
            // EPlatformError.
            const TFileSizeLimit fullDisk(4096);
            EXPECT_THROW(WriteReportPdf(document, PdfName), EPlatformError) << c.Name;
        }

        EXPECT_EQ(FileBytes(PdfName), QByteArray("ancien")) << c.Name;
        // Only the old file may remain, so nothing of the partial output is left behind.
        EXPECT_EQ(QDir::current().entryList(QDir::Files), QStringList{PdfName}) << c.Name;
    }
}

TEST(QRPdfWriter, ReplacesAnExistingFileWhole) {
    QFile old(PdfName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is larger than the new PDF, so any of its bytes left past the new end would
    // show as x's.
    old.write(QByteArray(100000, 'x'));
    old.close();

    WriteReportPdf(ListOf(FrenchNames(1)), PdfName);

    const QByteArray bytes = FileBytes(PdfName);
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_FALSE(bytes.contains("xxxxxxxx"));
    EXPECT_EQ(Info(PdfName).Pages, 1);
}

TEST(QRPdfWriter, ThatCannotBeCreatedLeavesNoFile) {
    for (const TPathCase& c : BothPaths()) {
        // The directory "absent" does not exist, so creating the file fails with EPlatformError.
        EXPECT_THROW(WriteReportPdf(ListOf(c.Names), QStringLiteral("absent/essai.pdf")), EPlatformError)
            << c.Name;
        EXPECT_FALSE(QFile::exists(QStringLiteral("absent/essai.pdf")));
        // Not even a temporary file may be left in the working directory.
        EXPECT_TRUE(QDir::current().entryList(QDir::Files).isEmpty());
    }
}

// Readers rebuild a broken cross-reference table without a word: the offsets are checked here.
TEST(QRPdfWriter, CrossReferenceTableGivesTheExactOffsetOfEveryObject) {
    ASSERT_TRUE(WriteReportPdf(ListOf(FrenchNames(30)), PdfName));
    const QByteArray bytes = FileBytes(PdfName);

    // The file must end with startxref, the table's byte offset and %%EOF, each on its own line.
    const QRegularExpressionMatch tail = QRegularExpression(QStringLiteral("startxref\\n(\\d+)\\n%%EOF\\n$"))
                                             .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(tail.hasMatch());
    const qsizetype table = tail.captured(1).toLongLong();
    // "xref\n" is 5 bytes, so the subsection header starts at table + 5, and after "0 " the object
    // count starts at table + 7.
    ASSERT_TRUE(bytes.mid(table).startsWith("xref\n0 "));
    // at points past the header line, so the count runs from table + 7 to the newline at at - 1, a
    // length of at - table - 8.
    qsizetype at = bytes.indexOf('\n', table + 5) + 1;
    const int size = bytes.mid(table + 7, at - table - 8).toInt();
    // Three pages make at least six objects besides the catalog, page tree, fonts and resources.
    EXPECT_GE(size, 11);
    // Each entry is exactly 20 bytes ending in CR LF, so entry n sits at at + 20·n; entry 0 is the
    // free head of generation 65535.
    EXPECT_EQ(bytes.mid(at, 20), QByteArray("0000000000 65535 f\r\n"));
    for (int object = 1; object < size; ++object) {
        const QByteArray entry = bytes.mid(at + 20 * object, 20);
        ASSERT_TRUE(entry.endsWith(" 00000 n\r\n")) << object;
        const qsizetype offset = entry.left(10).toLongLong();
        // Each offset must land exactly on "n 0 obj", not merely near it.
        EXPECT_TRUE(bytes.mid(offset).startsWith(QByteArray::number(object) + " 0 obj\n")) << object;
    }
    // The trailer follows right after the last entry and repeats the object count as /Size.
    EXPECT_TRUE(bytes.mid(at + 20 * size).startsWith("trailer\n<< /Size " + QByteArray::number(size) + " "));
}
