// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/JetValue.h"

QString JetTypeName(int type) {
    // Gives the names used in the import's error texts and findings, so a type mismatch is
    // reported in Access's own words.
    switch (type) {
    case JetType::Boolean:
        return QStringLiteral("Oui/Non");
    case JetType::Byte:
        return QStringLiteral("Octet");
    case JetType::Integer:
        return QStringLiteral("Entier");
    case JetType::LongInteger:
        return QStringLiteral("Entier long");
    case JetType::Currency:
        return QStringLiteral("Monétaire");
    case JetType::Single:
        return QStringLiteral("Réel simple");
    case JetType::Double:
        return QStringLiteral("Réel double");
    case JetType::DateTime:
        return QStringLiteral("Date/Heure");
    case JetType::Binary:
        return QStringLiteral("Binaire");
    case JetType::Text:
        return QStringLiteral("Texte");
    case JetType::OleObject:
        return QStringLiteral("Objet OLE");
    case JetType::Memo:
        return QStringLiteral("Mémo");
    case JetType::ReplicationId:
        return QStringLiteral("N° de réplication");
    case JetType::Decimal:
        return QStringLiteral("Décimal");
    default:
        // Codes not listed above, such as 0x11, come back as "type 17".
        return QStringLiteral("type %1").arg(type);
    }
}
