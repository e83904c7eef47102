// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessConversionOffer.h"

#include "app/Constants.h"
#include "exchange/AccessFileConversion.h"
#include "exchange/JetDatabase.h"
#include "platform/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

// Returns true whenever the start-up may go on, including when nothing was offered or the user
// declined.
bool OfferAccessConversion() {
    const QString name = Constants::DatabaseFileName;
    // A folder that names a server works on the server: the file, whatever it is, is not opened.
    if (QFileInfo::exists(Constants::ServerConnectionFileName) || !IsAccessDatabaseFile(name))
        return true;
    const int answer =
        MessageBox(nullptr,
                   QStringLiteral("« %1 » est une base Microsoft Access, que ce programme ne lit pas "
                                  "directement.\n\nVoulez-vous la convertir maintenant ? L'original "
                                  "sera conservé à côté, sous un autre nom.")
                       .arg(name),
                   QStringLiteral("Base Microsoft Access"), TMsgDlgType::Confirmation, mbYes | mbNo);
    if (answer != mrYes)
        return true;
    try {
        // Source and target have the same name: the converted file takes the database's name, and
        // the original is kept under conversion.KeptAs, of which only the file name is shown.
        const TAccessConversion conversion = ConvertAccessDatabase(name, name);
        MessageBox(nullptr,
                   conversion.Report +
                       QStringLiteral("\nLe fichier Access d'origine est conservé sous le nom « %1 ».")
                           .arg(QFileInfo(conversion.KeptAs).fileName()),
                   QStringLiteral("Conversion terminée"), TMsgDlgType::Information, mbOK);
        return true;
    } catch (const EQuimbelsError& error) {
        ShowException(error.Text());
        return false;
    }
}
