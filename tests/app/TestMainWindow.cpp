// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"
#include "WindowFocus.h"

#include "app/ProgramPicture.h"
#include "app/Settings.h"
#include "app/SqlTemplate.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Settings subkey, with backslash separators, that holds the rented-good name in its value "Nom".
// The tests below create, write or read it before calling Start().
const QString NameKey = QStringLiteral("Quimbels\\NomDuBienLoue");

// Seeds three clients and two rooms. One client name is all lowercase and one client has a NULL
// first name, so that sorting and NULL handling are exercised. Rooms "12" and "3" compare
// differently as text than as numbers.
class MainWindow : public MainWindowTest {
protected:
    QString FixtureSql() const override {
        return QStringLiteral(
            "INSERT INTO TClient (NOM, PRENOM) VALUES ('Martin', 'Luc'), ('dupont', 'Jean'), "
            "('Bernard', NULL);"
            "INSERT INTO TRoom VALUES ('12', 'Vue sur mer'), ('3', NULL);");
    }

    // Tab captions in page order, so a test can compare every tab in one list.
    QStringList Captions() const {
        QStringList captions;
        for (int i = 0; i < Form->PageControl->count(); ++i)
            captions << Form->PageControl->tabText(i);
        return captions;
    }

    // Every caption that carries the rented-good name.
    QStringList RelabelledCaptions() const {
        // The five captions built from the rented-good name: tab 1, the room grid's first column,
        // the period grid's third column, the second statement choice and the room label. The
        // expected lists in the tests follow this order.
        return {Form->PageControl->tabText(1), Form->DBGridRoom->Columns()[0].Title,
                Form->DBGridPeriod->Columns()[2].Title, Form->RadioGroupBilan->Items()[1],
                Form->LabelChambre->text()};
    }
};

} // namespace

// With no stored key, the first start writes the default name and shows it everywhere. Only the
// relabelled tab caption ends in a trailing space after its dots. The window opens on the periods
// tab, with a fixed title and size.
TEST_F(MainWindow, FirstStartStoresTheDefaultNameAndOpensOnThePeriods) {
    Start();
    EXPECT_EQ(ReadSettingString(NameKey, QStringLiteral("Nom")), QStringLiteral("CHAMBRE"));
    EXPECT_EQ(Captions(), QStringList({"Clients...", "CHAMBRE... ", "Périodes...", "Bilans..."}));
    EXPECT_EQ(RelabelledCaptions(),
              QStringList({"CHAMBRE... ", "CHAMBRE", "CHAMBRE", "... CHAMBRE sélectionné.", "CHAMBRE :"}));
    EXPECT_EQ(Form->PageControl->currentWidget(), Form->TabSheetPeriod);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Vorandel"));
    EXPECT_EQ(Form->size(), QSize(792, 573));
}

