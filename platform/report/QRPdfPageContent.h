// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/report/QRPageModel.h"

#include <QByteArrayView>
#include <QRgb>
#include <string>
#include <vector>

class TQRPdfFonts;
struct TQRPdfFont;

// The content stream of a laid-out page in PDF's operators: each text as one string in its
// standard font, each line as a path, each change of font, colour or pen written once. Positions
// go from millimetres below the paper's top edge to points above its bottom edge, in hundredths
// of a point, far finer than any printer.
class TQRPdfPageContent {
public:
    // The paper's height in millimetres.
    TQRPdfPageContent(const TQRPdfFonts& fonts, double paperHeight);

    // The content of this page, in a buffer that the next page reuses. The page's texts must be
    // written in the fonts given and encodable in WinAnsi.
    QByteArrayView Build(const TQRPage& page);

private:
    struct TUnderline {
        qint64 Left;
        qint64 Bottom;
        qint64 Width;
        qint64 Height;
        QRgb Color;
    };

    void AddText(const TQRItem& item);
    void AddLine(const TQRItem& item);
    void BeginText();
    // Closes the text object and draws the underlines of its texts, which are paths.
    void EndText();
    void SetFillColor(QRgb color);
    void SetStroke(const TQRItem& line);

    void AppendPoints(qint64 hundredths);
    void AppendColor(QRgb color, const char* grayOperator, const char* rgbOperator);
    void AppendString(const QString& text);

    const TQRPdfFonts& FFonts;
    qint64 FPaperHeight;
    std::string FBytes;

    // The graphics state as the content stands, which each page begins afresh.
    bool FInText = false;
    // The font of the last text, and the one the reader was last told to use.
    const TQRPdfFont* FFont = nullptr;
    const TQRPdfFont* FTextFont = nullptr;
    qint64 FLineStartX = 0;
    qint64 FLineStartY = 0;
    QRgb FFillColor = 0;
    QRgb FStrokeColor = 0;
    double FPenWidth = 0.0;
    Qt::PenStyle FPenStyle = Qt::SolidLine;
    std::vector<TUnderline> FUnderlines;
};
