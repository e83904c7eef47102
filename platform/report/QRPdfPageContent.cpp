// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRPdfPageContent.h"

#include "platform/report/QRPdfFonts.h"
#include "platform/report/QRWinAnsi.h"

#include <array>
#include <cmath>
#include <span>

namespace {

// 7200 hundredths of a point to the inch over 25.4 mm per inch: 10 mm gives llround(2834.6) =
// 2835.
constexpr double HundredthsOfPointPerMillimetre = 7200.0 / 25.4;

qint64 Hundredths(double points) {
    return std::llround(points * 100.0);
}

qint64 FromMillimetres(double millimetres) {
    return std::llround(millimetres * HundredthsOfPointPerMillimetre);
}

// Appends a number given in units of 10^-decimals, with no trailing zero after the point.
void AppendFixed(std::string& bytes, qint64 value, int decimals) {
    // Digits are written backwards from the end of the buffer. 24 places hold the 20 digits of the
    // largest 64-bit magnitude together with the point and the sign.
    std::array<char, 24> digits;
    char* const end = digits.data() + digits.size();
    char* at = end;
    const bool negative = value < 0;
    auto rest = static_cast<quint64>(negative ? -value : value);
    bool significant = false;
    // The fraction's digits come least significant first, so zeros are dropped until the first
    // nonzero one: with 2 decimals, 1250 writes "12.5", 1205 writes "12.05" and 1200 writes "12".
    for (int i = 0; i < decimals; ++i, rest /= 10) {
        const auto digit = static_cast<char>(rest % 10);
        significant = significant || digit != 0;
        if (significant)
            *--at = static_cast<char>('0' + digit);
    }
    if (significant)
        *--at = '.';
    // The do-while writes at least one integer digit, so 5 gives "0.05" and 0 gives "0".
    do {
        *--at = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        *--at = '-';
    bytes.append(at, static_cast<size_t>(end - at));
}

// Qt's dash patterns, in pen widths.
std::span<const double> DashPattern(Qt::PenStyle style) {
    static constexpr std::array<double, 2> dash = {4, 2};
    static constexpr std::array<double, 2> dot = {1, 2};
    static constexpr std::array<double, 4> dashDot = {4, 2, 1, 2};
    static constexpr std::array<double, 6> dashDotDot = {4, 2, 1, 2, 1, 2};
    switch (style) {
    case Qt::DashLine:
        return dash;
    case Qt::DotLine:
        return dot;
    case Qt::DashDotLine:
        return dashDot;
    case Qt::DashDotDotLine:
        return dashDotDot;
    default:
        // Any other style, solid included, gives an empty array, written "[] 0 d", which PDF draws
        // as a solid line.
        return {};
    }
}

} // namespace

TQRPdfPageContent::TQRPdfPageContent(const TQRPdfFonts& fonts, double paperHeight)
    : FFonts(fonts), FPaperHeight(FromMillimetres(paperHeight)) {}

QByteArrayView TQRPdfPageContent::Build(const TQRPage& page) {
    // The values below are PDF's own at the start of a content stream: black fill and stroke,
    // width 1, solid. The setters write only changes against them, so they must agree with what
    // the reader assumes.
    FBytes.clear();
    FInText = false;
    FFont = nullptr;
    FTextFont = nullptr;
    FFillColor = qRgb(0, 0, 0);
    FStrokeColor = qRgb(0, 0, 0);
    FPenWidth = 1.0;
    FPenStyle = Qt::SolidLine;
    // Lines end square, as the painter draws them.
    FBytes.append("2 J\n");
    for (const TQRItem& item : page.Items) {
        if (item.Kind == TQRItemKind::Text)
            AddText(item);
        else
            AddLine(item);
    }
    EndText();
    // The view points into FBytes, so it stays valid only until the next Build.
    return QByteArrayView(FBytes.data(), static_cast<qsizetype>(FBytes.size()));
}

void TQRPdfPageContent::AddText(const TQRItem& item) {
    if (item.Text.isEmpty())
        return;
    BeginText();
    // Keeping the last font spares the linear search of Of for consecutive texts in the same font.
    if (FFont == nullptr || !(FFont->Font == item.Font))
        FFont = &FFonts.Of(item.Font);
    // An underlined font and its plain twin are one font to the reader.
    if (FTextFont == nullptr || FTextFont->Resource != FFont->Resource ||
        FTextFont->Points != FFont->Points) {
        FTextFont = FFont;
        FBytes.append(1, '/')
            .append(FFont->Resource.constData(), static_cast<size_t>(FFont->Resource.size()))
            .append(1, ' ');
        AppendPoints(Hundredths(FFont->Points));
        FBytes.append(" Tf\n");
    }
    SetFillColor(item.Color.rgb());
    const qint64 x = FromMillimetres(item.Rect.left());
    // The baseline lies Ascent below the top of the text's box, and PDF measures upward from the
    // bottom. On 297 mm paper (84189), a top of 20 mm and an ascent of 3 mm give 23 mm, or 6520,
    // so y = 77669.
    const qint64 y = FPaperHeight - FromMillimetres(item.Rect.top() + item.Ascent);
    // Td moves relative to the start of the previous line in this text object, hence the
    // differences; BeginText sets that start to 0, 0 at each BT.
    AppendPoints(x - FLineStartX);
    FBytes.push_back(' ');
    AppendPoints(y - FLineStartY);
    FBytes.append(" Td ");
    FLineStartX = x;
    FLineStartY = y;
    AppendString(item.Text);
    FBytes.append(" Tj\n");
    // Underlines are paths, which PDF does not take inside a text object, so they are queued for
    // EndText. The rectangle's bottom lies half its thickness below the underline position, which
    // centres it there.
    if (FFont->Underline) {
        const qint64 height = Hundredths(FFont->UnderlineWidth);
        FUnderlines.push_back({x, y - Hundredths(FFont->UnderlinePosition) - height / 2,
                               FromMillimetres(item.Rect.width()), height, FFillColor});
    }
}

void TQRPdfPageContent::AddLine(const TQRItem& item) {
    if (item.PenStyle == Qt::NoPen)
        return;
    // Closing the text object here also draws the underlines queued so far, before the line.
    EndText();
    SetStroke(item);
    AppendPoints(FromMillimetres(item.Line.x1()));
    FBytes.push_back(' ');
    AppendPoints(FPaperHeight - FromMillimetres(item.Line.y1()));
    FBytes.append(" m ");
    AppendPoints(FromMillimetres(item.Line.x2()));
    FBytes.push_back(' ');
    AppendPoints(FPaperHeight - FromMillimetres(item.Line.y2()));
    FBytes.append(" l S\n");
}

void TQRPdfPageContent::BeginText() {
    if (FInText)
        return;
    FBytes.append("BT\n");
    FInText = true;
    FLineStartX = 0;
    FLineStartY = 0;
}

void TQRPdfPageContent::EndText() {
    if (!FInText)
        return;
    FBytes.append("ET\n");
    FInText = false;
    // Each underline takes the fill colour of its text. The fill set here stays in effect, and the
    // next SetFillColor compares against it.
    for (const TUnderline& underline : FUnderlines) {
        SetFillColor(underline.Color);
        AppendPoints(underline.Left);
        FBytes.push_back(' ');
        AppendPoints(underline.Bottom);
        FBytes.push_back(' ');
        AppendPoints(underline.Width);
        FBytes.push_back(' ');
        AppendPoints(underline.Height);
        FBytes.append(" re f\n");
    }
    FUnderlines.clear();
}

void TQRPdfPageContent::SetFillColor(QRgb color) {
    if (color == FFillColor)
        return;
    FFillColor = color;
    AppendColor(color, " g\n", " rg\n");
}

void TQRPdfPageContent::SetStroke(const TQRItem& line) {
    const QRgb color = line.Color.rgb();
    if (color != FStrokeColor) {
        FStrokeColor = color;
        AppendColor(color, " G\n", " RG\n");
    }
    if (line.PenWidth != FPenWidth) {
        FPenWidth = line.PenWidth;
        AppendPoints(Hundredths(line.PenWidth));
        FBytes.append(" w\n");
    }
    if (line.PenStyle != FPenStyle) {
        FPenStyle = line.PenStyle;
        // A pen of no width is the thinnest the device draws; its dashes are a point long.
        const double unit = line.PenWidth > 0.0 ? line.PenWidth : 1.0;
        FBytes.push_back('[');
        // At a pen width of 0.5, DashDotLine writes "[2 1 0.5 1 ] 0 d".
        for (const double length : DashPattern(line.PenStyle)) {
            AppendPoints(Hundredths(length * unit));
            FBytes.push_back(' ');
        }
        FBytes.append("] 0 d\n");
    }
}

void TQRPdfPageContent::AppendPoints(qint64 hundredths) {
    AppendFixed(FBytes, hundredths, 2);
}

void TQRPdfPageContent::AppendColor(QRgb color, const char* grayOperator, const char* rgbOperator) {
    // Each component goes from 0–255 to 0–1 in thousandths: 128 gives lround(501.96) = 502,
    // written "0.502", and 255 gives "1".
    const auto component = [this](int value) { AppendFixed(FBytes, std::lround(value * 1000.0 / 255.0), 3); };
    // A gray is written as one operand with g or G instead of three.
    if (qRed(color) == qGreen(color) && qGreen(color) == qBlue(color)) {
        component(qRed(color));
        FBytes.append(grayOperator);
        return;
    }
    component(qRed(color));
    FBytes.push_back(' ');
    component(qGreen(color));
    FBytes.push_back(' ');
    component(qBlue(color));
    FBytes.append(rgbOperator);
}

void TQRPdfPageContent::AppendString(const QString& text) {
    FBytes.push_back('(');
    for (const QChar character : text) {
        const char byte = QRWinAnsi::Encode(character);
        // These three bytes would end or escape the literal string, so each is preceded by a
        // backslash.
        if (byte == '(' || byte == ')' || byte == '\\')
            FBytes.push_back('\\');
        FBytes.push_back(byte);
    }
    FBytes.push_back(')');
}
