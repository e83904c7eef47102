// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QStringView>

// Text in WinAnsiEncoding, the one-byte encoding that PDF readers give their standard fonts:
// Latin-1's letters with the Windows additions (€, œ, Š, typographic quotes and dashes). French
// text fits; most other scripts do not.
namespace QRWinAnsi {

// Whether every character has a byte that prints it as the screen shows it. Control characters
// have none, nor has the soft hyphen, which the screen hides and a PDF reader would print.
bool CanEncode(QStringView text);

// The byte of a character of a text that CanEncode accepts.
char WindowsAddition(QChar character);
inline char Encode(QChar character) {
    return character.unicode() < 0x100 ? static_cast<char>(character.unicode()) : WindowsAddition(character);
}

} // namespace QRWinAnsi
