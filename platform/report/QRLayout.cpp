// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRLayout.h"

#include "platform/db/DataSet.h"
#include "platform/report/QRBand.h"
#include "platform/report/QRBandSlice.h"
#include "platform/report/QRPrintable.h"
#include "platform/report/QuickRep.h"

#include <algorithm>

namespace {

// Tolerance on millimetres, far below what a printer resolves, so that a band exactly as high as
// the room left still fits.
constexpr double Tolerance = 1e-6;

// A band not printed yet has no frames.
constexpr quint32 NoFrames = ~0u;

} // namespace

// The margins are kept as left and top offsets from the paper's corner, the printable width, and
// the bottom edge's distance from the top. A4 portrait with 10 mm all round gives 10, 10, 190,
// 287.
TQRLayout::TQRLayout(TQuickRep& report) : FBands(report.Bands()), FDataSet(report.DataSet) {
    FDocument.Title = report.ReportTitle;
    FDocument.PageSize = QPageSize(report.Page.PaperSize);
    FDocument.Orientation = report.Page.Orientation;
    FDocument.PrinterSettings = report.PrinterSettings;
    const QSizeF paper = FDocument.PaperSize();
    FDocument.FMargins = {report.Page.LeftMargin, report.Page.TopMargin,
                          paper.width() - report.Page.LeftMargin - report.Page.RightMargin,
                          paper.height() - report.Page.BottomMargin};
    FDocument.FPrinter.SetMargins(FDocument.FMargins);

    // Each element's font is registered with the printer once, here, and the design keeps what
    // AddFont returned. Every band that is not a page header goes to FDetailBands, though only
    // Detail bands are moved or sliced in PlaceBand.
    for (qsizetype b = 0; b < FBands.size(); ++b) {
        const TQRBand& band = *FBands[b];
        TQRBandDesign design{band.objectName(), band.BandType, band.Height, {}};
        for (const TQRPrintable* element : band.Elements())
            design.Elements.append({element->objectName(), element->Left, element->Top, element->Width,
                                    element->Height, FDocument.FPrinter.AddFont(element->Font),
                                    element->FontColor, element->Alignment, element->AutoSize,
                                    element->WordWrap, element->AutoStretch});
        FDocument.FBands.append(design);
        (band.BandType == TQRBandType::PageHeader ? FHeaderBands : FDetailBands).append(static_cast<int>(b));
        FStretchedHeights.append(QList<QHash<quint32, double>>(band.Elements().size()));
    }
    // Starting every band at NoFrames makes its first printing store its frames.
    FLastFrames.assign(static_cast<size_t>(FBands.size()), NoFrames);

    // Putting the cursor on the last row settles a row being edited first, which may remove it.
    if (FDataSet != nullptr && FDataSet->Active() && !FDataSet->IsEmpty())
        FDataSet->Last();
    // The count is read after Last(), since that move may remove a row being edited.
    FRowCount = FDataSet != nullptr && FDataSet->Active() ? FDataSet->RecordCount() : 0;
    if (FRowCount > 0)
        FCurrentRow = 0;
    // Room for a page header with each row at most, so that the records never move as they grow:
    // a copy would hold them twice. Room that no record takes is never touched.
    size_t recordsPerRow = 0;
    for (const TQRBandDesign& band : FDocument.FBands)
        recordsPerRow += TQRDocument::TextsOffset + static_cast<size_t>(band.Elements.size());
    // Bands of 3 and 5 elements give (2+3)+(2+5) = 12 words per row, and 100 rows reserve 1200
    // words.
    FDocument.FRecords.reserve(recordsPerRow * static_cast<size_t>(std::max(FRowCount, 1)));
    // The first page opens before any row, so its headers print. An empty data set prints the
    // details once with no row (-1) if asked, and is complete at once.
    StartPage();
    if (FRowCount == 0) {
        if (report.WhenEmpty == TQREmptyDataSet::EmptyDetail)
            PrintDetails(-1);
        Finish();
    }
}

// Lays out any rows left before handing the document over.
TQRDocument TQRLayout::TakeDocument() {
    LayOutAll();
    return std::move(FDocument);
}

// Each pass prints one row's detail bands. Since PageCount counts only final pages, asking for 2
// pages keeps printing rows until a third page has started, or the rows run out.
void TQRLayout::LayOutPages(int pageCount) {
    while (!Complete() && FDocument.PageCount() < pageCount) {
        PrintDetails(FNextRow++);
        if (FNextRow >= FRowCount)
            Finish();
    }
}

// The text lookup and height caches only serve bands printed later, so they are dropped. The
// document keeps the texts themselves.
void TQRLayout::Finish() {
    FDocument.FComplete = true;
    FTextIndexes = {};
    FStretchedHeights = {};
}

void TQRLayout::PrintDetails(int recordIndex) {
    FCurrentRow = recordIndex;
    for (const int band : FDetailBands)
        PlaceBand(band, recordIndex);
}

// The same text printed twice gets the same index, so a label repeated on every row is stored
// once.
quint32 TQRLayout::TextIndex(const QString& text) {
    const auto known = FTextIndexes.constFind(text);
    if (known != FTextIndexes.constEnd())
        return *known;
    const auto index = static_cast<quint32>(FDocument.FTexts.size());
    FDocument.FTexts.push_back(text);
    FTextIndexes.insert(text, index);
    return index;
}

