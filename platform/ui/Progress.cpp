// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Progress.h"

#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

namespace {

// Actions shorter than this show no dialog.
constexpr qint64 ShowAfterMilliseconds = 500;
// How often the windows are painted and the dialog listened to; often enough to look smooth,
// seldom enough to cost nothing beside the work.
constexpr qint64 EventsEveryMilliseconds = 25;
// The bar's steps: an action may count more than a bar holds, bytes of a large file for one.
constexpr int BarSteps = 1000;

} // namespace

TProgress::TProgress(QWidget* parent, const QString& title, const QString& text)
    : FParent(parent), FTitle(title), FText(text) {
    FRunning.start();
}

TProgress::~TProgress() {
    delete FDialog.data();
}

bool TProgress::Step(qint64 done, qint64 total) {
    if (FCancelled)
        return false;
    if (TDialogAnswers* answers = TDialogAnswers::Active()) {
        FCancelled = !answers->AnswerProgress({FTitle, FText, done, total, FParent.data()});
        return !FCancelled;
    }
    if (FSinceEvents.isValid() && FSinceEvents.elapsed() < EventsEveryMilliseconds)
        return true;
    if (!FDialog && FRunning.elapsed() >= ShowAfterMilliseconds)
        ShowDialog();
    if (FDialog) {
        FDialog->setValue(total > 0 ? static_cast<int>(std::clamp(done, qint64(0), total) * BarSteps / total)
                                    : 0);
        QCoreApplication::processEvents();
    } else {
        // Until the dialog stands in front, input waits: nothing may change under the action.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    FSinceEvents.start();
    return !FCancelled;
}

void TProgress::SetText(const QString& text) {
    FText = text;
    if (FDialog)
        FDialog->setLabelText(text);
}

void TProgress::ShowDialog() {
    auto* dialog = new QProgressDialog(FText, QStringLiteral("Annuler"), 0, BarSteps, FParent.data());
    dialog->setObjectName(QStringLiteral("ProgressDialog"));
    dialog->setWindowTitle(FTitle);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this] { FCancelled = true; });
    dialog->show();
    FDialog = dialog;
}
