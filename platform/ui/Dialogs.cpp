// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// The newest live TDialogAnswers, or null when the user answers. Each constructor saves the
// current value in FPrevious and takes its place; each destructor puts that saved value back.
// Instances must therefore end in reverse order of creation, as scoped objects do.
TDialogAnswers* ActiveAnswers = nullptr;

// The button that Enter presses: the affirmative one first, as the toolkit orders them.
int DefaultResult(int buttons) {
    // The tests run Yes, OK, No, Cancel in that order. For example, mbYes | mbNo (12) gives mrYes
    // (6), and mbOK | mbCancel (3) gives mrOk (1). A mask of 0 matches nothing and gives mrNone.
    if (buttons & mbYes)
        return mrYes;
    if (buttons & mbOK)
        return mrOk;
    if (buttons & mbNo)
        return mrNo;
    if (buttons & mbCancel)
        return mrCancel;
    return mrNone;
}

// The return after the switch is reached only by a value outside the four enumerators.
QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::Error:
        return QMessageBox::Critical;
    case TMsgDlgType::Warning:
        return QMessageBox::Warning;
    case TMsgDlgType::Information:
        return QMessageBox::Information;
    case TMsgDlgType::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Each row links one flag to its toolkit button and to the result it returns. The order of
// ButtonMappings is the order in which MessageBox adds the buttons, and the order it searches when
// matching the clicked one.
struct TButtonMapping {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Standard;
    TModalResult Result;
};

constexpr TButtonMapping ButtonMappings[] = {
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
};

