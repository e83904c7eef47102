// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ServerConnectionFile.h"

#include "platform/Error.h"
#include "platform/db/PgConnection.h"

#include <QFile>
#include <QFileInfo>

QString ReadServerConnectionFile(const QString& path) {
    // Messages name only the file, not its full path.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EDatabaseError(QStringLiteral("Le fichier « %1 » ne peut pas être lu.").arg(name));
    QString text;
    // Lines before the first meaningful one are skipped, and everything after it is ignored, so a
    // second server line has no effect.
    while (!file.atEnd()) {
        // The line is trimmed at both ends, so an indented "#" still marks a comment.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            text = line;
            break;
        }
    }
    if (text.isEmpty())
        throw EDatabaseError(
            QStringLiteral("Le fichier « %1 » ne décrit aucun serveur de base de données : écrivez-y "
                           "une ligne comme « host=serveur dbname=quimbels ».")
                .arg(name));
    // Text that libpq cannot parse is refused here, before the password parameter is read from it.
    TPgConnection::CheckConnectionText(text);
    if (!TPgConnection::ConnectionTextParameter(text, "password").isEmpty())
        throw EDatabaseError(
            QStringLiteral("Le fichier « %1 » contient un mot de passe : retirez-le et placez-le "
                           "dans le fichier ~/.pgpass de l'utilisateur (ou dans un fichier de "
                           "service), que seul cet utilisateur peut lire.")
                .arg(name));
    return text;
}
