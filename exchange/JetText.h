// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Text as Jet 4 stores it: little-endian UCS-2, or its compressed form, which starts with the
// bytes FF FE and then switches at each zero byte between one byte per character (the high
// byte being zero) and two. Throws EDatabaseError on bytes that are no such text.
QString DecodeJet4Text(const char* data, qsizetype size);
