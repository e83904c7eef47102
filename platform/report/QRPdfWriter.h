#pragma once

#include "platform/report/QRPainter.h"

class TQRDocument;

// Writes the document to a PDF file, replacing the file if it exists. The pages go to a temporary
// file beside it that takes its name only once complete, so that a failure, or a progress that
// stops the writing, leaves no partial file and the old file as it was. Returns false when the
// progress stopped it.
bool WriteReportPdf(const TQRDocument& document, const QString& path, const TQRPaintProgress& progress = {});
