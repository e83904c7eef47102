// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A written PDF file as an independent reader sees it: poppler's command-line tools. Each helper
// fails the current test when the tool fails or complains of the file.
namespace PdfReader {

struct TPdfInfo {
    int Pages = 0;
    // In points.
    QSizeF PageSize;
};

// One word that the reader found on a page, and its box in millimetres from the paper's
// top-left corner.
struct TPdfWord {
    QString Text;
    QRectF Box;
};

// One font the file uses: its name, its type and whether its glyphs are in the file.
struct TPdfFont {
    QString Name;
    QString Type;
    QString Encoding;
    bool Embedded = false;
};

TPdfInfo Info(const QString& path);
// The text of every page, laid out as on the paper.
QString LayoutText(const QString& path);
// The words of one page, counted from 1.
QList<TPdfWord> Words(const QString& path, int page);
QList<TPdfFont> Fonts(const QString& path);
// One page, counted from 1, in shades of gray at the resolution given.
QImage RenderPage(const QString& path, int page, int dotsPerInch);

} // namespace PdfReader
