// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

enum class TMsgDlgType { Error, Warning, Information, Confirmation };

// Buttons combine as flags; results keep the toolkit's values, which callers may have stored.
enum TMsgDlgBtn { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct TShownMessage {
    QString Text;
    QString Title;
    TMsgDlgType Type = TMsgDlgType::Information;
    int Buttons = mbOK;
};

// One step of a long action's progress dialog.
struct TShownProgress {
    QString Title;
    QString Text;
    qint64 Done = 0;
    qint64 Total = 0;
    // The window the dialog stands over.
    QWidget* Parent = nullptr;
};

// Checks of the file-save dialog, combined as flags: it asks before a file is replaced, and it
// refuses a name in a folder that does not exist. Either way the dialog comes back for another name.
enum TSaveOption { ofOverwritePrompt = 1, ofPathMustExist = 2 };

struct TShownSaveDialog {
    QString Title;
    QString Folder;
    QString ProposedName;
    QString Filter;
    QString DefaultSuffix;
};

struct TShownOpenDialog {
    QString Title;
    QString Folder;
    QString Filter;
    bool FoldersOnly = false;
};

// Shows a modal message box and returns the TModalResult of the button chosen.
int MessageBox(QWidget* parent, const QString& text, const QString& title, TMsgDlgType type, int buttons);

// Asks for the name of a file to write; empty when the user cancels. A name typed without a
// suffix receives the default one before the options check it.
QString SaveFileName(QWidget* parent, const QString& title, const QString& folder,
                     const QString& proposedName, const QString& filter, const QString& defaultSuffix,
                     int options = 0);

// Asks for an existing file to read; empty when the user cancels.
QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter);

// Asks for an existing folder; empty when the user cancels.
QString ExistingFolder(QWidget* parent, const QString& title, const QString& folder);

// The toolkit's confirmation before a record is deleted; true when the user chose OK.
bool ConfirmRecordDelete(QWidget* parent);

// Shows a dialog modally and returns its result.
int ShowModal(QDialog* dialog);

// Shows a print preview and returns when it closes. A modal preview makes the other windows wait;
// otherwise they stay usable while the caller waits, and the wait also ends with the application.
// Once the preview is on screen, prepare (when given) finishes what the preview needs, the user
// waiting; when it returns false the preview closes at once.
void ShowPreview(QDialog* preview, bool modal, const std::function<bool()>& prepare = {});

// While an instance lives, the dialogs above record what they would show and take their answer from
// it instead of opening a modal loop. Instances nest: the newest one answers.
class TDialogAnswers {
public:
    TDialogAnswers();
    ~TDialogAnswers();
    TDialogAnswers(const TDialogAnswers&) = delete;
    TDialogAnswers& operator=(const TDialogAnswers&) = delete;

    // Without a handler a message box answers with its default button, as pressing Enter would.
    std::function<int(const TShownMessage&)> OnMessage;
    // Without a handler the save dialog is cancelled. A name the dialog's options refuse brings
    // the handler back, as the dialog would stay open.
    std::function<QString(const TShownSaveDialog&)> OnSaveFile;
    // Answers the dialogs that pick an existing file or folder; without a handler they are cancelled.
    std::function<QString(const TShownOpenDialog&)> OnOpenFile;
    // Plays the user's part in a modal dialog: fills its controls, presses its buttons, and
    // returns its result. Without a handler the dialog is closed with no result.
    std::function<int(QDialog*)> OnModal;
    // Looks at a preview, or works its buttons, instead of showing it; the preview then counts as
    // closed. Without a handler it closes at once.
    std::function<void(QWidget* preview)> OnPreview;
    // Watches each step of a progress dialog, however short the action; returning false cancels
    // the action at that step. Without a handler the action runs to its end.
    std::function<bool(const TShownProgress&)> OnProgress;

    const QList<TShownMessage>& Messages() const { return FMessages; }
    const QList<TShownSaveDialog>& SaveDialogs() const { return FSaveDialogs; }
    const QList<TShownOpenDialog>& OpenDialogs() const { return FOpenDialogs; }
    void Clear();

    // The instance answering now, or none when the user answers.
    static TDialogAnswers* Active();
    int AnswerMessage(const TShownMessage& message);
    QString AnswerSaveFile(const TShownSaveDialog& dialog);
    bool AnswerProgress(const TShownProgress& step);
    QString AnswerOpenFile(const TShownOpenDialog& dialog);

private:
    TDialogAnswers* FPrevious;
    QList<TShownMessage> FMessages;
    QList<TShownSaveDialog> FSaveDialogs;
    QList<TShownOpenDialog> FOpenDialogs;
};
