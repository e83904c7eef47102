// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRBandPrinter.h"

#include <algorithm>
#include <cmath>

namespace {

// Tolerance on millimetres, far below what a printer resolves, so that a text exactly as high as
// its box still fits.
constexpr double Tolerance = 1e-6;

} // namespace

// Adds one Line mark per side that is asked for, in the order top, bottom, left, right, each named
// after the element or band it frames. Adjacent sides share their corner points.
void AddFrameLines(QList<TQRItem>& items, const QString& name, const TQRFrame& frame, const QRectF& box) {
    const auto addLine = [&](const QPointF& from, const QPointF& to) {
        TQRItem item;
        item.Kind = TQRItemKind::Line;
        item.Name = name;
        item.Line = QLineF(from, to);
        item.PenWidth = frame.Width;
        item.PenStyle = frame.Style;
        item.Color = frame.Color;
        items << item;
    };
    if (frame.DrawTop)
        addLine(box.topLeft(), box.topRight());
    if (frame.DrawBottom)
        addLine(box.bottomLeft(), box.bottomRight());
    if (frame.DrawLeft)
        addLine(box.topLeft(), box.bottomLeft());
    if (frame.DrawRight)
        addLine(box.topRight(), box.bottomRight());
}

// A linear search by QFont equality, so adding a font twice returns its first index. The index of
// an earlier font never changes, since fonts are only appended, and a new font's measure caches
// start empty.
int TQRBandPrinter::AddFont(const QFont& font) {
    for (size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i].Font == font)
            return static_cast<int>(i);
    FFonts.push_back({font, TQRTextMetrics(font), {}, {}});
    return static_cast<int>(FFonts.size()) - 1;
}

// In index order, so a font index kept by an element picks its QFont here.
QList<QFont> TQRBandPrinter::Fonts() const {
    QList<QFont> fonts;
    for (const TFontMeasures& measures : FFonts)
        fonts << measures.Metrics.Font();
    return fonts;
}

// An auto-sized element may reach the right margin: with a printable width of 190 and Left 20 it
// may wrap at 170.
double TQRBandPrinter::WrapWidth(const TQRElementDesign& element) const {
    return element.AutoSize ? FMargins.Width - element.Left : element.Width;
}

// Empty text gives no lines, so the element prints no text marks. Without word wrap the text is
// split only at its own line breaks.
QStringList TQRBandPrinter::Lines(const TQRElementDesign& element, const QString& text) const {
    if (text.isEmpty())
        return {};
    if (!element.WordWrap)
        return TQRTextMetrics::Paragraphs(text);
    return FFonts[static_cast<size_t>(element.Font)].Metrics.WrappedLines(text, WrapWidth(element));
}

// For example, Height 5 with a line height of 4.2 and 3 lines gives 12.6, while a single line
// keeps 5.
double TQRBandPrinter::StretchedHeight(const TQRElementDesign& element, qsizetype lineCount) const {
    if (!element.AutoStretch)
        return element.Height;
    const double lineHeight = FFonts[static_cast<size_t>(element.Font)].Metrics.LineHeight();
    return std::max(element.Height, static_cast<double>(lineCount) * lineHeight);
}

// Line widths are cached per font by the line's text, so a repeated value is measured once.
double TQRBandPrinter::Width(TFontMeasures& measures, const QString& line) {
    auto known = measures.Widths.constFind(line);
    if (known == measures.Widths.constEnd())
        known = measures.Widths.insert(line, measures.Metrics.Width(line));
    return *known;
}

// Keyed by the text's index rather than its content. The vector grows in one step to cover every
// text, with -1 marking "not measured". The cached width is reused on every later call, so it
// holds only while the same index names the same text.
double TQRBandPrinter::TextWidth(TFontMeasures& measures, const std::vector<QString>& texts, quint32 index) {
    if (index >= measures.TextWidths.size())
        measures.TextWidths.resize(std::max(texts.size(), size_t{index} + 1), -1.0);
    double& width = measures.TextWidths[index];
    if (width < 0.0)
        width = Width(measures, texts[index]);
    return width;
}

