// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRPrintable.h"

#include "platform/report/QRBand.h"
#include "platform/report/QuickRep.h"

// The band becomes the element's QObject parent. The element starts with a copy of the report's
// font, and is appended after the band's earlier elements.
TQRPrintable::TQRPrintable(TQRBand* band, const QString& name)
    : QObject(band), Font(band->Report()->Font), FBand(band) {
    setObjectName(name);
    band->FElements.append(this);
}

void TQRPrintable::SetBounds(double left, double top, double width, double height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}
