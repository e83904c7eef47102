// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportElements.h"

#include "platform/report/QRDBText.h"
#include "platform/report/QRLabel.h"

namespace ReportElements {

// Bold picks the QFont::Bold weight and otherwise Normal, and underline is set apart from the
// weight, so Arial(8, false, true) gives an 8-point, regular, underlined font.
QFont Arial(int points, bool bold, bool underline) {
    QFont font(QStringLiteral("Arial"), points, bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(underline);
    return font;
}

// The label starts at the given corner, one LineHeight high and 0 wide; AutoSize then leaves its
// width to the caption.
TQRLabel* AutoSizeLabel(TQRBand* band, const QString& name, const QString& caption, double left, double top,
                        const QFont& font) {
    auto* label = new TQRLabel(band, name, caption);
    label->SetBounds(left, top, 0.0, LineHeight);
    label->AutoSize = true;
    label->Font = font;
    return label;
}

// Works like AutoSizeLabel, but the printed text comes from the dataField column of the report's
// data set.
TQRDBText* AutoSizeField(TQRBand* band, const QString& name, const QString& dataField, double left,
                         double top, const QFont& font) {
    auto* field = new TQRDBText(band, name, dataField);
    field->SetBounds(left, top, 0.0, LineHeight);
    field->AutoSize = true;
    field->Font = font;
    return field;
}

// Not auto-sized: the box is 190.8 wide from the band's origin whatever the caption's length.
TQRLabel* TitleLabel(TQRBand* band, const QString& name, const QString& caption, const QFont& font) {
    auto* label = new TQRLabel(band, name, caption);
    label->SetBounds(0.0, 0.0, 190.8, LineHeight);
    label->Font = font;
    label->Frame = {.DrawTop = true, .DrawBottom = true, .DrawLeft = true, .DrawRight = true};
    return label;
}

} // namespace ReportElements