// A leading dot on the default suffix is dropped first. The path comes back unchanged when it is
// empty, when the suffix is empty, or when the name already has a suffix. For example, ("bilan",
// ".csv") gives "bilan.csv", and "bilan.txt" stays as it is. Handler answers pass through here
// too, so they receive the same suffix as a name typed in the toolkit's dialog.
QString WithDefaultSuffix(const QString& path, const QString& defaultSuffix) {
    QString suffix = defaultSuffix;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

// The toolkit's own dialog, so that it gives the default suffix to a name typed without one; the
// questions about the name chosen are asked afterwards, the same way whoever answers.
QString RunSaveDialog(QWidget* parent, const TShownSaveDialog& shown) {
    QFileDialog dialog(parent, shown.Title, shown.Folder, shown.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // SaveFileName asks before a file is replaced, so the toolkit's own overwrite question is
    // turned off to keep it from being asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(shown.DefaultSuffix.startsWith(QLatin1Char('.')) ? shown.DefaultSuffix.mid(1)
                                                                             : shown.DefaultSuffix);
    dialog.selectFile(shown.ProposedName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // A cancelled dialog, or one with no selected file, gives an empty string. The caller takes
    // that as a cancel.
    return dialog.selectedFiles().value(0);
}

} // namespace

TDialogAnswers::TDialogAnswers() : FPrevious(ActiveAnswers) {
    ActiveAnswers = this;
}

TDialogAnswers::~TDialogAnswers() {
    ActiveAnswers = FPrevious;
}

TDialogAnswers* TDialogAnswers::Active() {
    return ActiveAnswers;
}

// Only the recorded dialogs are emptied; the handlers stay as they were.
void TDialogAnswers::Clear() {
    FMessages.clear();
    FSaveDialogs.clear();
    FOpenDialogs.clear();
}

// The message is recorded before the handler runs, so it appears in Messages even when the handler
// returns an odd value.
int TDialogAnswers::AnswerMessage(const TShownMessage& message) {
    FMessages.append(message);
    return OnMessage ? OnMessage(message) : DefaultResult(message.Buttons);
}

QString TDialogAnswers::AnswerSaveFile(const TShownSaveDialog& dialog) {
    FSaveDialogs.append(dialog);
    return OnSaveFile ? OnSaveFile(dialog) : QString();
}

// Progress steps are passed on but not recorded.
bool TDialogAnswers::AnswerProgress(const TShownProgress& step) {
    return OnProgress ? OnProgress(step) : true;
}

QString TDialogAnswers::AnswerOpenFile(const TShownOpenDialog& dialog) {
    FOpenDialogs.append(dialog);
    return OnOpenFile ? OnOpenFile(dialog) : QString();
}

int MessageBox(QWidget* parent, const QString& text, const QString& title, TMsgDlgType type, int buttons) {
    if (TDialogAnswers* answers = TDialogAnswers::Active())
        return answers->AnswerMessage({text, title, type, buttons});

    QMessageBox box(IconOf(type), title, text, QMessageBox::NoButton, parent);
    for (const TButtonMapping& mapping : ButtonMappings)
        if (buttons & mapping.Button) {
            // Buttons appear in ButtonMappings order. Exactly one of them becomes the default: the
            // one DefaultResult picks from the same mask.
            QPushButton* button = box.addButton(mapping.Standard);
            if (mapping.Result == DefaultResult(buttons))
                box.setDefaultButton(button);
        }
    box.exec();
    // If the box closes with no button clicked, clickedButton is null and standardButton gives
    // NoButton. No row matches that, so the result is mrNone.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const TButtonMapping& mapping : ButtonMappings)
        if (mapping.Standard == clicked)
            return mapping.Result;
    return mrNone;
}

int ShowModal(QDialog* dialog) {
    if (TDialogAnswers* answers = TDialogAnswers::Active())
        return answers->OnModal ? answers->OnModal(dialog) : 0;
    return dialog->exec();
}

void ShowPreview(QDialog* preview, bool modal, const std::function<bool()>& prepare) {
    // Modality is set before either branch, so an OnPreview handler sees the same setting the user
    // would get.
    preview->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (TDialogAnswers* answers = TDialogAnswers::Active()) {
        // The preview itself is never shown here. OnPreview runs only when prepare is absent or
        // returns true.
        if ((!prepare || prepare()) && answers->OnPreview)
            answers->OnPreview(preview);
        return;
    }
    // The application's end leaves every event loop, this one included. The preview may close
    // while it is being prepared: the loop then does not wait for it.
    const QPointer<QDialog> shown = preview;
    // The quit connection is made before show, so a finish during prepare cannot be missed.
    QEventLoop loop;
    QObject::connect(preview, &QDialog::finished, &loop, &QEventLoop::quit);
    preview->show();
    if (prepare && !prepare()) {
        if (shown)
            shown->hide();
        return;
    }
    // If the preview closed during prepare, finished was already emitted before the loop started.
    // Waiting then would never end, so the loop runs only while the preview is still visible.
    if (shown && shown->isVisible())
        loop.exec();
}

QString SaveFileName(QWidget* parent, const QString& title, const QString& folder,
                     const QString& proposedName, const QString& filter, const QString& defaultSuffix,
                     int options) {
    TShownSaveDialog shown{title, folder, proposedName, filter, defaultSuffix};
    // Each pass asks once. An empty answer is a cancel and ends the loop. Any other answer is
    // checked against the options, and a refused name asks again.
    for (;;) {
        const QString answer = TDialogAnswers::Active() != nullptr
                                   ? TDialogAnswers::Active()->AnswerSaveFile(shown)
                                   : RunSaveDialog(parent, shown);
        const QString path = WithDefaultSuffix(answer, defaultSuffix);
        if (path.isEmpty())
            return path;
        const QFileInfo file(path);
        // The next asking starts from the name just chosen. For example, typing "bilan" in a
        // missing folder with suffix ".csv" brings the dialog back with "bilan.csv" proposed.
        shown.Folder = file.absolutePath();
        shown.ProposedName = file.fileName();
        if ((options & ofPathMustExist) && !file.absoluteDir().exists()) {
            MessageBox(parent,
                       QStringLiteral("Le dossier « %1 » n'existe pas.\nVérifiez le chemin et réessayez.")
                           .arg(QDir::toNativeSeparators(file.absolutePath())),
                       title, TMsgDlgType::Warning, mbOK);
            // The refused folder does not exist, so the next asking opens in the caller's folder
            // while keeping the proposed name.
            shown.Folder = folder;
            continue;
        }
        if ((options & ofOverwritePrompt) && file.exists() &&
            MessageBox(parent,
                       QStringLiteral("Le fichier « %1 » existe déjà.\nVoulez-vous le remplacer ?")
                           .arg(file.fileName()),
                       title, TMsgDlgType::Warning, mbYes | mbNo) != mrYes)
            continue;
        return path;
    }
}

QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    if (TDialogAnswers* answers = TDialogAnswers::Active())
        return answers->AnswerOpenFile({title, folder, filter, false});
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString ExistingFolder(QWidget* parent, const QString& title, const QString& folder) {
    if (TDialogAnswers* answers = TDialogAnswers::Active())
        return answers->AnswerOpenFile({title, folder, QString(), true});
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

bool ConfirmRecordDelete(QWidget* parent) {
    // Under a TDialogAnswers with no OnMessage handler, the default button OK answers, so this
    // returns true.
    return MessageBox(parent, QStringLiteral("Supprimer l'enregistrement ?"), QStringLiteral("Confirmation"),
                      TMsgDlgType::Confirmation, mbOK | mbCancel) == mrOk;
}
