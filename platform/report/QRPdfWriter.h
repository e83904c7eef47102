// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/report/QRPainter.h"

class TQRDocument;

// Writes the document to a PDF file, replacing the file if it exists. The pages go to a temporary
// file beside it that takes its name only once complete, so that a failure, or a progress that
// stops the writing, leaves no partial file and the old file as it was. Returns false when the
// progress stopped it.
// Texts are written as whole strings in the standard fonts that every PDF reader has, which is
// fast and small, whenever the document's fonts and every one of its texts allow it, as French
// text does. Otherwise the document goes through Qt's PDF engine, which embeds the glyphs of any
// script.
bool WriteReportPdf(const TQRDocument& document, const QString& path, const TQRPaintProgress& progress = {});
