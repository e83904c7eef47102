// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/IcalLines.h"

namespace {

constexpr int FoldWidth = 75;

bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

void AppendFoldedLine(QByteArray& calendar, const QByteArray& utf8Line) {
    qsizetype from = 0;
    // A continuation line starts with a space, which counts in its 75 octets.
    int width = FoldWidth;
    while (utf8Line.size() - from > width) {
        qsizetype cut = from + width;
        // The cut steps back from the 75th octet while it lands on a continuation byte (10xxxxxx),
        // so a piece ends before a multi-byte character rather than inside it. Pieces can
        // therefore be up to three octets shorter than the width.
        while (cut > from && IsUtf8Continuation(utf8Line[cut]))
            --cut;
        calendar.append(utf8Line.constData() + from, cut - from);
        calendar.append("\r\n ");
        from = cut;
        // From the second piece on, only 74 octets are taken, because the leading space counts. An
        // 80-octet ASCII line becomes 75 octets, then a space and the last 5.
        width = FoldWidth - 1;
    }
    calendar.append(utf8Line.constData() + from, utf8Line.size() - from);
    calendar.append("\r\n");
}

// A CR is dropped rather than escaped, so a CRLF break in the text becomes a single \n. For
// example "a,b;c" becomes "a\,b\;c".
QString EscapedIcalText(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case ';':
            escaped += QLatin1String("\\;");
            break;
        case ',':
            escaped += QLatin1String("\\,");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\r':
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString UnescapedIcalText(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone backslash at the very end of the text has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            plain += c;
            continue;
        }
        const QChar next = text[++i];
        // An unknown escape keeps its character, as readers of other programs' feeds do.
        plain += next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next;
    }
    return plain;
}

QList<TUnfoldedLine> UnfoldedIcalLines(const QByteArray& data) {
    QByteArrayView rest(data);
    // Only the UTF-8 byte order mark is recognised.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QList<TUnfoldedLine> lines;
    int lineNumber = 0;
    while (!rest.isEmpty()) {
        // Line numbers count physical lines, including folded and empty ones, so they match what
        // an editor shows.
        ++lineNumber;
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Continuation lines are tested before blank lines, so a line made only of a space still
        // joins the previous one. A leading space with no line before it stays in the text.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !lines.isEmpty()) {
            lines.last().Text.append(line.sliced(1));
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        lines.append({line.toByteArray(), lineNumber});
    }
    return lines;
}
