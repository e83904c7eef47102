// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/JetText.h"

#include "platform/Error.h"

namespace {

QString MalformedText() {
    return QStringLiteral("texte mal formé (nombre impair d'octets en UCS-2)");
}

QString DecodeUcs2(const char* data, qsizetype size) {
    // The result holds size / 2 characters; the caller rejects odd sizes first.
    QString text(size / 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    // Each pair of bytes is one character, low byte first: 41 00 gives A.
    for (qsizetype i = 0; i + 1 < size; i += 2)
        out[i / 2] =
            static_cast<char16_t>(static_cast<quint8>(data[i]) | (static_cast<quint8>(data[i + 1]) << 8));
    return text;
}

} // namespace

QString DecodeJet4Text(const char* data, qsizetype size) {
    const bool compressed =
        size >= 2 && static_cast<quint8>(data[0]) == 0xff && static_cast<quint8>(data[1]) == 0xfe;
    if (!compressed) {
        if (size % 2 != 0)
            throw EDatabaseError(MalformedText());
        return DecodeUcs2(data, size);
    }
    QString text;
    text.reserve(size);
    bool oneByte = true;
    qsizetype i = 2;
    // Tracing FF FE 41 42 00 E9 00 gives A and B at one byte each; the zero switches to two bytes,
    // and E9 00 gives é.
    while (i < size) {
        const auto byte = static_cast<quint8>(data[i]);
        if (byte == 0) {
            oneByte = !oneByte;
            ++i;
        } else if (oneByte) {
            text.append(QChar(byte));
            ++i;
        } else {
            if (i + 1 >= size)
                throw EDatabaseError(MalformedText());
            text.append(QChar(static_cast<char16_t>(byte | (static_cast<quint8>(data[i + 1]) << 8))));
            i += 2;
        }
    }
    return text;
}
