// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRBandSlice.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double Tolerance = 1e-6;

// True when a text line starts above the height and ends below it; a line that only touches the
// height within the tolerance does not count.
bool CutsThrough(const QList<TQRItem>& bandItems, double height) {
    return std::any_of(bandItems.begin(), bandItems.end(), [height](const TQRItem& item) {
        return item.Kind == TQRItemKind::Text && item.Rect.top() < height - Tolerance &&
               item.Rect.bottom() > height + Tolerance;
    });
}

} // namespace

// Candidate ends are skipped when they lie at or above `from` or would split a line. With line
// bottoms at 5, 10 and 15, a band of 20, `from` 0 and room 12, the result is 10; with room 3
// nothing fits and the result is 5. When no candidate remains, firstBelow stays at its maximum and
// the band's height is returned.
double NextSliceEnd(const QList<TQRItem>& bandItems, double bandHeight, double from, double room) {
    // A slice may end below any line of text, or at the band's bottom.
    QList<double> ends{bandHeight};
    for (const TQRItem& item : bandItems)
        if (item.Kind == TQRItemKind::Text)
            ends << item.Rect.bottom();
    double best = -1.0;
    double firstBelow = std::numeric_limits<double>::max();
    for (const double end : ends) {
        if (end <= from + Tolerance || CutsThrough(bandItems, end))
            continue;
        firstBelow = std::min(firstBelow, end);
        if (end <= from + room + Tolerance)
            best = std::max(best, end);
    }
    if (best >= 0.0)
        return best;
    return std::min(firstBelow, bandHeight);
}

// A mark exactly at `to` goes to the next slice, where it is the top, except in the last slice,
// which keeps the band's bottom edge.
void AppendSlice(QList<TQRItem>& pageItems, const QList<TQRItem>& bandItems, double bandHeight, double from,
                 double to, double top) {
    const bool last = to >= bandHeight - Tolerance;
    const auto within = [&](double height) {
        return height >= from - Tolerance && (height < to - Tolerance || (last && height <= to + Tolerance));
    };
    for (TQRItem item : bandItems) {
        if (item.Kind == TQRItemKind::Text) {
            if (!within(item.Rect.top()))
                continue;
            item.Rect.translate(0.0, top - from);
        } else if (item.Line.dy() == 0.0) {
            if (!within(item.Line.y1()))
                continue;
            item.Line.translate(0.0, top - from);
        } else {
            // Vertical and slanted lines are clipped to the slice's height, and the upper end is
            // always written first. A part shorter than the tolerance is dropped.
            const double upper = std::max(std::min(item.Line.y1(), item.Line.y2()), from);
            const double lower = std::min(std::max(item.Line.y1(), item.Line.y2()), to);
            if (lower <= upper + Tolerance)
                continue;
            item.Line = QLineF(item.Line.x1(), upper + top - from, item.Line.x2(), lower + top - from);
        }
        pageItems << item;
    }
}
