// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Dialogs.h"
#include "platform/ui/Progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Runs an action of the given length in small pieces, telling the progress of each; returns
// how many pieces ran before the progress said to stop.
int RunFor(TProgress& progress, qint64 milliseconds, const std::function<void()>& eachPiece = {}) {
    QElapsedTimer running;
    running.start();
    int pieces = 0;
    // The loop is bounded by elapsed time, not by a piece count, and the 5 ms sleep holds a 3000
    // ms run to at most 600 pieces, so a slow machine simply runs fewer of them.
    while (running.elapsed() < milliseconds) {
        QThread::msleep(5);
        // eachPiece runs before Step, so a click made inside it is seen by the very Step that
        // follows on this same pass.
        if (eachPiece)
            eachPiece();
        // Step gets the time done and the whole length, both in milliseconds; on a false answer
        // the piece being stepped is not counted.
        if (!progress.Step(running.elapsed(), milliseconds))
            return pieces;
        ++pieces;
    }
    return pieces;
}

QProgressDialog* ShownDialog(const QWidget& window) {
    // The dialog is looked up by object name among the window's children; one that exists but is
    // hidden gives null, just as no dialog does.
    auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("ProgressDialog"));
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

} // namespace

TEST(Progress, UnderTestEachStepGoesToTheHandlerWhichMayStopTheAction) {
    TDialogAnswers answers;
    QList<TShownProgress> steps;
    answers.OnProgress = [&steps](const TShownProgress& step) {
        steps << step;
        // True means go on: Done 10 passes, while Done 20 is not below 20, so the second step is
        // the one that stops.
        return step.Done < 20;
    };
    QWidget window;
    TProgress progress(&window, QStringLiteral("Liste"), QStringLiteral("Mise en page..."));

    EXPECT_TRUE(progress.Step(10, 40));
    EXPECT_FALSE(progress.Step(20, 40));
    // Once stopped, it stays stopped without asking again.
    EXPECT_FALSE(progress.Step(30, 40));

    // Only two steps reached the handler, which shows that the third Step answered false without
    // calling it.
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].Title, QStringLiteral("Liste"));
    EXPECT_EQ(steps[0].Text, QStringLiteral("Mise en page..."));
    EXPECT_EQ(steps[0].Done, 10);
    EXPECT_EQ(steps[0].Total, 40);
    EXPECT_EQ(steps[0].Parent, &window);
    EXPECT_EQ(steps[1].Done, 20);
    // With a handler set, no real dialog was made as a child of the window.
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
}

TEST(Progress, ShortActionShowsNothing) {
    QWidget window;
    window.show();
    TProgress progress(&window, QStringLiteral("Liste"), QStringLiteral("Mise en page..."));
    bool shown = false;

    // A 200 ms action must finish before any dialog appears, so every piece checks whether one is
    // visible.
    RunFor(progress, 200, [&] { shown = shown || ShownDialog(window) != nullptr; });

    EXPECT_FALSE(shown);
}

TEST(Progress, LongActionShowsAModalDialogWhoseButtonStopsIt) {
    QWidget window;
    window.show();
    QElapsedTimer running;
    running.start();
    qint64 shownAfter = -1;
    int piecesBeforeClick = -1;
    int calls = 0;
    int pieces = 0;
    {
        TProgress progress(&window, QStringLiteral("Liste des Périodes"), QStringLiteral("Mise en page..."));
        // The progress lives in its own scope so that it is destroyed before the last check looks
        // for its dialog.
        pieces = RunFor(progress, 3000, [&] {
            ++calls;
            QProgressDialog* dialog = ShownDialog(window);
            // Only the first sighting of the dialog is checked and clicked; every later piece
            // returns at once.
            if (dialog == nullptr || shownAfter >= 0)
                return;
            shownAfter = running.elapsed();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Liste des Périodes"));
            EXPECT_EQ(dialog->labelText(), QStringLiteral("Mise en page..."));
            EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
            QPushButton* cancel = dialog->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), QStringLiteral("Annuler"));
            cancel->click();
            // calls includes this piece, so calls − 1 pieces passed Step before it; the Step right
            // after the click should stop with exactly that count returned.
            piecesBeforeClick = calls - 1;
        });
    }
    ASSERT_GE(shownAfter, 0);
    // The dialog must wait at least half a second and still appear well before the 3000 ms action
    // ends.
    EXPECT_GE(shownAfter, 500);
    EXPECT_LT(shownAfter, 2500);
    // The step after the click stopped the action, and the dialog went with the progress.
    EXPECT_EQ(pieces, piecesBeforeClick);
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
}
