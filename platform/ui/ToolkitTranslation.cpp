// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallFrenchToolkitTranslation(QCoreApplication& application) {
    // The translator is a child of the application and lives as long as it does. It is deleted at
    // once if it fails to load, since it was never installed.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Gives false also when loading worked but installing did not.
    return QCoreApplication::installTranslator(translator);
}
