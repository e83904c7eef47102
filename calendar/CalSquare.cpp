// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/CalSquare.h"

#include "calendar/Canvas.h"

#include <QPainter>

// Any square whose client name differs from this value counts as booked; every square the model
// builds starts with it.
const QString FreeDayName = QStringLiteral("???");

namespace {

// Rectangles are given by their edges, right and bottom excluded, as the window's layout gives them.
QRect Edges(int left, int top, int right, int bottom) {
    // Width and height are the differences of the edges, so Edges(10, 30, 86, 47) is 76 by 17
    // pixels.
    return QRect(left, top, right - left, bottom - top);
}

// Initials of the weekdays, Sunday first.
constexpr char WeekdayLetters[] = "DLMMJVS";

constexpr QRgb Gray = 0x808080;

} // namespace

// QDate::dayOfWeek counts Monday as 1 and Sunday as 7, so the remainder by 7 puts Sunday at index
// 0: a Sunday gives 'D', a Monday 'L'. The outline is one pixel wider and taller than Width and
// Height, so a square 75 wide spans x from Left to Left + 75 and shares that line with the
// neighbouring square.
TCalSquare::TCalSquare(int Left, int Top, int Width, int Height, const QDate& Date, const QString& ClientName)
    : Left(Left), Top(Top), Width(Width), Height(Height), Day(Date.day()),
      DayLetter(WeekdayLetters[Date.dayOfWeek() % 7]),
      RectSquare(Edges(Left, Top, Left + Width + 1, Top + Height + 1)),
      RectLetter(Edges(Left + 2, Top + 2, Left + 16, Top + Height - 2)),
      RectDay(Edges(Left + 21, Top + 2, Left + 35, Top + Height - 2)),
      RectMark(Edges(Left + Width - 24, Top + 1, Left + Width - 4, Top + Height)), ClientName(ClientName),
      Date(Date), Color(clBtnFace) {}

void TCalSquare::Draw(QPainter& Canvas) const {
    // 'D' is Sunday's letter alone in the table, so the letter is enough to tell the weekday.
    const bool sunday = DayLetter == 'D';
    const QColor background = sunday ? QColor::fromRgb(Gray) : ToQColor(clBtnFace);
    // Weekday squares are not filled and show the window background, which is set to the same
    // button face colour.
    if (sunday)
        Canvas.fillRect(RectSquare, background);
    QFont font = Canvas.font();
    font.setBold(sunday);
    Canvas.setFont(font);
    TextOut(Canvas, RectLetter.topLeft(), QString(QLatin1Char(DayLetter)), Qt::black, background);
    TextOut(Canvas, RectDay.topLeft(), QString::number(Day), Qt::black, background);
    FrameRect(Canvas, RectSquare, Qt::black);
    // The mark sits between the outline's top and bottom lines, so painting it last leaves the
    // frame whole.
    if (Booked())
        Canvas.fillRect(RectMark, ToQColor(Color));
}
