// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/CalendarColors.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(TColor color) {
    // Looked up in the application palette at each call; other values are plain RGB.
    if (color == clBtnFace)
        return QGuiApplication::palette().color(QPalette::Button);
    return QColor::fromRgb(color);
}
