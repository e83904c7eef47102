// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRWinAnsi.h"

#include <algorithm>
#include <array>

namespace {

// The bytes 0x80 to 0x9F, where WinAnsi places characters that Latin-1 leaves out; the
// positions it leaves unused hold 0.
constexpr std::array<char16_t, 32> WindowsAdditions = {
    u'\u20AC', 0,         u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', 0,         u'\u017D', 0,
    0,         u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', 0,         u'\u017E', u'\u0178'};

constexpr char16_t SoftHyphen = 0xAD;

// The zeros that mark the table's unused positions never count as a match.
bool IsWindowsAddition(char16_t character) {
    return character != 0 &&
           std::find(WindowsAdditions.begin(), WindowsAdditions.end(), character) != WindowsAdditions.end();
}

// Below 0x100, only printable ASCII (0x20 to 0x7E) and 0xA0 upwards are accepted, except the soft
// hyphen. This rejects the control characters, DEL and the whole 0x80 to 0x9F range. Above 0xFF, a
// character passes only if the table holds it.
bool CanEncodeCharacter(char16_t character) {
    if (character < 0x100)
        return (character >= 0x20 && character < 0x7F) || (character >= 0xA0 && character != SoftHyphen);
    return IsWindowsAddition(character);
}

} // namespace

namespace QRWinAnsi {

bool CanEncode(QStringView text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar character) { return CanEncodeCharacter(character.unicode()); });
}

// The byte is 0x80 plus the character's position in the table: a character at position 3 gives
// 0x83.
char WindowsAddition(QChar character) {
    const auto found = std::find(WindowsAdditions.begin(), WindowsAdditions.end(), character.unicode());
    return static_cast<char>(0x80 + (found - WindowsAdditions.begin()));
}

} // namespace QRWinAnsi
