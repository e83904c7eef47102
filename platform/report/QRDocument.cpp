// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRDocument.h"

#include "platform/report/QRBandSlice.h"

#include <array>
#include <cstring>

void TQRDocument::AppendSliceBounds(std::vector<quint32>& records, double from, double to) {
    std::array<quint32, SliceBoundsSize> words;
    const std::array<double, 2> bounds{from, to};
    std::memcpy(words.data(), bounds.data(), sizeof(bounds));
    records.insert(records.end(), words.begin(), words.end());
}

// While the layout runs, the last started page is still being filled, so it is left out: three
// page starts on an incomplete document give 2 pages. With no page started, the count is 0.
int TQRDocument::PageCount() const {
    const auto started = static_cast<int>(FPageStarts.size());
    return FComplete ? started : std::max(0, started - 1);
}

TQRPage TQRDocument::Page(int index) const {
    TQRPage page;
    if (index < 0 || index >= PageCount())
        return page;
    const auto pageIndex = static_cast<size_t>(index);
    size_t at = FPageStarts[pageIndex];
    // The page's records end where the next page's begin, or at the end of all records for the
    // last page.
    const size_t end = pageIndex + 1 < FPageStarts.size() ? FPageStarts[pageIndex + 1] : FRecords.size();
    double top = FMargins.Top;
    QList<TQRItem> bandItems;
    while (at < end) {
        const quint32 head = FRecords[at];
        // Masking off SliceFlag leaves the band's index, whether the record is whole or a slice.
        const TQRBandDesign& band = FBands[static_cast<qsizetype>(head & ~SliceFlag)];
        const TQRBandFrames& frames = FFrames[FRecords[at + 1]];
        const quint32* texts = FRecords.data() + at + TextsOffset;
        // Skips the band index, the frames index and one text index per element, landing on the
        // next record or, for a slice, on its bounds.
        at += TextsOffset + static_cast<size_t>(band.Elements.size());
        // A slice prints the whole band into a scratch list at its own origin. AppendSlice keeps
        // what lies between the bounds, moved to the current top, and the page advances by the
        // slice's height, not the band's.
        if (head & SliceFlag) {
            bandItems.clear();
            const double height = FPrinter.Print(band, FTexts, texts, frames, bandItems);
            std::array<double, 2> bounds;
            // Reads back the two doubles that AppendSliceBounds split into SliceBoundsSize words.
            std::memcpy(bounds.data(), FRecords.data() + at, sizeof(bounds));
            at += SliceBoundsSize;
            AppendSlice(page.Items, bandItems, height, bounds[0], bounds[1], top);
            top += bounds[1] - bounds[0];
            continue;
        }
        // A whole band is printed at the current top, and the height it took moves the top down.
        top += FPrinter.Print(band, FTexts, texts, frames, page.Items, top);
    }
    return page;
}
