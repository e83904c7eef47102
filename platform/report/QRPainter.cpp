// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRPainter.h"

#include "platform/Error.h"
#include "platform/report/QRDocument.h"

#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <deque>
#include <optional>

namespace {

// Texts set into glyphs once for a device: a report repeats its labels, dates, amounts and names
// from page to page, and setting a text into glyphs costs more than painting them.
class TShapedTexts {
public:
    // Glyphs are set for the device's resolution, so they are reused only on that device.
    explicit TShapedTexts(QPaintDevice* device) : FDevice(device) {}

    void Draw(QPainter& painter, const QFont& font, const QPointF& baseline, const QString& text) {
        // Consecutive items mostly share a font, so the current one is checked before searching
        // all fonts.
        if (FCurrent == nullptr || FCurrent->Font != font) {
            const auto same = std::find_if(FFonts.begin(), FFonts.end(),
                                           [&font](const TFontTexts& texts) { return texts.Font == font; });
            FCurrent = same != FFonts.end() ? &*same : &FFonts.emplace_back(TFontTexts{font, {}});
        }
        // Glyphs are cached per font and text, so a text repeated across pages is set into glyphs
        // once.
        auto shaped = FCurrent->Runs.constFind(text);
        if (shaped == FCurrent->Runs.constEnd())
            shaped = FCurrent->Runs.insert(text, Shape(font, text));
        for (const QGlyphRun& run : *shaped)
            painter.drawGlyphRun(baseline, run);
    }

private:
    struct TFontTexts {
        QFont Font;
        QHash<QString, QList<QGlyphRun>> Runs;
    };

    // The glyphs of one line of text, placed from its baseline's left end.
    QList<QGlyphRun> Shape(const QFont& font, const QString& text) const {
        // One line with no wrap, so a width of 0 breaks nothing. Placing the line's top at minus
        // its ascent puts the baseline at y = 0, matching the baseline point that Draw paints at.
        QTextLayout layout(text, font, FDevice);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(0.0);
        line.setPosition(QPointF(0.0, -line.ascent()));
        layout.endLayout();
        return layout.glyphRuns();
    }

    QPaintDevice* FDevice;
    // A report has a handful of fonts; a deque keeps FCurrent valid as fonts are added.
    std::deque<TFontTexts> FFonts;
    TFontTexts* FCurrent = nullptr;
};

// Millimetres become device dots through the device's resolution: at 300 dots per inch, a
// millimetre is about 11.81 dots.
void PaintItems(QPainter& painter, const TQRPage& page, TShapedTexts& shaped) {
    const double dotsPerInchX = painter.device()->logicalDpiX();
    const double dotsPerInchY = painter.device()->logicalDpiY();
    const double xScale = dotsPerInchX / 25.4;
    const double yScale = dotsPerInchY / 25.4;
    const auto toDevice = [&](const QPointF& point) {
        return QPointF(point.x() * xScale, point.y() * yScale);
    };

    // The painter's pen and state are restored for the caller after the page.
    painter.save();
    // A PDF writes a colour anew for each change of pen: texts mostly share theirs.
    std::optional<QColor> textColor;
    for (const TQRItem& item : page.Items) {
        if (item.Kind == TQRItemKind::Text) {
            // An empty optional equals no colour, so the first text always sets the pen.
            if (textColor != item.Color) {
                painter.setPen(item.Color);
                textColor = item.Color;
            }
            shaped.Draw(painter, item.Font, toDevice(item.Rect.topLeft() + QPointF(0.0, item.Ascent)),
                        item.Text);
        } else {
            // Line widths are in points, 72 to the inch: 1 point at 600 dots per inch is about
            // 8.33 dots. Square caps extend each end by half the width, so frame sides meet at the
            // corners.
            QPen pen(item.Color, item.PenWidth * dotsPerInchY / 72.0, item.PenStyle);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            // A line changed the pen, so the next text must set its colour again.
            textColor.reset();
            painter.drawLine(toDevice(item.Line.p1()), toDevice(item.Line.p2()));
        }
    }
    painter.restore();
}

} // namespace

void PaintReportPage(QPainter& painter, const TQRPage& page) {
    TShapedTexts shaped(painter.device());
    PaintItems(painter, page, shaped);
}

bool PaintReport(QPagedPaintDevice& device, const TQRDocument& document, const TQRPaintProgress& progress) {
    QPainter painter;
    if (!painter.begin(&device))
        throw EPlatformError(
            QStringLiteral("L'impression de « %1 » n'a pas pu commencer.").arg(document.Title));
    // Page ranges count from 1, as the page list does, and empty ranges mean every page.
    const QPageRanges ranges = device.pageRanges();
    const int pageCount = document.PageCount();
    QList<int> pages;
    for (int page = 1; page <= pageCount; ++page)
        if (ranges.isEmpty() || ranges.contains(page))
            pages << page;
    TShapedTexts shaped(&device);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Progress is asked before each page, with the count painted so far.
        if (progress && !progress(static_cast<int>(i), static_cast<int>(pages.size())))
            return false;
        // The device already holds a first page once begun, so a new page is opened only between
        // pages.
        if (i > 0)
            device.newPage();
        PaintItems(painter, document.Page(pages[i] - 1), shaped);
    }
    painter.end();
    return true;
}

void SetUpPrinter(QPrinter& printer, const TQRDocument& document) {
    // Zero margins and a full page put the origin at the paper's corner, where the document's own
    // margins are measured from.
    printer.setPageLayout(QPageLayout(document.PageSize, document.Orientation, QMarginsF()));
    printer.setFullPage(true);
    printer.setCopyCount(document.PrinterSettings.Copies);
    printer.setDuplex(document.PrinterSettings.Duplex);
    printer.setPaperSource(document.PrinterSettings.PaperSource);
    printer.setPrintRange(QPrinter::AllPages);
}
