// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/report/QRBandPrinter.h"
#include "platform/report/QRPageModel.h"

#include <QList>
#include <QString>
#include <vector>

// A report laid out page by page, ready to paint on any device. It keeps, for every band it
// printed, only the band's texts (each distinct text once) and the frames its print hooks
// left, and builds the marks of a page when the page is asked for: a page of marks weighs a
// hundred times more than what makes it. It needs nothing of the report or its data set once
// laid out.
class TQRDocument {
public:
    QString Title;
    QPageSize PageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    TQRPrinterSettings PrinterSettings;

    // The paper in millimetres, turned to the orientation.
    QSizeF PaperSize() const {
        const QSizeF size = PageSize.size(QPageSize::Millimeter);
        return Orientation == QPageLayout::Landscape ? size.transposed() : size;
    }

    // The pages whose content is final: every page once the layout is complete, otherwise those
    // before the one being filled.
    int PageCount() const;
    bool Complete() const { return FComplete; }
    // Counted from 0; an index outside the pages gives an empty page.
    TQRPage Page(int index) const;

    // Every text that the pages print, each once and whole: a text of several lines is broken at
    // its line breaks, and may be broken between words or cut, when it is printed.
    const std::vector<QString>& Texts() const { return FTexts; }
    // Every font that the pages' texts are printed in.
    QList<QFont> Fonts() const { return FPrinter.Fonts(); }

private:
    friend class TQRLayout;

    // A record is the band's index, with SliceFlag set when the record is a slice of the band,
    // the index of its frames, the index of each element's text, then for a slice the band
    // heights the slice begins and ends at.
    static constexpr quint32 SliceFlag = 0x80000000u;
    static constexpr size_t TextsOffset = 2;
    static constexpr size_t SliceBoundsSize = 2 * sizeof(double) / sizeof(quint32);
    static void AppendSliceBounds(std::vector<quint32>& records, double from, double to);

    QList<TQRBandDesign> FBands;
    TQRMargins FMargins;
    // Every distinct text printed, and the frames of each band as its hooks left them; records
    // refer to both by index.
    std::vector<QString> FTexts;
    std::vector<TQRBandFrames> FFrames;
    // One record per band printed, in printing order.
    std::vector<quint32> FRecords;
    // Where each page's records begin.
    std::vector<size_t> FPageStarts;
    bool FComplete = false;
    // Measures kept from page to page.
    mutable TQRBandPrinter FPrinter;
};
