// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The line layer of iCalendar (RFC 5545): long lines are folded at 75 octets and the lines end
// with CRLF; texts escape their backslashes, semicolons, commas and line breaks.

// Appends one content line to a calendar being written: folded, never inside a UTF-8 sequence,
// and ended by CRLF.
void AppendFoldedLine(QByteArray& calendar, const QByteArray& utf8Line);

QString EscapedIcalText(const QString& text);
QString UnescapedIcalText(const QString& text);

// One logical line of a calendar that is read, with the number of the physical line it began on.
struct TUnfoldedLine {
    QByteArray Text;
    int LineNumber = 0;
};

// The logical lines of a calendar: a byte order mark is skipped, lines may end with CRLF or LF
// alone, continuation lines are joined back (before the text is decoded, since a fold may cut a
// UTF-8 sequence) and empty lines are dropped.
QList<TUnfoldedLine> UnfoldedIcalLines(const QByteArray& data);
