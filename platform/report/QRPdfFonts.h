// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <utility>

// How a font of a report is written with one of the standard fonts every PDF reader has: the
// faces of Helvetica, whose glyph widths are those of Arial and of Liberation Sans. Nothing is
// embedded; the reader brings the glyphs. Sizes and underlines are in points.
struct TQRPdfFont {
    QFont Font;
    // The face's name among the page resources.
    QByteArray Resource;
    double Points = 0.0;
    bool Underline = false;
    double UnderlinePosition = 0.0;
    double UnderlineWidth = 0.0;
};

// The standard fonts that stand for a document's fonts.
class TQRPdfFonts {
public:
    explicit TQRPdfFonts(const QList<QFont>& fonts);

    // False when a font cannot be written so: a face whose widths differ from Helvetica's, a size
    // in pixels, a decoration or spacing that a plain string does not carry.
    bool CoverAll() const { return FCoverAll; }
    // The standard font of one of the document's fonts.
    const TQRPdfFont& Of(const QFont& font) const;
    // Each face used, by its resource name, as a PDF font dictionary.
    QList<std::pair<QByteArray, QByteArray>> Dictionaries() const;

private:
    QList<TQRPdfFont> FFonts;
    QList<int> FFacesUsed;
    bool FCoverAll = true;
};
