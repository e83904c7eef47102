// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRPdfWriter.h"

#include "platform/Error.h"
#include "platform/report/QRDocument.h"
#include "platform/report/QRPdfFile.h"
#include "platform/report/QRPdfFonts.h"
#include "platform/report/QRPdfPageContent.h"
#include "platform/report/QRWinAnsi.h"

#include <QCoreApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

namespace {

// The zlib level of the pages' content streams, 0 to leave them as they are. A list repeats its
// labels, dates and amounts from block to block: the fastest level makes the file five to six
// times smaller for about a tenth more of the writing time, and higher levels gain little more.
constexpr int ContentCompressionLevel = 1;

constexpr double PointsPerMillimetre = 72.0 / 25.4;

// A text prints its lines apart: its line breaks are never written.
bool LinesCanBeEncoded(const QString& text) {
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            continue;
        if (!QRWinAnsi::CanEncode(QStringView(text).sliced(lineStart, i - lineStart)))
            return false;
        lineStart = i + 1;
    }
    return true;
}

// Whether every text of the document can be written in the standard fonts, so that it prints as
// the preview shows it.
bool FitsStandardFonts(const TQRDocument& document, const TQRPdfFonts& fonts) {
    return fonts.CoverAll() &&
           std::all_of(document.Texts().begin(), document.Texts().end(), LinesCanBeEncoded);
}

// A PDF text string in UTF-16, which holds any text.
QByteArray TextString(const QString& text) {
    QByteArray hex = "<FEFF";
    for (const QChar character : text)
        hex += QByteArray::number(character.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

QByteArray Points(double millimetres) {
    return QByteArray::number(millimetres * PointsPerMillimetre, 'f', 2);
}

bool WriteWithStandardFonts(QSaveFile& file, const TQRDocument& document, const TQRPdfFonts& fonts,
                            const TQRPaintProgress& progress) {
    TQRPdfFile pdf(file, ContentCompressionLevel);
    const int catalog = pdf.NewObject();
    const int pageTree = pdf.NewObject();
    const int information = pdf.NewObject();
    const int resources = pdf.NewObject();
    pdf.WriteObject(catalog, "<< /Type /Catalog /Pages " + TQRPdfFile::Reference(pageTree) + " >>");
    pdf.WriteObject(information, "<< /Title " + TextString(document.Title) + " /Creator " +
                                     TextString(QCoreApplication::applicationName()) + " >>");
    QByteArray fontEntries;
    for (const auto& [name, dictionary] : fonts.Dictionaries()) {
        const int font = pdf.NewObject();
        pdf.WriteObject(font, dictionary);
        fontEntries += " /" + name + ' ' + TQRPdfFile::Reference(font);
    }
    pdf.WriteObject(resources, "<< /ProcSet [/PDF /Text] /Font <<" + fontEntries + " >> >>");

    const QSizeF paper = document.PaperSize();
    TQRPdfPageContent content(fonts, paper.height());
    // A PDF has at least one page, blank if need be.
    const int pageCount = std::max(1, document.PageCount());
    QByteArray kids;
    for (int index = 0; index < pageCount; ++index) {
        if (progress && !progress(index, pageCount))
            return false;
        const int stream = pdf.NewObject();
        pdf.WriteStream(stream, content.Build(document.Page(index)));
        const int page = pdf.NewObject();
        pdf.WriteObject(page, "<< /Type /Page /Parent " + TQRPdfFile::Reference(pageTree) + " /Contents " +
                                  TQRPdfFile::Reference(stream) + " >>");
        kids += TQRPdfFile::Reference(page) + ' ';
    }
    // The pages share their paper and resources through the page tree.
    pdf.WriteObject(pageTree, "<< /Type /Pages /MediaBox [0 0 " + Points(paper.width()) + ' ' +
                                  Points(paper.height()) + "] /Resources " +
                                  TQRPdfFile::Reference(resources) + " /Count " +
                                  QByteArray::number(pageCount) + " /Kids [" + kids + "] >>");
    pdf.Finish(catalog, information);
    return true;
}

// Qt's PDF engine embeds the glyphs of any script; the PDF is larger and slower to write.
bool WriteThroughQt(QSaveFile& file, const TQRDocument& document, const TQRPaintProgress& progress) {
    QPdfWriter writer(&file);
    writer.setTitle(document.Title);
    writer.setCreator(QCoreApplication::applicationName());
    writer.setPageLayout(QPageLayout(document.PageSize, document.Orientation, QMarginsF()));
    return PaintReport(writer, document, progress);
}

} // namespace

bool WriteReportPdf(const TQRDocument& document, const QString& path, const TQRPaintProgress& progress) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EPlatformError(
            QStringLiteral("Le fichier « %1 » ne peut pas être créé : %2").arg(path, file.errorString()));
    const TQRPdfFonts fonts(document.Fonts());
    const bool written = FitsStandardFonts(document, fonts)
                             ? WriteWithStandardFonts(file, document, fonts, progress)
                             : WriteThroughQt(file, document, progress);
    if (!written) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        throw EPlatformError(
            QStringLiteral("Le fichier « %1 » n'a pas pu être écrit : %2").arg(path, file.errorString()));
    return true;
}
