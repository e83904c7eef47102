// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfReader.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace PdfReader {

namespace {

// 25.4 mm to the inch over 72 points to the inch gives about 0.3528 mm per point.
constexpr double MillimetresPerPoint = 25.4 / 72.0;

// Runs one of poppler's tools and gives what it printed; a failure, or a complaint about the
// file, fails the test.
QByteArray Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A run that lasts over 60 s, crashes or exits with a nonzero code records a failure with the
    // tool's error output and gives empty output, so callers parse nothing.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(u' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    const QString complaints = QString::fromUtf8(process.readAllStandardError());
    // An error-output line starting with Error or Warning, optionally after Syntax, Internal or
    // I/O, fails the test, but the output is still returned and parsed.
    static const QRegularExpression complaint(QStringLiteral("^(Syntax |Internal |I/O )?(Error|Warning)"),
                                              QRegularExpression::MultilineOption);
    if (complaints.contains(complaint))
        ADD_FAILURE() << program.toStdString() << " complains: " << complaints.toStdString();
    return process.readAllStandardOutput();
}

} // namespace

TPdfInfo Info(const QString& path) {
    const QString output = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {path}));
    TPdfInfo info;
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(output);
    // When a line is missing, the field keeps its default: 0 pages or an empty size.
    if (pages.hasMatch())
        info.Pages = pages.captured(1).toInt();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                           QRegularExpression::MultilineOption)
            .match(output);
    // A line like "Page size:   595.28 x 841.89 pts (A4)" gives QSizeF(595.28, 841.89), still in
    // points.
    if (size.hasMatch())
        info.PageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

QString LayoutText(const QString& path) {
    return QString::fromUtf8(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
}

QList<TPdfWord> Words(const QString& path, int page) {
    const QString number = QString::number(page);
    // -bbox writes XHTML whose word elements carry xMin, yMin, xMax and yMax in points; -f and -l
    // both set to the page keep only that page.
    QXmlStreamReader xml(
        Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
             number, QStringLiteral("-l"), number, path, QStringLiteral("-")}));
    QList<TPdfWord> words;
    while (!xml.atEnd()) {
        // Every node that is not the start of a word element is skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const auto millimetres = [&attributes](const char* name) {
            // For example, an xMin of 72 points becomes 25.4 mm.
            return attributes.value(QLatin1String(name)).toDouble() * MillimetresPerPoint;
        };
        const QRectF box(QPointF(millimetres("xMin"), millimetres("yMin")),
                         QPointF(millimetres("xMax"), millimetres("yMax")));
        // readElementText reads up to the word's end element, so the loop goes on past it.
        words << TPdfWord{xml.readElementText(), box};
    }
    return words;
}

QList<TPdfFont> Fonts(const QString& path) {
    // Below two heading lines, one line a font: name, type, encoding, emb, sub, uni, object ID.
    const QStringList lines = QString::fromUtf8(Run(QStringLiteral("pdffonts"), {path})).split(u'\n');
    QList<TPdfFont> fonts;
    static const QRegularExpression fields(
        QStringLiteral("^(\\S+)\\s+(.+?)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"));
    // The first two lines are the heading and its rule; any other line that does not match the
    // pattern, such as an empty trailing one, is skipped.
    for (const QString& line : lines.mid(2)) {
        const QRegularExpressionMatch match = fields.match(line);
        if (match.hasMatch())
            fonts << TPdfFont{match.captured(1), match.captured(2), match.captured(3),
                              match.captured(4) == QLatin1String("yes")};
    }
    return fonts;
}

QImage RenderPage(const QString& path, int page, int dotsPerInch) {
    const QString number = QString::number(page);
    // Every call writes to the same "rendu" file in the current directory; -singlefile keeps the
    // page number out of the name and -gray gives the .pgm extension, and if the tool failed the
    // image loads null.
    const QString image = QDir::current().filePath(QStringLiteral("rendu"));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-f"),
         number, QStringLiteral("-l"), number, QStringLiteral("-singlefile"), path, image});
    return QImage(image + QStringLiteral(".pgm"));
}

} // namespace PdfReader
