// SPDX-License-Identifier: GPL-3.0-or-later
// quimbels-jetgen: writes an Access (Jet 4) Quimbels.mdb of the size asked, for tests and
// benchmarks of the import.
#include "QuimbelsJetContent.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QTextStream>
#include <clocale>
#include <cstdio>

namespace {

const QString UsageText =
    QStringLiteral("Usage : quimbels-jetgen SORTIE.mdb [--clients N] [--rooms N] [--periods N] [--seed S]\n"
                   "Écrit une base Access (Jet 4) avec les tables TClient, TRoom et TPeriod.\n"
                   "Un fichier existant n'est jamais remplacé.\n");

// Prints the reason, a blank line and the usage text to standard error, and returns 2; main
// returns this for every argument error, 1 when writing fails and 0 on success.
int Usage(QTextStream& err, const QString& reason) {
    err << reason << "\n\n" << UsageText;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // On Unix QCoreApplication sets the C library locale from the environment; this resets only
    // the numeric category, so C-level number formatting and parsing use a dot whatever the user's
    // locale is.
    std::setlocale(LC_NUMERIC, "C");
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program's own name.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    TQuimbelsJetSizes sizes;
    QString output;
    // Any argument not starting with "--" is taken as the output path, and only once. Each option
    // consumes the next argument as its value, so "out.mdb --clients 5" and "--clients 5 out.mdb"
    // are equivalent.
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (!argument.startsWith(QLatin1String("--"))) {
            if (!output.isEmpty())
                return Usage(err, QStringLiteral("Un seul fichier de sortie est attendu."));
            output = argument;
            continue;
        }
        if (arguments.isEmpty())
            return Usage(err, QStringLiteral("L'option %1 attend une valeur.").arg(argument));
        bool ok = false;
        const qint64 value = arguments.takeFirst().toLongLong(&ok);
        // The value is checked before the option name, so an unknown option with a bad value is
        // reported as a bad value. The 0 to 10000000 range keeps the casts to int and quint32
        // lossless.
        if (!ok || value < 0 || value > 10000000)
            return Usage(err, QStringLiteral("Valeur incorrecte pour %1.").arg(argument));
        if (argument == QLatin1String("--clients"))
            sizes.Clients = static_cast<int>(value);
        else if (argument == QLatin1String("--rooms"))
            sizes.Rooms = static_cast<int>(value);
        else if (argument == QLatin1String("--periods"))
            sizes.Periods = static_cast<int>(value);
        else if (argument == QLatin1String("--seed"))
            sizes.Seed = static_cast<quint32>(value);
        else
            return Usage(err, QStringLiteral("Option inconnue : %1").arg(argument));
    }
    if (output.isEmpty())
        return Usage(err, QStringLiteral("Aucun fichier de sortie indiqué."));
    // Only EQuimbelsError is turned into exit code 1; any other exception leaves main.
    try {
        WriteJetFile(output, QuimbelsJetContent(sizes));
    } catch (const EQuimbelsError& error) {
        err << error.Text() << '\n';
        return 1;
    }
    // The counts printed are the sizes that were asked for, not read back from the written file.
    out << QStringLiteral("« %1 » écrit : %2 clients, %3 chambres, %4 périodes.")
               .arg(output)
               .arg(sizes.Clients)
               .arg(sizes.Rooms)
               .arg(sizes.Periods)
        << '\n';
    return 0;
}
