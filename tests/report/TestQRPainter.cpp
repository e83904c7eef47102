// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryDataSet.h"
#include "ReportInspect.h"

#include "platform/report/QRBand.h"
#include "platform/report/QRDBText.h"
#include "platform/report/QRPainter.h"
#include "platform/report/QuickRep.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace ReportInspect;

namespace {

// Resolution of every test image, so millimetres map to a known number of pixels through Dots.
constexpr double DotsPerInch = 150.0;

// A text item at the given rectangle in millimetres, in 12 point Arial; its other fields keep
// their defaults.
TQRItem TextItem(const QString& text, const QRectF& rect) {
    TQRItem item;
    item.Name = QStringLiteral("Text");
    item.Rect = rect;
    item.Text = text;
    item.Font = QFont(QStringLiteral("Arial"), 12);
    return item;
}

// A line item whose ends and pen width are in millimetres.
TQRItem LineItem(const QLineF& line, double width) {
    TQRItem item;
    item.Kind = TQRItemKind::Line;
    item.Name = QStringLiteral("Line");
    item.Line = line;
    item.PenWidth = width;
    return item;
}

// A document of the given number of pages, each naming its number.
TQRDocument NumberedPages(int count) {
    QList<QVariantList> rows;
    for (int page = 1; page <= count; ++page)
        rows << QVariantList{QStringLiteral("Page %1").arg(page)};
    // One row per page, with a single string field holding "Page n".
    TMemoryDataSet data({{QStringLiteral("NOM"), TFieldType::String}}, rows);
    data.Open();
    TQuickRep report(nullptr, QStringLiteral("Essai"));
    report.ReportTitle = QStringLiteral("Essai");
    report.DataSet = &data;
    // Two bands of 250 mm do not fit on one page.
    auto* band = new TQRBand(&report, QStringLiteral("Detail"), TQRBandType::Detail, 250.0);
    // The text field prints each row's value, so every laid-out page carries its own number.
    new TQRDBText(band, QStringLiteral("Name"), QStringLiteral("NOM"));
    return report.Prepare();
}

// Millimetres to pixels at DotsPerInch, with 25.4 mm to the inch: 210 mm gives qRound(1240.16) =
// 1240.
int Dots(double millimetres) {
    return qRound(millimetres * DotsPerInch / 25.4);
}

// Whether any pixel of the area, given in millimetres, is dark.
bool HasInk(const QImage& image, const QRectF& area) {
    // Both ends are included, so a zero-width area still tests one column of pixels; a gray level
    // below 128 counts as dark.
    for (int y = Dots(area.top()); y <= Dots(area.bottom()); ++y)
        for (int x = Dots(area.left()); x <= Dots(area.right()); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

TEST(QRPainter, PaintsTextsAndLinesInMillimetresAtTheDevicesResolution) {
    // An A4 page at 150 dpi, 1240 by 1754 pixels, with that resolution stored on the image so the
    // millimetre coordinates of the items must be scaled by it.
    QImage image(Dots(210), Dots(297), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(DotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(DotsPerInch / 0.0254));
    image.fill(Qt::white);
    const TQRPage page{
        {TextItem(QStringLiteral("Bonjour"), QRectF(20, 30, 20, 5)), LineItem(QLineF(10, 60, 100, 60), 1.0)}};

    QPainter painter(&image);
    PaintReportPage(painter, page);
    painter.end();

    // The text must ink its own box, but not the band from 36 to 46 mm below it nor the area from
    // 45 mm to its right.
    EXPECT_TRUE(HasInk(image, QRectF(20, 30, 20, 5)));
    EXPECT_FALSE(HasInk(image, QRectF(20, 36, 20, 10)));
    EXPECT_FALSE(HasInk(image, QRectF(45, 30, 20, 5)));
    // Each sample is a 0.2 mm strip across y = 60 at three points along the line; then there must
    // be no ink from 58 to 59 mm above it, nor past its right end at 100 mm.
    for (double x : {11.0, 55.0, 99.0})
        EXPECT_TRUE(HasInk(image, QRectF(x, 59.9, 0, 0.2))) << x;
    EXPECT_FALSE(HasInk(image, QRectF(10, 58, 90, 1)));
    EXPECT_FALSE(HasInk(image, QRectF(102, 59.5, 5, 1)));
}

TEST(QRPainter, UnderlinedTextIsUnderlined) {
    QImage images[2];
    // The same label is painted twice, without and with underline, into separate images, so only
    // the underline differs.
    for (const bool underline : {false, true}) {
        QImage& image = images[underline ? 1 : 0];
        image = QImage(Dots(210), Dots(297), QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(DotsPerInch / 0.0254));
        image.setDotsPerMeterY(qRound(DotsPerInch / 0.0254));
        image.fill(Qt::white);
        TQRItem item = TextItem(QStringLiteral("Note :"), QRectF(20, 30, 20, 5));
        // An ascent of 4 mm puts the baseline at 34 mm, just above the strip checked below.
        item.Ascent = 4.0;
        item.Font.setUnderline(underline);
        QPainter painter(&image);
        PaintReportPage(painter, TQRPage{{item}});
    }

    // The same letters, and a line just below the baseline under them.
    EXPECT_TRUE(HasInk(images[0], QRectF(20, 30, 10, 3.8)));
    // The strip from 34.05 to 34.3 mm under the letters is blank without underline and inked with
    // it.
    EXPECT_FALSE(HasInk(images[0], QRectF(21, 34.05, 8, 0.25)));
    EXPECT_TRUE(HasInk(images[1], QRectF(21, 34.05, 8, 0.25)));
}

TEST(QRPainter, DeviceGetsOnlyThePagesInItsRanges) {
    {
        // The writer lives in an inner scope so it is destroyed before the file is read back.
        QPdfWriter writer(QStringLiteral("partie.pdf"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPageRanges ranges;
        // Pages 2 and 3 of the four laid out, so the file should hold exactly two.
        ranges.addRange(2, 3);
        writer.setPageRanges(ranges);
        PaintReport(writer, NumberedPages(4));
    }
    EXPECT_EQ(PdfPageCount(QStringLiteral("partie.pdf")), 2);
}