// A stored value replaces the default on every caption. A key that exists but has no "Nom" value
// gives the empty name, not the default, so the captions keep only their fixed parts, "... " and "
// :".
TEST_F(MainWindow, AStoredNameIsLoadedAndAKeyWithoutValueGivesTheEmptyName) {
    CreateSettingsKey(NameKey);
    WriteSettingString(NameKey, QStringLiteral("Nom"), QStringLiteral("Gîte du Moulin"));
    Start();
    EXPECT_EQ(RelabelledCaptions(), QStringList({"Gîte du Moulin... ", "Gîte du Moulin", "Gîte du Moulin",
                                                 "... Gîte du Moulin sélectionné.", "Gîte du Moulin :"}));
    // The first window is destroyed before the store is wiped, so the second Start() builds a new
    // one from the emptied settings.
    Form.reset();

    // Deleting the settings file drops every key. CreateSettingsKey then recreates only the key,
    // with no value.
    QFile::remove(
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Quimbels/settings.reg")));
    CreateSettingsKey(NameKey);
    Start();
    EXPECT_EQ(Form->RentedGoodName, QString());
    EXPECT_EQ(Captions()[1], QStringLiteral("... "));
    EXPECT_EQ(Form->LabelChambre->text(), QStringLiteral(" :"));
    // Starting with an empty name neither removes the key nor writes a value back into it.
    EXPECT_TRUE(SettingsKeyExists(NameKey));
    EXPECT_EQ(ReadSettingString(NameKey, QStringLiteral("Nom")), QString());
}

// Storing with SyncRentedGoodName(Save) and relabelling with ApplyRentedGoodName are separate
// calls. The restart shows that the saved name is the one loaded next time.
TEST_F(MainWindow, ARenameRelabelsAtOnceAndIsStoredForTheNextStart) {
    Start();
    Form->RentedGoodName = QStringLiteral("GITE");
    Form->SyncRentedGoodName(TFormMainQuimbel::Save);
    Form->ApplyRentedGoodName();
    EXPECT_EQ(RelabelledCaptions(),
              QStringList({"GITE... ", "GITE", "GITE", "... GITE sélectionné.", "GITE :"}));
    Form.reset();
    Start();
    EXPECT_EQ(Form->RentedGoodName, QStringLiteral("GITE"));
}

// ReplacePlaceholder scans the text once, left to right, and never searches inside a value it has
// put in.
TEST_F(MainWindow, ReplacePlaceholderSubstitutesEveryOccurrenceInOnePass) {
    struct Case {
        const char* text;
        const char* placeholder;
        const char* value;
        const char* expected;
    };
    // Traced on the third case: the one "'NOM'" becomes "'NOM''NOM'", and the inserted copy is not
    // replaced again. Other cases show that a value equal to its placeholder leaves the text as it
    // was, that matching is case-sensitive, that text without the placeholder is unchanged, and
    // that an empty value deletes the placeholder.
    const Case cases[] = {
        {"(CHAMBRE like 'n')", "'n'", "'n'", "(CHAMBRE like 'n')"},
        {"#d# >= A AND #d# <= B", "#d#", "#03/15/10#", "#03/15/10# >= A AND #03/15/10# <= B"},
        {"=\"'NOM'\"", "'NOM'", "'NOM''NOM'", "=\"'NOM''NOM'\""},
        {"'nom' 'NOM'", "'NOM'", "x", "'nom' x"},
        {"sans rien", "'n'", "x", "sans rien"},
        {"'IDPERIODE'", "'IDPERIODE'", "", ""},
    };
    // Streaming c.text names the failing case in the report.
    for (const Case& c : cases)
        EXPECT_EQ(TFormMainQuimbel::ReplacePlaceholder(QString::fromUtf8(c.text),
                                                       QString::fromUtf8(c.placeholder),
                                                       QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

// FillPlaceholders takes every placeholder/value pair in one scan. Text that comes from a value is
// never matched against a later placeholder of the list.
TEST(SqlTemplate, AllPlaceholdersAreFilledInOnePassAndValuesAreNeverSearchedAgain) {
    // The first value itself contains the second placeholder "#d#". The first case shows it
    // reaches the output unchanged while the real "#d#" occurrences are filled.
    const QList<TPlaceholderValue> overlap{{QStringLiteral("'n'"), QStringLiteral("'B#d#'")},
                                           {QStringLiteral("#d#"), QStringLiteral("#03/15/2010#")},
                                           {QStringLiteral("#f#"), QStringLiteral("#03/20/2010#")},
                                           {QStringLiteral("'IDPERIODE'"), QStringLiteral("7")}};
    struct Case {
        const char* text;
        QList<TPlaceholderValue> values;
        const char* expected;
    };
    // In the fourth case, at position 0 only "'n" matches, because "'nn'" does not start there, so
    // "'n' " becomes "a' ". At position 4 both "'n" and "'nn'" start, and the longer wins, giving
    // "b": the result is "a' b". Empty or placeholder-free text comes back unchanged.
    const Case cases[] = {
        {"(CHAMBRE like 'n') AND (#d# <= DATEFIN) AND (#f# >= #d#)", overlap,
         "(CHAMBRE like 'B#d#') AND (#03/15/2010# <= DATEFIN) AND (#03/20/2010# >= #03/15/2010#)"},
        {"(IDPERIODE <> 'IDPERIODE') AND (CHAMBRE like 'n')",
         {{QStringLiteral("'n'"), QStringLiteral("'X''IDPERIODE'''")},
          {QStringLiteral("'IDPERIODE'"), QStringLiteral("3")}},
         "(IDPERIODE <> 3) AND (CHAMBRE like 'X''IDPERIODE''')"},
        {"NOM=\"'NOM'\" AND D >= 'DATED' AND F <= 'DATEF'",
         {{QStringLiteral("'NOM'"), QStringLiteral("'DATED''DATEF'")},
          {QStringLiteral("'DATED'"), QStringLiteral("#01/01/2005#")},
          {QStringLiteral("'DATEF'"), QStringLiteral("#12/31/2005#")}},
         "NOM=\"'DATED''DATEF'\" AND D >= #01/01/2005# AND F <= #12/31/2005#"},
        // Where two placeholders start at one place, the longer one is meant.
        {"'n' 'nn'",
         {{QStringLiteral("'n"), QStringLiteral("a")}, {QStringLiteral("'nn'"), QStringLiteral("b")}},
         "a' b"},
        {"rien à remplir", overlap, "rien à remplir"},
        {"", overlap, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillPlaceholders(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.expected))
            << c.text;
}

// CollectColumnValues appends to the list it is given, keeping the "avant" entry. It adds the
// column in the order the query returns it, duplicates included, with a NULL row as empty text.
TEST_F(MainWindow, CollectingAColumnKeepsQueryOrderDuplicatesAndNullsAsEmptyText) {
    // A NULL name and a second copy of an existing name are added before Start().
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral("INSERT INTO TClient (NOM) VALUES (NULL), ('Martin')"));
    Start();
    QStringList names{QStringLiteral("avant")};
    EXPECT_TRUE(Form->CollectColumnValues(names, &Module->ADOQueryQuimbels,
                                          QStringLiteral("SELECT TClient.NOM FROM TClient"),
                                          QStringLiteral("NOM")));
    EXPECT_EQ(names, QStringList({"avant", "Martin", "dupont", "Bernard", "", "Martin"}));
    // With the room table emptied, the call returns false and leaves the list exactly as it was.
    ExecSql(QStringLiteral("Quimbels.mdb"), QStringLiteral("DELETE FROM TRoom"));
    QStringList rooms{QStringLiteral("inchangé")};
    EXPECT_FALSE(Form->CollectColumnValues(rooms, &Module->ADOQueryQuimbels,
                                           QStringLiteral("SELECT TRoom.CHAMBRE FROM TRoom"),
                                           QStringLiteral("CHAMBRE")));
    EXPECT_EQ(rooms, QStringList{QStringLiteral("inchangé")});
}

// Activation fills the client list sorted without regard to case, so the lowercase name sits
// between the other two. Rooms are sorted as text, so "12" comes before "3". Activation also puts
// the year box back on its first entry, even though index 5 was chosen before.
TEST_F(MainWindow, ActivationFillsTheSortedListsAndSelectsTheirFirstEntries) {
    Start();
    Form->ComboBoxYears->SetItemIndex(5);
    Form->EvOnActivateForm();
    EXPECT_EQ(Form->ComboBoxClientName->Items(), QStringList({"Bernard", "dupont", "Martin"}));
    EXPECT_EQ(Form->ComboBoxClientName->SelectedText(), QStringLiteral("Bernard"));
    EXPECT_EQ(Form->ComboBoxRoomNbr->Items(), QStringList({"12", "3"}));
    EXPECT_EQ(Form->ComboBoxYears->SelectedText(), QStringLiteral("1999"));
    // An empty table leaves its list as the last fill made it.
    ExecSql(QStringLiteral("Quimbels.mdb"), QStringLiteral("DELETE FROM TClient"));
    Form->EvOnActivateForm();
    EXPECT_EQ(Form->ComboBoxClientName->Items(), QStringList({"Bernard", "dupont", "Martin"}));
}

// Deleting through the navigator asks one confirmation, answered OK here. Dropping both the window
// and the data module before restarting makes the count come from the stored database. Two clients
// remain, and the row that followed the deleted first row is now first.
TEST_F(MainWindow, ClientsDeletedInTheGridAreGoneAfterARestart) {
    Start();
    Answers.OnMessage = [](const TShownMessage&) { return int(mrOk); };
    Module->ADOTableClient.First();
    Form->DBNavigatorClient->BtnClick(TNavigateBtn::nbDelete);
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Text, QStringLiteral("Supprimer l'enregistrement ?"));
    EXPECT_EQ(Answers.Messages()[0].Title, QStringLiteral("Confirmation"));
    Form.reset();
    Module.reset();
    Start();
    EXPECT_EQ(Module->ADOTableClient.RecordCount(), 2);
    EXPECT_EQ(Module->ADOTableClient.FieldByName(QStringLiteral("NOM"))->AsString(),
              QStringLiteral("dupont"));
}

// A cell edit committed with Return must be stored when the close button is pressed straight
// afterwards. The query shows the new first name reached the database.
TEST_F(MainWindow, ClosingRightAfterAnInPlaceEditLosesNothing) {
    Start();
    Form->show();
    Form->PageControl->setCurrentWidget(Form->TabSheetClient);
    TDBGrid* grid = Form->DBGridClient;
    const QModelIndex cell = grid->model()->index(1, 1);
    grid->setCurrentIndex(cell);
    // Going through the QAbstractItemView base starts the delegate's in-place editor on that cell.
    static_cast<QAbstractItemView*>(grid)->edit(cell);
    // Events are processed so the editor exists and has focus before focusWidget() is read.
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Jeanne"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    Form->SpeedButtonClose->click();
    QApplication::processEvents();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Rows(QStringLiteral("SELECT PRENOM FROM TClient WHERE NOM = 'dupont'"))[0][0].toString(),
              QStringLiteral("Jeanne"));
}

// While the client table is missing, every return to the window fails to refresh, but only the
// first failure of a run shows an error. After one successful refresh, the next failure shows a
// box again: two boxes in all.
TEST_F(MainWindow, AFailingRefreshOnActivationIsShownOncePerEpisode) {
    Start();
    Form->show();
    QDialog other(Form.get());
    // Each time the user comes back to the window from another window of the program.
    const auto activate = [&] {
        other.show();
        ASSERT_TRUE(ActivateAndWait(&other));
        other.close();
        ASSERT_TRUE(ActivateAndWait(Form.get()));
    };
    activate();
    EXPECT_TRUE(Answers.Messages().isEmpty());
    // Another program renames the client table: each return to the window fails, one box says so.
    ExecSql(QStringLiteral("Quimbels.mdb"), QStringLiteral("ALTER TABLE TClient RENAME TO TClientAncien"));
    for (int i = 0; i < 3; ++i)
        activate();
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Type, TMsgDlgType::Error);
    // Once a refresh succeeds again, the next failure is a new episode.
    ExecSql(QStringLiteral("Quimbels.mdb"), QStringLiteral("ALTER TABLE TClientAncien RENAME TO TClient"));
    activate();
    ExecSql(QStringLiteral("Quimbels.mdb"), QStringLiteral("ALTER TABLE TClient RENAME TO TClientAncien"));
    activate();
    activate();
    EXPECT_EQ(Answers.Messages().size(), 2);
}

// With the database file gone and an edit pending, closing shows a message naming the lost file
// and then asks a confirmation. "No" keeps the window and the edit. "Yes" closes and cancels the
// edit, leaving the table browsing. The two attempts show four messages in all.
TEST_F(MainWindow, ADatabaseDeletedWhileRunningIsNamedAndClosingMayGiveUpTheEdit) {
    Start();
    Module->ADOTableClient.Edit();
    Module->ADOTableClient.FieldByName(QStringLiteral("PRENOM"))->SetAsString(QStringLiteral("Léa"));
    ASSERT_TRUE(QFile::remove(QStringLiteral("Quimbels.mdb")));
    // Confirmations take the queued answers in order (no, then yes), and every other message is
    // answered OK.
    QList<int> answers{mrNo, mrYes};
    Answers.OnMessage = [&answers](const TShownMessage& message) {
        return message.Type == TMsgDlgType::Confirmation ? answers.takeFirst() : int(mrOk);
    };
    // Kept open with the edit when the user says no; closed, the edit given up, on yes.
    EXPECT_FALSE(Form->close());
    EXPECT_EQ(Module->ADOTableClient.State(), TDataSetState::Edit);
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(Module->ADOTableClient.State(), TDataSetState::Browse);
    ASSERT_EQ(Answers.Messages().size(), 4);
    EXPECT_TRUE(Answers.Messages()[0].Text.contains(QStringLiteral("supprimée ou remplacée")))
        << Answers.Messages()[0].Text.toStdString();
    EXPECT_EQ(Answers.Messages()[1].Title, QStringLiteral("Confirmation"));
}

// The cell editor is made straight from the grid's delegate for column 6 of the first row. The
// database length proves that none of the 100000 characters are cut on their way through the
// editor and the post.
TEST_F(MainWindow, AClientNoteOfAnyLengthPassesThroughTheCellEditorWhole) {
    Start();
    TDBGrid* grid = Form->DBGridClient;
    const QModelIndex note = grid->GridModel()->index(0, 6);
    const std::unique_ptr<QWidget> editor(
        grid->itemDelegate()->createEditor(grid->viewport(), QStyleOptionViewItem(), note));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    line->setText(QString(100000, QLatin1Char('n'))); // as a paste puts it there
    grid->itemDelegate()->setModelData(editor.get(), grid->GridModel(), note);
    Module->ADOTableClient.Post();
    EXPECT_EQ(Rows(QStringLiteral("SELECT length(NOTE) FROM TClient WHERE NOM = 'Martin'"))[0][0].toInt(),
              100000);
}

// In the period grid, right alignment is expected only on the date and amount columns. Every
// column header stays left and vertically centred whatever its column's alignment.
TEST_F(MainWindow, ThePeriodGridAlignsDatesAndAmountsRightAndTitlesLeft) {
    Start();
    const TDBGridModel* grid = Form->DBGridPeriod->GridModel();
    QStringList right;
    for (int column = 0; column < grid->columnCount(); ++column) {
        if (grid->Columns()[column].Alignment & Qt::AlignRight)
            right << grid->Columns()[column].FieldName;
        EXPECT_EQ(grid->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                  static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));
    }
    EXPECT_EQ(right, QStringList({"DATEDEBUT", "DATEFIN", "ACCOMPTE", "TARIF", "SOLDE"}));
}

// The monogram must match the program picture drawn at 16×16 for the window's device pixel ratio.
// The help button's tooltip begins with the text of what it opens and shows the F1 shortcut.
TEST_F(MainWindow, TheMonogramIsTheProgramsPictureAndTheHelpButtonSaysWhatItOpens) {
    Start();
    EXPECT_EQ(Form->ImageMonoGramme->pixmap().toImage(),
              ProgramPicture().pixmap(QSize(16, 16), Form->devicePixelRatio()).toImage());
    EXPECT_TRUE(Form->SpeedButtonHelp->toolTip().startsWith(QStringLiteral("A Propos...")));
    EXPECT_TRUE(Form->SpeedButtonHelp->toolTip().contains(QStringLiteral("(F1)")));
}
