// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Fonts.h"

#include <QFont>
#include <QStringList>

// Each named family gets Liberation Sans added to its substitutes. The substitute is used only
// where that family itself is missing.
void SubstituteWindowsFonts() {
    for (const QString& family : {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")})
        QFont::insertSubstitution(family, QStringLiteral("Liberation Sans"));
}
