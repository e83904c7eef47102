// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/AdminCommand.h"

#include "app/Constants.h"
#include "tools/CreateCommand.h"
#include "tools/IcalCommand.h"
#include "tools/ImportCommand.h"
#include "tools/ServerCommands.h"
#include "tools/SqlCommand.h"

#include <QTextStream>

namespace {

// Help text, kept in step with the parsers below. It goes to out for --help and -h, and to err
// after the reason of every usage mistake.
const QString UsageText = QStringLiteral(
    "Usage : quimbels-admin COMMANDE [ARGUMENTS]\n"
    "\n"
    "Commandes :\n"
    "  create [--demo] [FICHIER]\n"
    "      Crée une base de données vide (par défaut Quimbels.mdb dans le dossier courant).\n"
    "      Avec --demo, la remplit d'une petite activité de démonstration.\n"
    "      Un fichier existant n'est jamais remplacé.\n"
    "  create --server [--demo]\n"
    "      Crée les tables dans la base vide du serveur PostgreSQL que décrit Quimbels.conn\n"
    "      dans le dossier courant. Une base qui contient déjà des tables est refusée.\n"
    "  copy DE VERS\n"
    "      Copie toutes les lignes d'un fichier de base de données vers le serveur que décrit\n"
    "      un fichier .conn, ou l'inverse (copy Quimbels.mdb Quimbels.conn). Une destination\n"
    "      qui contient déjà des lignes n'est jamais modifiée ; un fichier absent est créé.\n"
    "  import FICHIER-ACCESS [FICHIER]\n"
    "      Convertit une base Microsoft Access (TClient, TRoom, TPeriod) en une nouvelle base\n"
    "      (par défaut Quimbels.mdb dans le dossier courant) et dit ce qu'elle a lu, écrit et trouvé.\n"
    "      Un fichier existant n'est jamais remplacé ; convertie sous son propre nom, la base Access\n"
    "      est gardée à côté sous le nom NOM-access.mdb.\n"
    "  sql \"REQUÊTE\"\n"
    "      Exécute une requête SELECT sur Quimbels.mdb du dossier courant et affiche\n"
    "      les noms des colonnes puis chaque ligne, valeurs séparées par des tabulations.\n"
    "  ical export [DOSSIER]\n"
    "      Exporte un calendrier iCalendar (.ics) par chambre dans le dossier, ou dans le\n"
    "      dossier d'exportation choisi dans le programme.\n"
    "  ical feed add CHAMBRE LIBELLÉ FICHIER-OU-ADRESSE\n"
    "      Ajoute à la chambre un calendrier à importer (fichier, adresse http ou https).\n"
    "  ical feed list\n"
    "      Affiche les calendriers à importer : chambre, libellé, source.\n"
    "  ical feed remove CHAMBRE LIBELLÉ\n"
    "      Retire un calendrier ; les périodes qu'il a apportées restent.\n"
    "  ical sync\n"
    "      Importe les calendriers et affiche le compte rendu ; échoue (code 1) si l'un\n"
    "      d'eux n'a pas pu être lu.\n"
    "  --help\n"
    "      Affiche cette aide.\n"
    "  --version\n"
    "      Affiche la version.\n");

// Writes the reason, a blank line and the whole help to err, then flushes. It returns
// AdminUsageError (2), which keeps mistakes in the command line apart from AdminFailed (1),
// returned by a command that ran and failed.
int UsageError(const QString& reason, QTextStream& err) {
    err << reason << "\n\n" << UsageText;
    err.flush();
    return AdminUsageError;
}

// Options may come anywhere among the arguments. For example, "create x.mdb --demo" gives demo =
// true and files = {x.mdb}. Any other word starting with a dash stops the command before anything
// is created.
int Create(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    bool demo = false;
    bool server = false;
    QStringList files;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--demo"))
            demo = true;
        else if (argument == QLatin1String("--server"))
            server = true;
        else if (argument.startsWith(QLatin1Char('-')))
            return UsageError(QStringLiteral("Option inconnue : %1").arg(argument), err);
        else
            files << argument;
    }
    // Two or more plain words are refused rather than all but one being silently dropped.
    if (files.size() > 1)
        return UsageError(QStringLiteral("La commande create n'accepte qu'un seul fichier."), err);
    // With --server the target comes from the connection file in the current folder, so a file
    // name alongside it is refused instead of ignored.
    if (server && !files.isEmpty())
        return UsageError(
            QStringLiteral("Avec --server, la base est celle que décrit %1 : aucun fichier n'est "
                           "attendu.")
                .arg(Constants::ServerConnectionFileName),
            err);
    if (server)
        return RunCreateServerCommand(Constants::ServerConnectionFileName, demo, out, err);
    // files.value(0, ...) falls back to the default database name when no file was given; files
    // holds at most one entry here.
    return RunCreateCommand(files.value(0, Constants::DatabaseFileName), demo, out, err);
}

