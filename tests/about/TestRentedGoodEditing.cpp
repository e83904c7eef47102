// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "about/AboutDlg.h"
#include "app/Settings.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Settings key whose value "Nom" holds the rented-good name; the tests read it back to see what
// the edit stored and whether it wrote at all.
const QString NameKey = QStringLiteral("Quimbels\\NomDuBienLoue");

// The fixture database holds one client, one room and one stay, so the grids and the statement
// have something to show under the captions being checked.
class RentedGoodEditing : public MainWindowTest {
protected:
    QString FixtureSql() const override {
        return QStringLiteral(
            "INSERT INTO TClient (NOM) VALUES ('Dupont');"
            "INSERT INTO TRoom VALUES ('12', NULL);"
            "INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2005-03-10', '2005-03-12', 0, 0, NULL);");
    }

    // Activation runs before the dialog exists. FormAboutDlg only borrows the dialog, which Dialog
    // owns, so the modal answer can check that the dialog shown is this one.
    void StartWithDialog() {
        Start();
        Form->EvOnActivateForm();
        Dialog = std::make_unique<TFormAboutDlg>();
        FormAboutDlg = Dialog.get();
    }

    // The global pointer is cleared before the dialog is destroyed, so it never points at a freed
    // dialog while the window and module are torn down.
    void TearDown() override {
        FormAboutDlg = nullptr;
        Dialog.reset();
        MainWindowTest::TearDown();
    }

    // The user's part in the dialog: notes what the name box shows, then types `typed` in its place
    // unless it is null.
    void AnswerDialog(const QString& typed) {
        // Assigning OnModal replaces any earlier answer. `typed` is captured by value. Returning 0
        // stands as the modal result without the dialog running.
        Answers.OnModal = [this, typed](QDialog* dialog) {
            EXPECT_EQ(dialog, FormAboutDlg);
            Shown << FormAboutDlg->GetRentedGoodText();
            // selectAll followed by insert replaces the box's whole text, so the empty case ""
            // clears the box, while a null string leaves it untouched.
            if (!typed.isNull()) {
                FormAboutDlg->EditNombienLoue->selectAll();
                FormAboutDlg->EditNombienLoue->insert(typed);
            }
            return 0;
        };
    }

    // Every caption that carries the rented-good name, the statement's room column last.
    QStringList RelabelledCaptions() const {
        // The order here fixes the order of each case's expected list: tab 1, the room grid's
        // first column, the period grid's column 2, radio item 1, the label, then the statement's
        // column 1.
        return {Form->PageControl->tabText(1),
                Form->DBGridRoom->Columns()[0].Title,
                Form->DBGridPeriod->Columns()[2].Title,
                Form->RadioGroupBilan->Items()[1],
                Form->LabelChambre->text(),
                Form->DBGridBilan->Columns()[1].Title};
    }

    std::unique_ptr<TFormAboutDlg> Dialog;
    // One entry per opening of the dialog: the box text before the answer types anything.
    QStringList Shown;
};

} // namespace

// For "Gîte" the tab reads "Gîte... " and the radio item "... Gîte sélectionné."; with the empty
// name the radio item keeps both spaces, "...  sélectionné.".
TEST_F(RentedGoodEditing, ANewTextBecomesTheNameIsStoredRelabelledAndRebuildsTheStatement) {
    StartWithDialog();
    const struct {
        const char* Typed;
        QStringList Captions;
    } cases[] = {
        {"chambre",
         {"chambre... ", "chambre", "chambre", "... chambre sélectionné.", "chambre :", "chambre"}},
        {"", {"... ", "", "", "...  sélectionné.", " :", ""}},
        {"Gîte", {"Gîte... ", "Gîte", "Gîte", "... Gîte sélectionné.", "Gîte :", "Gîte"}},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.Typed);
        // Each pass starts from "CHAMBRE", so every typed text is a change; repeating the last
        // case's text would be the no-change path of the next test.
        Form->RentedGoodName = QStringLiteral("CHAMBRE");
        Shown.clear();
        AnswerDialog(typed);
        // The counter is made just before the edit, so only the statement's reopening by the edit
        // is counted; it unregisters at the end of each pass.
        OpenCounter rebuilds(&Module->ADOQueryBilan);

        Form->EditRentedGoodName();

        EXPECT_EQ(Shown, QStringList({"CHAMBRE"})) << c.Typed;
        EXPECT_EQ(Form->RentedGoodName, typed);
        EXPECT_EQ(ReadSettingString(NameKey, QStringLiteral("Nom")), typed);
        EXPECT_EQ(RelabelledCaptions(), c.Captions);
        EXPECT_EQ(rebuilds.Opens, 1) << c.Typed;
    }
}

TEST_F(RentedGoodEditing, ClosingWithTheSameTextChangesAndWritesNothing) {
    // A name longer than the box allows, stored by other means, survives an opening too.
    CreateSettingsKey(NameKey);
    WriteSettingString(NameKey, QStringLiteral("Nom"), QStringLiteral("Gîte du Moulin"));
    StartWithDialog();
    // The value is changed under the running program, so any write by the edit would show as "Gîte
    // du Moulin" coming back.
    WriteSettingString(NameKey, QStringLiteral("Nom"), QStringLiteral("changé ailleurs"));
    const QStringList captions = RelabelledCaptions();
    AnswerDialog(QString());
    OpenCounter rebuilds(&Module->ADOQueryBilan);

    Form->EditRentedGoodName();

    EXPECT_EQ(Shown, QStringList({"Gîte du Moulin"}));
    EXPECT_EQ(Form->RentedGoodName, QStringLiteral("Gîte du Moulin"));
    EXPECT_EQ(ReadSettingString(NameKey, QStringLiteral("Nom")), QStringLiteral("changé ailleurs"));
    EXPECT_EQ(RelabelledCaptions(), captions);
    EXPECT_EQ(rebuilds.Opens, 0);
}

TEST_F(RentedGoodEditing, TheHelpButtonAndF1OpenTheDialog) {
    StartWithDialog();
    AnswerDialog(QString());
    QTest::mouseClick(Form->SpeedButtonHelp, Qt::LeftButton);
    EXPECT_EQ(Shown.size(), 1);

    // The key press reaches the window only once it is shown and active; ASSERT stops the test if
    // activation never comes.
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClick(Form.get(), Qt::Key_F1);
    EXPECT_EQ(Shown.size(), 2);
}
