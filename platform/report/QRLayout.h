// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/report/QRDocument.h"

#include <QHash>
#include <limits>
#include <vector>

class TDataSet;
class TQRBand;
class TQuickRep;

// Lays a report out into pages, a few at a time, so that the first pages can be shown while the
// rest are laid out. Each page starts with the page header bands, and a detail band that does
// not fit in the rest of a page opens the next one; a detail band taller than a page is spread
// over as many pages as it needs, cut between its lines.
//
// The data set's rows are read where they stand, without moving its cursor, and only while the
// layout runs: the caller keeps the data set and the report unchanged until the layout is
// complete. The layout puts the cursor on the last row at once, where walking the rows would have
// left it, and tells the bound controls of that one move. Print hooks run once for each
// printing of their element, in printing order; they may change the text they are given and the
// frames of the elements and bands.
class TQRLayout {
public:
    explicit TQRLayout(TQuickRep& report);
    TQRLayout(const TQRLayout&) = delete;
    TQRLayout& operator=(const TQRLayout&) = delete;

    const TQRDocument& Document() const { return FDocument; }
    // The document, once complete.
    TQRDocument TakeDocument();
    bool Complete() const { return FDocument.Complete(); }

    // The rows of the data set, and those laid out so far.
    int RowCount() const { return FRowCount; }
    int RowsDone() const { return FNextRow; }

    // Lays out rows until the document holds this many final pages, or the report ends.
    void LayOutPages(int pageCount);
    void LayOutAll() { LayOutPages(std::numeric_limits<int>::max()); }

private:
    void PrintDetails(int recordIndex);
    // Prints the band for a row (-1: no row) into FRecord, running the hooks of its elements.
    void PrintBand(int bandIndex, int recordIndex);
    void PlaceBand(int bandIndex, int recordIndex);
    void PlaceSlices(int bandIndex, double height);
    void StartPage();
    void Finish();
    quint32 TextIndex(const QString& text);
    quint32 FramesIndex(int bandIndex, const TQRBandFrames& frames);
    double BandHeight(int bandIndex);

    TQRDocument FDocument;
    QList<TQRBand*> FBands;
    QList<int> FHeaderBands;
    QList<int> FDetailBands;
    TDataSet* FDataSet = nullptr;
    int FRowCount = 0;
    int FNextRow = 0;
    // The row being printed, which a field of a page header also prints.
    int FCurrentRow = -1;
    double FY = 0.0;
    bool FDetailOnPage = false;
    QHash<QString, quint32> FTextIndexes;
    // The frames each band was last printed with, as an index into the document's frames.
    std::vector<quint32> FLastFrames;
    // Per band and element, the height a growing element takes for each text it printed.
    QList<QList<QHash<quint32, double>>> FStretchedHeights;
    // The band being printed: its record, and its frames as the hooks leave them.
    std::vector<quint32> FRecord;
    TQRBandFrames FFrames;
};

// Lays out every page of the report.
TQRDocument LayOutReport(TQuickRep& report);
