// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

// Four one-pixel fills instead of a pen outline: QRect's right() is left()+width()-1 and bottom()
// is top()+height()-1, so a rectangle 10 wide at x=0 gets its right line at x=9, inside it.
void FrameRect(QPainter& Canvas, const QRect& Rect, const QColor& Color) {
    Canvas.fillRect(Rect.left(), Rect.top(), Rect.width(), 1, Color);
    Canvas.fillRect(Rect.left(), Rect.bottom(), Rect.width(), 1, Color);
    Canvas.fillRect(Rect.left(), Rect.top(), 1, Rect.height(), Color);
    Canvas.fillRect(Rect.right(), Rect.top(), 1, Rect.height(), Color);
}

void TextOut(QPainter& Canvas, const QPoint& TopLeft, const QString& Text, const QColor& TextColor,
             const QColor& Background) {
    const QFontMetrics metrics(Canvas.font());
    // The box is one font line high and exactly as wide as the text's advance, so only that area
    // gets the background.
    const QRect box(TopLeft, QSize(metrics.horizontalAdvance(Text), metrics.height()));
    Canvas.fillRect(box, Background);
    Canvas.setPen(TextColor);
    Canvas.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Text);
}
