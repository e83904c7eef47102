// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/report/QRFrame.h"
#include "platform/report/QRPageModel.h"
#include "platform/report/QRTextMetrics.h"

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

enum class TQRBandType;

// What an element of a band is, as the layout found it: a copy, so that a laid-out document
// needs nothing of the report that made it. Positions are in millimetres from the band's
// top-left corner.
struct TQRElementDesign {
    QString Name;
    double Left = 0.0;
    double Top = 0.0;
    double Width = 0.0;
    double Height = 0.0;
    // Index of the font among those of the band printer.
    int Font = 0;
    QColor FontColor;
    Qt::Alignment Alignment;
    bool AutoSize = false;
    bool WordWrap = false;
    bool AutoStretch = false;
};

struct TQRBandDesign {
    QString Name;
    TQRBandType Type;
    double Height = 0.0;
    QList<TQRElementDesign> Elements;
};

// The frames of a band and of each of its elements, as print hooks left them for one printing
// of the band.
struct TQRBandFrames {
    QList<TQRFrame> Elements;
    TQRFrame Band;

    bool operator==(const TQRBandFrames&) const = default;
};

// The paper's printable area, in millimetres from its top-left corner.
struct TQRMargins {
    double Left = 0.0;
    double Top = 0.0;
    double Width = 0.0;
    double Bottom = 0.0;
};

// Sets one band's texts into marks: lines broken and measured, elements aligned, frames drawn.
// The layout asks it how tall a band grows, the document asks it for the marks of the pages
// shown; both get the same answer. Measures are kept, since a column repeats its values from
// row to row: names, rooms, dates, amounts.
class TQRBandPrinter {
public:
    void SetMargins(const TQRMargins& margins) { FMargins = margins; }
    // The index of the font, added on its first use.
    int AddFont(const QFont& font);
    // The fonts added, as the marks of texts carry them.
    QList<QFont> Fonts() const;

    // The lines an element prints of a text, before a fixed box drops those that do not fit.
    QStringList Lines(const TQRElementDesign& element, const QString& text) const;
    // The height the element takes for the lines of its text; more than its own height only
    // when it grows with its text.
    double StretchedHeight(const TQRElementDesign& element, qsizetype lineCount) const;
    // Prints the band with its top at `top` from the texts of its elements (indexes into texts) and
    // returns the band's height.
    double Print(const TQRBandDesign& band, const std::vector<QString>& texts, const quint32* textIndexes,
                 const TQRBandFrames& frames, QList<TQRItem>& items, double top = 0.0);

private:
    struct TFontMeasures {
        QFont Font;
        TQRTextMetrics Metrics;
        QHash<QString, double> Widths;
        // The widths of whole texts by their index, negative until measured: most texts print
        // on one line, found without hashing the text.
        std::vector<double> TextWidths;
    };

    double Width(TFontMeasures& measures, const QString& line);
    double TextWidth(TFontMeasures& measures, const std::vector<QString>& texts, quint32 index);
    // How wide a line of a word-wrapped element may be.
    double WrapWidth(const TQRElementDesign& element) const;

    TQRMargins FMargins;
    std::vector<TFontMeasures> FFonts;
};

// Adds the lines of a frame around a box.
void AddFrameLines(QList<TQRItem>& items, const QString& name, const TQRFrame& frame, const QRectF& box);
