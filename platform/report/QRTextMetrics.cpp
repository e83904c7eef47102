// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRTextMetrics.h"

#include <QImage>
#include <QTextLayout>

namespace {

// Fonts are measured in dots of a 1200 dpi device and converted to millimetres: one dot is 25.4 /
// 1200 ≈ 0.0212 mm, so an advance of 1200 dots is 25.4 mm.
constexpr double DotsPerInch = 1200.0;
constexpr double MillimetresPerDot = 25.4 / DotsPerInch;

// A device of printer resolution that fonts are measured against; no pixel is ever painted.
const QImage& MeasuringDevice() {
    // The device is built once, on the first call, and shared by every metrics object. At 1200 dpi
    // it holds qRound(1200 / 0.0254) = 47244 dots per metre.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(DotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// Only the end of the text is trimmed. A line that a layout breaks at a space then does not end
// with that space, and leading indentation stays.
QString WithoutTrailingSpaces(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

QFont TQRTextMetrics::PrintFont(const QFont& font) {
    QFont printFont = font;
    printFont.setHintingPreference(QFont::PreferNoHinting);
    return printFont;
}

// Text without any line break comes back as a one-item list, so an empty text gives one empty
// paragraph. "\r\n" becomes "\n" before a lone '\r' does, so that pair counts as one break and not
// two.
QStringList TQRTextMetrics::Paragraphs(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return {text};
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines.split(QLatin1Char('\n'));
}

// Members initialise in declaration order, so FFont already holds the unhinted font when FMetrics
// measures it against the 1200 dpi device.
TQRTextMetrics::TQRTextMetrics(const QFont& font)
    : FFont(PrintFont(font)), FMetrics(FFont, &MeasuringDevice()),
      FLineHeight(FMetrics.lineSpacing() * MillimetresPerDot),
      FAscent(FMetrics.ascent() * MillimetresPerDot) {}

double TQRTextMetrics::Width(const QString& text) const {
    return FMetrics.horizontalAdvance(text) * MillimetresPerDot;
}

double TQRTextMetrics::UnderlinePosition() const {
    return FMetrics.underlinePos() * MillimetresPerDot;
}

double TQRTextMetrics::UnderlineWidth() const {
    return FMetrics.lineWidth() * MillimetresPerDot;
}

// A paragraph that fits the width is kept whole without building a layout; an empty one fits and
// stays as an empty line.
QStringList TQRTextMetrics::WrappedLines(const QString& text, double width) const {
    QStringList lines;
    for (const QString& paragraph : Paragraphs(text)) {
        if (Width(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, FFont, &MeasuringDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The layout measures in device dots, so the width in millimetres is converted back:
            // 50 mm gives 50 / (25.4 / 1200) ≈ 2362 dots.
            line.setLineWidth(width / MillimetresPerDot);
            lines << WithoutTrailingSpaces(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}