// growth keeps the largest overflow of any stretching element, and the band grows by that amount
// alone: elements stretched 3 and 5 mm add 5, not 8.
double TQRBandPrinter::Print(const TQRBandDesign& band, const std::vector<QString>& texts,
                             const quint32* textIndexes, const TQRBandFrames& frames, QList<TQRItem>& items,
                             double top) {
    double growth = 0.0;
    std::vector<double> widths;
    for (qsizetype e = 0; e < band.Elements.size(); ++e) {
        const TQRElementDesign& element = band.Elements[e];
        TFontMeasures& measures = FFonts[static_cast<size_t>(element.Font)];
        const QString& text = texts[textIndexes[e]];
        // Most texts are one line that fits, whose measure is known: no need to split or break.
        const bool singleParagraph =
            !text.isEmpty() && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
        const double textWidth = singleParagraph ? TextWidth(measures, texts, textIndexes[e]) : 0.0;
        // A single paragraph goes through on its cached whole-text width when it is not wrapped or
        // fits the wrap width. Anything else goes through Lines.
        const bool oneLine = singleParagraph && (!element.WordWrap || textWidth <= WrapWidth(element));
        QStringList lines = oneLine ? QStringList{text} : Lines(element, text);
        const double lineHeight = measures.Metrics.LineHeight();
        const double height = StretchedHeight(element, lines.size());
        // A fixed-height box keeps as many whole lines as fit, and at least one: a height of 10
        // with lines of 4.2 keeps 2. The tolerance keeps 2 lines when the height is exactly 8.4.
        if (!element.AutoStretch && lines.size() > 1)
            lines =
                lines.mid(0, std::max(1, static_cast<int>(std::floor((height + Tolerance) / lineHeight))));

        // The vector is reused from element to element; its entries match lines one for one.
        widths.clear();
        if (oneLine)
            widths.push_back(textWidth);
        else
            for (const QString& line : lines)
                widths.push_back(Width(measures, line));

        const Qt::Alignment horizontal = element.Alignment & Qt::AlignHorizontal_Mask;
        double boxLeft = FMargins.Left + element.Left;
        double boxWidth = element.Width;
        if (element.AutoSize) {
            boxWidth = widths.empty() ? 0.0 : *std::max_element(widths.begin(), widths.end());
            if (horizontal & Qt::AlignRight)
                boxLeft += element.Width - boxWidth;
            else if (horizontal & Qt::AlignHCenter)
                boxLeft += (element.Width - boxWidth) / 2.0;
        }

        // Each line is aligned within the box on its own and placed one line height below the
        // previous one, from the element's top.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double width = widths[static_cast<size_t>(i)];
            double left = boxLeft;
            if (horizontal & Qt::AlignRight)
                left = boxLeft + boxWidth - width;
            else if (horizontal & Qt::AlignHCenter)
                left = boxLeft + (boxWidth - width) / 2.0;
            items.append(TQRItem{.Kind = TQRItemKind::Text,
                                 .Name = element.Name,
                                 .Rect = QRectF(left, top + element.Top + static_cast<double>(i) * lineHeight,
                                                width, lineHeight),
                                 .Ascent = measures.Metrics.Ascent(),
                                 .Text = lines.at(i),
                                 .Font = measures.Metrics.Font(),
                                 .Line = {},
                                 .PenWidth = 0.0,
                                 .PenStyle = Qt::SolidLine,
                                 .Color = element.FontColor});
        }
        // Frames come from frames.Elements at the same index as the element, around the box at its
        // stretched height.
        AddFrameLines(items, element.Name, frames.Elements[e],
                      QRectF(boxLeft, top + element.Top, boxWidth, height));
        if (element.AutoStretch)
            growth = std::max(growth, height - element.Height);
    }
    // The band's frame spans the whole printable width at the band's final height.
    const double height = band.Height + growth;
    AddFrameLines(items, band.Name, frames.Band, QRectF(FMargins.Left, top, FMargins.Width, height));
    return height;
}
