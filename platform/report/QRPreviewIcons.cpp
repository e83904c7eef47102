// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRPreviewIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <functional>

namespace {

// Drawn large and scaled down by the icon, so that they stay sharp on a screen at twice the scale.
constexpr int Side = 48;

QIcon Drawn(const QString& themeName, const std::function<void(QPainter&)>& draw) {
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(QPalette().color(QPalette::WindowText), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

// A magnifying glass, with a plus or a minus in its lens.
QIcon Magnifier(const QString& themeName, bool plus) {
    return Drawn(themeName, [plus](QPainter& painter) {
        painter.drawEllipse(QPointF(20, 20), 14, 14);
        painter.drawLine(QPointF(30, 30), QPointF(43, 43));
        painter.drawLine(QPointF(13, 20), QPointF(27, 20));
        if (plus)
            painter.drawLine(QPointF(20, 13), QPointF(20, 27));
    });
}

// A sheet of paper, with what a fit does to it drawn inside.
QIcon Sheet(const QString& themeName, const std::function<void(QPainter&)>& inside) {
    return Drawn(themeName, [&inside](QPainter& painter) {
        painter.drawRect(QRectF(10, 4, 28, 40));
        inside(painter);
    });
}

void Arrow(QPainter& painter, const QPointF& from, const QPointF& to) {
    const QPointF along = (to - from) / QLineF(from, to).length() * 6.0;
    const QPointF across(-along.y(), along.x());
    painter.drawLine(from, to);
    painter.drawLine(to, to - along + across);
    painter.drawLine(to, to - along - across);
}

} // namespace

namespace QRPreviewIcons {

QIcon ZoomIn() {
    return Magnifier(QStringLiteral("zoom-in"), true);
}

QIcon ZoomOut() {
    return Magnifier(QStringLiteral("zoom-out"), false);
}

QIcon FitWidth() {
    return Sheet(QStringLiteral("zoom-fit-width"), [](QPainter& painter) {
        Arrow(painter, QPointF(24, 24), QPointF(4, 24));
        Arrow(painter, QPointF(24, 24), QPointF(44, 24));
    });
}

QIcon FitPage() {
    return Sheet(QStringLiteral("zoom-fit-best"), [](QPainter& painter) {
        Arrow(painter, QPointF(24, 16), QPointF(24, 8));
        Arrow(painter, QPointF(24, 32), QPointF(24, 40));
    });
}

QIcon Print() {
    return Drawn(QStringLiteral("document-print"), [](QPainter& painter) {
        painter.drawRect(QRectF(14, 4, 20, 14));
        painter.drawRoundedRect(QRectF(4, 18, 40, 18), 4, 4);
        painter.drawRect(QRectF(14, 30, 20, 14));
    });
}

} // namespace QRPreviewIcons
