// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFocus.h"

#include "platform/ui/FormActivation.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// A form watched for the toolkit's activation event, shown and active; the other windows of the
// program are made active and closed the way a user would see them.
class FormActivationTest : public testing::Test {
protected:
    void SetUp() override {
        Activation->OnActivate = [this] { ++Activations; };
        Form.resize(200, 100);
        Form.show();
        ActivateForm();
    }

    void ActivateForm() { ASSERT_TRUE(ActivateAndWait(&Form)); }

    // Another window of the program is the active one for a while, then the form is again.
    void VisitWindow(QWidget* window) {
        window->show();
        ASSERT_TRUE(ActivateAndWait(window));
        window->close();
        ActivateForm();
    }

    QWidget Form;
    TFormActivation* Activation = new TFormActivation(&Form);
    int Activations = 0;
};

} // namespace

TEST_F(FormActivationTest, TheFirstActivationAndEachReturnFromAnotherWindowOfTheProgramRaiseIt) {
    EXPECT_EQ(Activations, 1);
    QDialog dialog(&Form);
    VisitWindow(&dialog);
    EXPECT_EQ(Activations, 2);
    QWidget modeless;
    VisitWindow(&modeless);
    EXPECT_EQ(Activations, 3);
}

TEST_F(FormActivationTest, ComingBackFromAnotherApplicationDoesNot) {
    // The program has no active window while the user is in another application.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&Form);
    ASSERT_TRUE(Form.isActiveWindow());
    EXPECT_EQ(Activations, 1);
}

TEST_F(FormActivationTest, AMessageBoxOrADropDownClosingDoesNotButADialogBeforeTheBoxStillCounts) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erreur"), QStringLiteral("Refusé"),
                    QMessageBox::Ok, &Form);
    VisitWindow(&box);
    EXPECT_EQ(Activations, 1);

    QMenu menu(&Form);
    menu.addAction(QStringLiteral("Action"));
    menu.popup(Form.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.close();
    ActivateForm();
    EXPECT_EQ(Activations, 1);

    // A dialog whose refusal ends in a message box: what the dialog did is still to be shown.
    QDialog dialog(&Form);
    dialog.show();
    ASSERT_TRUE(ActivateAndWait(&dialog));
    dialog.close();
    VisitWindow(&box);
    EXPECT_EQ(Activations, 2);
}