// Compares only with the frames this band last stored. Unchanged frames share one entry, but
// returning to frames used earlier stores a new copy.
quint32 TQRLayout::FramesIndex(int bandIndex, const TQRBandFrames& frames) {
    quint32& last = FLastFrames[static_cast<size_t>(bandIndex)];
    if (last == NoFrames || !(FDocument.FFrames[last] == frames)) {
        last = static_cast<quint32>(FDocument.FFrames.size());
        FDocument.FFrames.push_back(frames);
    }
    return last;
}

void TQRLayout::PrintBand(int bandIndex, int recordIndex) {
    const TQRBand& band = *FBands[bandIndex];
    const QList<TQRPrintable*>& elements = band.Elements();
    // The frames index is filled in only after every hook has run, since a hook may change the
    // frames of any element or band.
    FRecord.assign({static_cast<quint32>(bandIndex), 0});
    FFrames.Elements.resize(elements.size());
    for (qsizetype e = 0; e < elements.size(); ++e) {
        TQRPrintable* element = elements[e];
        QString text = element->PrintText(recordIndex);
        // A hook runs only for an element whose text is not empty.
        if (!text.isEmpty() && element->OnPrint)
            element->OnPrint(element, text);
        FRecord.push_back(TextIndex(text));
        FFrames.Elements[e] = element->Frame;
    }
    FFrames.Band = band.Frame;
    FRecord[1] = FramesIndex(bandIndex, FFrames);
}

// The band grows by the largest growth among its stretching elements. A 10 mm band whose 5 mm
// element needs 12 mm becomes 17 mm high. Heights are cached per text index, since the same text
// always breaks into the same lines.
double TQRLayout::BandHeight(int bandIndex) {
    const TQRBandDesign& band = FDocument.FBands[bandIndex];
    double growth = 0.0;
    for (qsizetype e = 0; e < band.Elements.size(); ++e) {
        const TQRElementDesign& element = band.Elements[e];
        if (!element.AutoStretch)
            continue;
        const quint32 text = FRecord[TQRDocument::TextsOffset + static_cast<size_t>(e)];
        QHash<quint32, double>& heights = FStretchedHeights[bandIndex][e];
        auto known = heights.constFind(text);
        if (known == heights.constEnd()) {
            const TQRBandPrinter& printer = FDocument.FPrinter;
            known = heights.insert(text, printer.StretchedHeight(
                                             element, printer.Lines(element, FDocument.FTexts[text]).size()));
        }
        growth = std::max(growth, *known - element.Height);
    }
    return band.Height + growth;
}

void TQRLayout::PlaceBand(int bandIndex, int recordIndex) {
    PrintBand(bandIndex, recordIndex);
    const double height = BandHeight(bandIndex);
    const bool detail = FDocument.FBands[bandIndex].Type == TQRBandType::Detail;
    const auto fits = [&] { return FY + height <= FDocument.FMargins.Bottom + Tolerance; };
    // Only a Detail band that follows another detail on this page opens a new page. A band that
    // does not fit even on a page holding only headers is sliced instead, so no page is left with
    // headers alone.
    if (detail && FDetailOnPage && !fits()) {
        // The header bands print through the same record: keep this band's apart.
        std::vector<quint32> record = std::move(FRecord);
        StartPage();
        FRecord = std::move(record);
    }
    // Header bands are never moved or sliced; they are placed even when they overrun the bottom
    // margin.
    if (detail && !fits()) {
        PlaceSlices(bandIndex, height);
        return;
    }
    FDocument.FRecords.insert(FDocument.FRecords.end(), FRecord.begin(), FRecord.end());
    FY += height;
    FDetailOnPage = FDetailOnPage || detail;
}

// The band is printed once to find where it can be cut between its lines. Each slice then repeats
// the whole record, flagged, followed by the band heights it spans.
void TQRLayout::PlaceSlices(int bandIndex, double height) {
    QList<TQRItem> items;
    FDocument.FPrinter.Print(FDocument.FBands[bandIndex], FDocument.FTexts,
                             FRecord.data() + TQRDocument::TextsOffset, FDocument.FFrames[FRecord[1]], items);
    std::vector<quint32> slice = std::move(FRecord);
    slice[0] |= TQRDocument::SliceFlag;
    double from = 0.0;
    while (true) {
        // The room is what remains above the bottom margin on the current page.
        const double to = NextSliceEnd(items, height, from, FDocument.FMargins.Bottom - FY);
        FDocument.FRecords.insert(FDocument.FRecords.end(), slice.begin(), slice.end());
        TQRDocument::AppendSliceBounds(FDocument.FRecords, from, to);
        FY += to - from;
        FDetailOnPage = true;
        from = to;
        // The tolerance keeps rounding from opening a page for a hair-thin last slice.
        if (from >= height - Tolerance)
            break;
        // The new page prints its headers first, so the next slice starts below them.
        StartPage();
    }
}

void TQRLayout::StartPage() {
    // The page starts before its headers, so they belong to it. They print the row current when
    // the page opens.
    FDocument.FPageStarts.push_back(FDocument.FRecords.size());
    FY = FDocument.FMargins.Top;
    FDetailOnPage = false;
    for (const int band : FHeaderBands)
        PlaceBand(band, FCurrentRow);
}

TQRDocument LayOutReport(TQuickRep& report) {
    return TQRLayout(report).TakeDocument();
}
