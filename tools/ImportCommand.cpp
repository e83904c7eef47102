// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ImportCommand.h"

#include "exchange/AccessFileConversion.h"
#include "platform/Error.h"
#include "tools/AdminCommand.h"

#include <QFileInfo>
#include <QTextStream>

// Converts the Access file with ConvertAccessDatabase and prints the conversion report, then the
// name of the kept original when KeptAs is set. It returns AdminDone. Any EQuimbelsError writes
// only its text to err and returns AdminFailed, so nothing reaches out after a failed conversion.
int RunImportCommand(const QString& source, const QString& target, QTextStream& out, QTextStream& err) {
    try {
        const TAccessConversion conversion = ConvertAccessDatabase(source, target);
        out << conversion.Report;
        if (!conversion.KeptAs.isEmpty())
            out << QStringLiteral("Le fichier Access d'origine est conservé sous le nom « %1 ».")
                       .arg(QFileInfo(conversion.KeptAs).fileName())
                << '\n';
        out.flush();
        return AdminDone;
    } catch (const EQuimbelsError& error) {
        err << error.Text() << '\n';
        err.flush();
        return AdminFailed;
    }
}
