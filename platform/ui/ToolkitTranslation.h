// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// The program speaks French whatever the session's language: the toolkit's own texts (message box
// buttons, file dialog, print dialogs) are loaded in French too. Dates and amounts keep following
// the user's regional settings. Returns false when the translation is not installed.
bool InstallFrenchToolkitTranslation(QCoreApplication& application);
