// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRBand.h"

#include "platform/report/QuickRep.h"

// The report, as QObject parent, owns the band, and appending to FBands makes the bands print in
// the order they were created.
TQRBand::TQRBand(TQuickRep* report, const QString& name, TQRBandType bandType, double height)
    : QObject(report), BandType(bandType), Height(height), FReport(report) {
    setObjectName(name);
    report->FBands.append(this);
}
