// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRLabel.h"

TQRLabel::TQRLabel(TQRBand* band, const QString& name, const QString& caption)
    : TQRPrintable(band, name), Caption(caption) {}

// The record index is ignored: every row prints the same caption.
QString TQRLabel::PrintText(int) const {
    return Caption;
}
