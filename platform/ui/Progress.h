// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// The progress of an action that can take more than about half a second. A dialog with a bar and
// an "Annuler" button appears once the action has run that long, so that a short action shows
// nothing; while it is up, the program's other windows wait. Between steps the windows keep
// painting, but only the dialog takes the user's input. Under test, each step goes to the dialog
// seam of platform/ui/Dialogs.h instead.
class TProgress {
public:
    TProgress(QWidget* parent, const QString& title, const QString& text);
    ~TProgress();
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

    // Tells how much of the work is done; false once the user has cancelled, after which the
    // action stops and leaves nothing half done. Cheap enough to call for each small piece of work.
    bool Step(qint64 done, qint64 total);
    // Changes the text over the bar, for an action made of named steps.
    void SetText(const QString& text);

private:
    void ShowDialog();

    QPointer<QWidget> FParent;
    QString FTitle;
    QString FText;
    QElapsedTimer FRunning;
    QElapsedTimer FSinceEvents;
    QPointer<QProgressDialog> FDialog;
    bool FCancelled = false;
};
