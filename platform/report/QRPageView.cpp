// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRPageView.h"

#include "platform/report/QRPainter.h"

#include <QPaintEvent>
#include <QPainter>

TQRPageView::TQRPageView(const TQRDocument& document, QWidget* parent)
    : QWidget(parent), FDocument(document) {
    setObjectName(QStringLiteral("PageView"));
    FitToPaper();
}

// Changing the page only asks for a repaint; the page's marks are built when it is painted.
void TQRPageView::SetPageIndex(qsizetype index) {
    if (index == FPageIndex)
        return;
    FPageIndex = index;
    update();
}

// The widget is resized to the paper at the new zoom before it repaints.
void TQRPageView::SetZoom(double zoom) {
    if (qFuzzyCompare(zoom, FZoom))
        return;
    FZoom = zoom;
    FitToPaper();
    update();
}

QSizeF TQRPageView::PaperPixels() const {
    const QSizeF paper = FDocument.PaperSize();
    // 25.4 millimetres make an inch: 210 mm at 96 dots per inch gives about 793.7 pixels.
    return {paper.width() / 25.4 * logicalDpiX(), paper.height() / 25.4 * logicalDpiY()};
}

void TQRPageView::FitToPaper() {
    setFixedSize((PaperPixels() * FZoom).toSize());
}

void TQRPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The paper is filled white first, so a page not laid out yet shows blank paper.
    painter.fillRect(event->rect(), Qt::white);
    if (FPageIndex < 0 || FPageIndex >= FDocument.PageCount())
        return;
    // Rebuilt only when the page changed since the last painting, as scrolling repaints the same
    // page many times.
    if (FBuiltIndex != FPageIndex) {
        FPage = FDocument.Page(static_cast<int>(FPageIndex));
        FBuiltIndex = FPageIndex;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // PaintReportPage turns millimetres into the device's dots, and the zoom scales that result.
    painter.scale(FZoom, FZoom);
    PaintReportPage(painter, FPage);
}