int Import(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // The option check comes before the count check, so "import -x" reports the unknown option
    // rather than a wrong number of arguments.
    for (const QString& argument : arguments)
        if (argument.startsWith(QLatin1Char('-')))
            return UsageError(QStringLiteral("Option inconnue : %1").arg(argument), err);
    if (arguments.isEmpty() || arguments.size() > 2)
        return UsageError(
            QStringLiteral("La commande import attend le fichier Access, puis éventuellement le fichier à "
                           "créer."),
            err);
    // The second argument is optional; without it the new database gets the default name in the
    // current folder.
    return RunImportCommand(arguments[0], arguments.value(1, Constants::DatabaseFileName), out, err);
}

int Copy(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.size() != 2)
        return UsageError(QStringLiteral("La commande copy attend une source et une destination."), err);
    // Copy is refused when NamesServer gives the same answer for both arguments, for example two
    // database files or two .conn files.
    if (NamesServer(arguments[0]) == NamesServer(arguments[1]))
        return UsageError(
            QStringLiteral("La commande copy copie entre un fichier de base de données et un serveur "
                           "décrit par un fichier .conn."),
            err);
    return RunCopyCommand(arguments[0], arguments[1], out, err);
}

int Sql(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // A query made only of spaces is refused, but the query is passed on untrimmed.
    if (arguments.size() != 1 || arguments.first().trimmed().isEmpty())
        return UsageError(QStringLiteral("La commande sql attend une seule requête, entre guillemets."), err);
    return RunSqlCommand(arguments.first(), out, err);
}

// arguments.value(0) yields an empty string when no action follows "ical", so that case falls
// through to the final usage message.
int Ical(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QString action = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (action == QLatin1String("export")) {
        if (rest.size() > 1)
            return UsageError(QStringLiteral("La commande ical export accepte au plus un dossier."), err);
        // rest.value(0) is empty when no folder is given; RunIcalExport then uses the export
        // folder set in the program.
        return RunIcalExport(rest.value(0), out, err);
    }
    if (action == QLatin1String("sync")) {
        if (!rest.isEmpty())
            return UsageError(QStringLiteral("La commande ical sync n'attend aucun argument."), err);
        return RunIcalSync(out, err);
    }
    if (action == QLatin1String("feed")) {
        const QString verb = rest.value(0);
        const QStringList values = rest.mid(1);
        // Both the verb and the exact count of values must match. "feed add 1 label" with only two
        // values falls through to the feed usage message.
        if (verb == QLatin1String("add") && values.size() == 3)
            return RunIcalFeedAdd(values[0], values[1], values[2], out, err);
        if (verb == QLatin1String("list") && values.isEmpty())
            return RunIcalFeedList(out, err);
        if (verb == QLatin1String("remove") && values.size() == 2)
            return RunIcalFeedRemove(values[0], values[1], out, err);
        return UsageError(
            QStringLiteral("Usage : ical feed add CHAMBRE LIBELLÉ FICHIER-OU-ADRESSE, ical feed list "
                           "ou ical feed remove CHAMBRE LIBELLÉ."),
            err);
    }
    return UsageError(QStringLiteral("La commande ical attend export, feed ou sync."), err);
}

} // namespace

// Only the first argument chooses the command, and it must match exactly. The rest of the list is
// handed to that command's parser. Help and version go to out with AdminDone, while every
// unrecognised command goes to err with AdminUsageError.
int RunAdminCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("Aucune commande indiquée."), err);
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << UsageText;
        out.flush();
        return AdminDone;
    }
    if (command == QLatin1String("--version")) {
        // QUIMBELS_VERSION is wrapped in QStringLiteral, so it must expand to a string literal.
        out << "quimbels-admin " << QStringLiteral(QUIMBELS_VERSION) << '\n';
        out.flush();
        return AdminDone;
    }
    if (command == QLatin1String("create"))
        return Create(rest, out, err);
    if (command == QLatin1String("import"))
        return Import(rest, out, err);
    if (command == QLatin1String("sql"))
        return Sql(rest, out, err);
    if (command == QLatin1String("copy"))
        return Copy(rest, out, err);
    if (command == QLatin1String("ical"))
        return Ical(rest, out, err);
    return UsageError(QStringLiteral("Commande inconnue : %1").arg(command), err);
}
