#include "platform/report/QRPainter.h"

#include "platform/Error.h"
#include "platform/report/QRDocument.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

void PaintReportPage(QPainter& painter, const TQRPage& page) {
    const double dotsPerInchX = painter.device()->logicalDpiX();
    const double dotsPerInchY = painter.device()->logicalDpiY();
    const double xScale = dotsPerInchX / 25.4;
    const double yScale = dotsPerInchY / 25.4;
    const auto toDevice = [&](const QPointF& point) {
        return QPointF(point.x() * xScale, point.y() * yScale);
    };

    painter.save();
    // Items of one element follow each other with the same font: setting it anew costs a lookup.
    const QFont* lastFont = nullptr;
    for (const TQRItem& item : page.Items) {
        if (item.Kind == TQRItemKind::Text) {
            if (lastFont == nullptr || *lastFont != item.Font) {
                painter.setFont(item.Font);
                lastFont = &item.Font;
            }
            painter.setPen(item.Color);
            painter.drawText(toDevice(item.Rect.topLeft() + QPointF(0.0, item.Ascent)), item.Text);
        } else {
            QPen pen(item.Color, item.PenWidth * dotsPerInchY / 72.0, item.PenStyle);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.drawLine(toDevice(item.Line.p1()), toDevice(item.Line.p2()));
        }
    }
    painter.restore();
}

bool PaintReport(QPagedPaintDevice& device, const TQRDocument& document, const TQRPaintProgress& progress) {
    QPainter painter;
    if (!painter.begin(&device))
        throw EPlatformError(
            QStringLiteral("L'impression de « %1 » n'a pas pu commencer.").arg(document.Title));
    const QPageRanges ranges = device.pageRanges();
    const int pageCount = document.PageCount();
    QList<int> pages;
    for (int page = 1; page <= pageCount; ++page)
        if (ranges.isEmpty() || ranges.contains(page))
            pages << page;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (progress && !progress(static_cast<int>(i), static_cast<int>(pages.size())))
            return false;
        if (i > 0)
            device.newPage();
        PaintReportPage(painter, document.Page(pages[i] - 1));
    }
    painter.end();
    return true;
}

void SetUpPrinter(QPrinter& printer, const TQRDocument& document) {
    printer.setPageLayout(QPageLayout(document.PageSize, document.Orientation, QMarginsF()));
    printer.setFullPage(true);
    printer.setCopyCount(document.PrinterSettings.Copies);
    printer.setDuplex(document.PrinterSettings.Duplex);
    printer.setPaperSource(document.PrinterSettings.PaperSource);
    printer.setPrintRange(QPrinter::AllPages);
}
