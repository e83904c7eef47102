// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/TextBoundary.h"

#include <QTextBoundaryFinder>

QString LeftWholeCharacters(const QString& text, qsizetype size) {
    if (text.size() <= size)
        return text;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    boundaries.setPosition(size);
    const qsizetype end = boundaries.isAtBoundary() ? size : boundaries.toPreviousBoundary();
    // toPreviousBoundary gives -1 when there is no boundary, so the result is empty.
    return text.left(end < 0 ? 0 : end);
}
