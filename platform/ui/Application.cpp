// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Application.h"

#include "platform/Error.h"
#include "platform/ui/Dialogs.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Every event is delivered through here. An exception that escapes a handler is shown and the
// event counts as not handled, so the event loop keeps running.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const EQuimbelsError& error) {
        ShowException(error.Text());
    } catch (const std::exception& error) {
        ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowException(QStringLiteral("Une erreur inattendue s'est produite."));
    }
    return false;
}

namespace {

// This function-local static is created on its first call and lives for the rest of the program.
QString& Title() {
    static QString title;
    return title;
}

} // namespace

void SetApplicationTitle(const QString& title) {
    Title() = title;
}

QString ApplicationTitle() {
    return Title();
}

// The message box is parented to whichever window is active, if any.
void ShowException(const QString& text) {
    MessageBox(QApplication::activeWindow(), text, ApplicationTitle(), TMsgDlgType::Error, mbOK);
}
