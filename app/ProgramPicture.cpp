// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramPicture.h"

QIcon ProgramPicture() {
    // Each call builds a new icon from the same resource file.
    return QIcon(QStringLiteral(":/quimbels/quimbels.svg"));
}
