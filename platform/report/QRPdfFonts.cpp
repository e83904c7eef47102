// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRPdfFonts.h"

#include "platform/Error.h"
#include "platform/report/QRTextMetrics.h"

#include <QFontInfo>
#include <algorithm>
#include <array>

namespace {

// 72 points to the inch over 25.4 millimetres to the inch turns the underline metrics, given in
// millimetres, into points: 1 mm gives about 2.835 pt.
constexpr double PointsPerMillimetre = 72.0 / 25.4;

// Indexed by bold + 2 * oblique.
constexpr std::array<const char*, 4> HelveticaFaces = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                                       "Helvetica-BoldOblique"};

// Faces drawn to Helvetica's widths, as the system finds them for a family asked for.
bool HasHelveticasWidths(const QFont& font) {
    // QFontInfo names the family the system actually matched, not the one asked for. A font that
    // asks for Arial but resolves to some other family therefore fails. The comparison ignores
    // case.
    static const QStringList families = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                         QStringLiteral("Arial"),           QStringLiteral("Helvetica"),
                                         QStringLiteral("Nimbus Sans"),     QStringLiteral("Nimbus Sans L")};
    return families.contains(QFontInfo(font).family(), Qt::CaseInsensitive);
}

// A percentage of 0 is the spacing of a font that was never given one.
bool HasNormalLetterSpacing(const QFont& font) {
    // With PercentageSpacing, 100 is the normal spacing; with absolute spacing, only 0 adds
    // nothing between letters.
    const double spacing = font.letterSpacing();
    return font.letterSpacingType() == QFont::PercentageSpacing ? spacing == 0.0 || spacing == 100.0
                                                                : spacing == 0.0;
}

bool IsPlain(const QFont& font) {
    // pointSizeF() is -1 for a font sized in pixels, so the first test rejects it.
    return font.pointSizeF() > 0.0 && !font.strikeOut() && !font.overline() && HasNormalLetterSpacing(font) &&
           font.wordSpacing() == 0.0 && font.capitalization() == QFont::MixedCase &&
           (font.stretch() == QFont::AnyStretch || font.stretch() == QFont::Unstretched);
}

} // namespace

TQRPdfFonts::TQRPdfFonts(const QList<QFont>& fonts) {
    for (const QFont& font : fonts) {
        // A rejected font is not recorded, so Of throws for it; the writer checks CoverAll before
        // choosing this path.
        if (!IsPlain(font) || !HasHelveticasWidths(font)) {
            FCoverAll = false;
            continue;
        }
        // Bold adds 1 and any style but normal adds 2. A bold italic font gives 3:
        // Helvetica-BoldOblique, with resource "F4".
        const int face = (font.bold() ? 1 : 0) + (font.style() == QFont::StyleNormal ? 0 : 2);
        if (!FFacesUsed.contains(face))
            FFacesUsed << face;
        const TQRTextMetrics metrics(font);
        FFonts << TQRPdfFont{font,
                             "F" + QByteArray::number(face + 1),
                             font.pointSizeF(),
                             font.underline(),
                             metrics.UnderlinePosition() * PointsPerMillimetre,
                             metrics.UnderlineWidth() * PointsPerMillimetre};
    }
}

const TQRPdfFont& TQRPdfFonts::Of(const QFont& font) const {
    const auto found = std::find_if(FFonts.begin(), FFonts.end(),
                                    [&font](const TQRPdfFont& pdf) { return pdf.Font == font; });
    if (found == FFonts.end())
        throw EPlatformError(
            QStringLiteral("La police « %1 » n'a pas été préparée pour le PDF.").arg(font.family()));
    return *found;
}

QList<std::pair<QByteArray, QByteArray>> TQRPdfFonts::Dictionaries() const {
    QList<std::pair<QByteArray, QByteArray>> dictionaries;
    // The names built here match the Resource each font stored in the constructor, so every Tf the
    // page content writes names one of these entries.
    for (const int face : FFacesUsed)
        dictionaries.append({"F" + QByteArray::number(face + 1),
                             QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + HelveticaFaces[face] +
                                 " /Encoding /WinAnsiEncoding >>"});
    return dictionaries;
}
