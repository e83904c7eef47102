// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "about/AboutDlg.h"
#include "app/AccessConversionOffer.h"
#include "app/ProgramPicture.h"
#include "app/Quimbels.h"
#include "data/QuimbelDataModule.h"
#include "platform/Error.h"
#include "platform/os/SingleInstanceLock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ToolkitTranslation.h"
#include "reports/ReportClientDlg.h"
#include "reports/ReportPeriodDlg.h"
#include "reports/ReportRoomDlg.h"
#include "statements/ReportBilanDlg.h"

#include <clocale>

TQuimbelsObjects::TQuimbelsObjects() = default;

TQuimbelsObjects::~TQuimbelsObjects() {
    // Without this call the members would die in reverse declaration order, which destroys the
    // data module before the main and report windows.
    Release();
}

// The windows go before the data module: their grids and reports are bound to its data sets.
void TQuimbelsObjects::Release() {
    FormReportBilan.reset();
    FormAboutDlg.reset();
    FormMainQuimbel.reset();
    FormReportPeriod.reset();
    FormReportRoom.reset();
    FormReportClient.reset();
    // Resetting an empty pointer does nothing, so this also serves after a creation that stopped
    // partway.
    DataModule.reset();
}

namespace {

void CreateInOrder(TQuimbelsObjects& objects) {
    objects.FormMainQuimbel = std::make_unique<TFormMainQuimbel>();
    objects.FormReportClient = std::make_unique<TFormReportClient>();
    // The unqualified names are the program-wide pointers; each is set right after its object is
    // made, while `objects` keeps the ownership.
    FormReportClient = objects.FormReportClient.get();
    objects.FormReportRoom = std::make_unique<TFormReportRoom>();
    FormReportRoom = objects.FormReportRoom.get();
    objects.FormReportPeriod = std::make_unique<TFormReportPeriod>();
    FormReportPeriod = objects.FormReportPeriod.get();
    objects.DataModule = std::make_unique<TDataModuleQuimbel>();
    DataModuleQuimbel = objects.DataModule.get();
    // The windows made before the data module are bound to its data sets as soon as it exists.
    objects.FormMainQuimbel->ConnectDataModule(DataModuleQuimbel);
    FormReportClient->ConnectDataModule(DataModuleQuimbel);
    FormReportRoom->ConnectDataModule(DataModuleQuimbel);
    FormReportPeriod->ConnectDataModule(DataModuleQuimbel);
    // The about dialog and the statements report are made only after the data module, and the
    // report is bound to it at once.
    objects.FormAboutDlg = std::make_unique<TFormAboutDlg>();
    FormAboutDlg = objects.FormAboutDlg.get();
    objects.FormReportBilan = std::make_unique<TFormReportBilan>();
    FormReportBilan = objects.FormReportBilan.get();
    FormReportBilan->ConnectDataModule(DataModuleQuimbel);
}

} // namespace

bool CreateQuimbelsObjects(TQuimbelsObjects& objects) {
    QString failure;
    try {
        // Whatever was made before a throw stays owned by `objects` until the Release below.
        CreateInOrder(objects);
        return true;
    } catch (const EQuimbelsError& error) {
        failure = error.Text();
    } catch (const std::exception& error) {
        // The standard message is decoded in the local 8-bit encoding; other exception types are
        // not caught here and propagate.
        failure = QString::fromLocal8Bit(error.what());
    }
    ShowException(failure);
    objects.Release();
    return false;
}

bool TakeSingleInstance(TSingleInstanceLock& lock, QString& failure) {
    try {
        // A plain false from Acquire leaves `failure` empty; only an EQuimbelsError fills it.
        return lock.Acquire();
    } catch (const EQuimbelsError& error) {
        failure = error.Text();
    }
    return false;
}

void ConfigureApplication(QApplication& application) {
    SetApplicationTitle(QStringLiteral("Vorandel"));
    application.setApplicationName(QStringLiteral("Quimbels"));
    // Window managers and docks find the desktop entry, and its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.vorandel.quimbels"));
    QApplication::setWindowIcon(ProgramPicture());
    SubstituteWindowsFonts();
    InstallFrenchToolkitTranslation(application);
}

int RunQuimbels(int argc, char** argv) {
    TSingleInstanceLock instance(QStringLiteral("QUIMBEL_APPLI"));
    QString lockFailure;
    // Only an instance already running ends the program silently here; a lock error is kept and
    // shown below, once the application object exists and is configured.
    if (!TakeSingleInstance(instance, lockFailure) && lockFailure.isEmpty())
        return 0;

    TApplication application(argc, argv);
    // Qt has set the C locale from the environment; numbers in C code keep the point.
    std::setlocale(LC_NUMERIC, "C");
    ConfigureApplication(application);

    if (!lockFailure.isEmpty()) {
        ShowException(lockFailure);
        return 0;
    }
    // When this returns false, the program ends before any window or the data module is made.
    if (!OfferAccessConversion())
        return 0;
    TQuimbelsObjects objects;
    if (CreateQuimbelsObjects(objects)) {
        objects.FormMainQuimbel->show();
        // The event loop's return value is not used; every path returns 0.
        application.exec();
    }
    return 0;
}
