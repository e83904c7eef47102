// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/PgError.h"

TEngineFailure PgFailureFromSqlState(const QByteArray& sqlState) {
    // Codes are compared whole; an empty or unlisted code gives General.
    if (sqlState == "23505")
        return TEngineFailure::UniqueViolation;
    if (sqlState == "23P01")
        return TEngineFailure::ExclusionViolation;
    if (sqlState == "23514")
        return TEngineFailure::CheckViolation;
    if (sqlState == "42501")
        return TEngineFailure::PermissionDenied;
    // Both codes are reported as Conflict, whose text asks the user to start again.
    if (sqlState == "40001" || sqlState == "40P01")
        return TEngineFailure::Conflict;
    // Class 08 is the link itself; 57P01 to 57P03 are the server shutting down or starting.
    if (sqlState.startsWith("08") || sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03")
        return TEngineFailure::ConnectionLost;
    return TEngineFailure::General;
}

QString PgFailureText(const TPgFailure& failure) {
    QString text;
    // Each kind picks its own sentence; only some of them name the server, the role or the
    // constraint.
    switch (failure.Failure) {
    case TEngineFailure::Unreachable:
        text =
            QStringLiteral("Le serveur de base de données « %1 » est injoignable.").arg(failure.ServerName);
        break;
    case TEngineFailure::ConnectionLost:
        text = QStringLiteral(
                   "La connexion au serveur de base de données « %1 » a été perdue : l'opération n'a pas "
                   "abouti. La prochaine opération tentera de rétablir la connexion.")
                   .arg(failure.ServerName);
        break;
    case TEngineFailure::PermissionDenied:
        text = QStringLiteral(
                   "Droits insuffisants : le rôle « %1 » n'a pas le droit de faire cette opération sur le "
                   "serveur de base de données « %2 ». Demandez à l'administrateur du serveur de lui "
                   "accorder ce droit.")
                   .arg(failure.UserName, failure.ServerName);
        break;
    case TEngineFailure::UniqueViolation:
        text = QStringLiteral(
                   "La modification est refusée : la valeur doit être unique et un autre enregistrement "
                   "la porte déjà (contrainte « %1 »).")
                   .arg(failure.Constraint);
        break;
    case TEngineFailure::ExclusionViolation:
        text =
            QStringLiteral("La modification est refusée : elle entre en conflit avec un autre enregistrement "
                           "(contrainte « %1 »).")
                .arg(failure.Constraint);
        break;
    case TEngineFailure::CheckViolation:
        text = QStringLiteral("La modification est refusée par la contrainte « %1 » de la base de données.")
                   .arg(failure.Constraint);
        break;
    case TEngineFailure::Conflict:
        text = QStringLiteral(
            "Le serveur de base de données a interrompu l'opération, en conflit avec celle d'un "
            "autre poste : recommencez.");
        break;
    case TEngineFailure::General:
        text = QStringLiteral("Erreur du serveur de base de données « %1 ».").arg(failure.ServerName);
        break;
    }
    const QString words = failure.ServerWords.trimmed();
    // The words are trimmed, so blank words add no empty parentheses. For example, Unreachable,
    // "compta sur localhost:5432" and "connection refused" give "… « compta sur localhost:5432 »
    // est injoignable. (connection refused)".
    return words.isEmpty() ? text : text + QStringLiteral(" (") + words + QLatin1Char(')');
}
