// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The longest beginning of `text` that holds at most `size` UTF-16 units and ends between two
// characters as the user sees them: never inside a surrogate pair (an emoji) nor between a letter
// and its combining accent, which would store a character nobody typed.
QString LeftWholeCharacters(const QString& text, qsizetype size);
