// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleTable.h"
#include "SqlFixture.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Records what the click handler saw: the button, plus the data set's state and record number at
// the moment the handler ran.
struct TClick {
    TNavigateBtn Button;
    TDataSetState State;
    int RecNo;
};

// Fixture with a navigator bound to the sample source; every handler call is recorded in Clicks,
// so tests can check both whether the handler ran and what it saw.
class DBNavigatorTest : public SampleTable {
protected:
    void SetUp() override {
        SampleTable::SetUp();
        Navigator.SetDataSource(&Source);
        // What the data set looked like when the handler ran.
        Navigator.OnClick = [this](TNavigateBtn button) {
            Clicks.append({button, Table.State(), Table.RecNo()});
        };
        // Showing the navigator lets clicks reach its buttons and makes isVisible follow the
        // buttons chosen by SetVisibleButtons.
        Navigator.show();
    }
    // A real mouse click on the button widget, taking the same path as a user's click.
    void Click(TNavigateBtn button) { QTest::mouseClick(Navigator.Button(button), Qt::LeftButton); }
    // Walks the enum from value 0 through nbRefresh and keeps the enabled buttons, so expected
    // lists must be written in enum order.
    QList<TNavigateBtn> Enabled() const {
        QList<TNavigateBtn> enabled;
        for (int i = 0; i <= static_cast<int>(TNavigateBtn::nbRefresh); ++i)
            if (Navigator.Button(static_cast<TNavigateBtn>(i))->isEnabled())
                enabled << static_cast<TNavigateBtn>(i);
        return enabled;
    }

    TDBNavigator Navigator;
    QList<TClick> Clicks;
};

} // namespace

TEST_F(DBNavigatorTest, DeleteAsksForConfirmationAndDeletesOnlyOnOk) {
    QList<int> replies{mrCancel, mrOk};
    // Answers are used in order: the first delete question is cancelled and the second accepted.
    Answers.OnMessage = [&replies](const TShownMessage&) { return replies.takeFirst(); };
    Table.SetRecNo(1);

    Click(TNavigateBtn::nbDelete);
    EXPECT_EQ(Table.RecordCount(), 3);
    // After the cancelled question neither the data set nor the file has lost a row.
    EXPECT_EQ(FileRows().size(), 3);
    Click(TNavigateBtn::nbDelete);
    EXPECT_EQ(Table.RecordCount(), 2);
    ASSERT_EQ(FileRows().size(), 2);
    // Martin at record 1 is gone, so the file's second row is now the former third one.
    EXPECT_EQ(FileRows()[1][0].toString(), QStringLiteral("Petit"));

    ASSERT_EQ(Answers.Messages().size(), 2);
    const TShownMessage& question = Answers.Messages()[0];
    EXPECT_EQ(question.Text, QStringLiteral("Supprimer l'enregistrement ?"));
    EXPECT_EQ(question.Title, QStringLiteral("Confirmation"));
    EXPECT_EQ(question.Type, TMsgDlgType::Confirmation);
    EXPECT_EQ(question.Buttons, mbOK | mbCancel);
    // The handler hears of the click either way, as the toolkit's navigator did.
    EXPECT_EQ(Clicks.size(), 2);
}

// Each case names the state and record the handler must see after that button's own action; the
// cases run in sequence, so each one starts from where the previous one left the data set.
TEST_F(DBNavigatorTest, TheHandlerRunsAfterTheNavigatorsOwnAction) {
    const TClick cases[] = {
        {TNavigateBtn::nbLast, TDataSetState::Browse, 2},
        {TNavigateBtn::nbPrior, TDataSetState::Browse, 1},
        {TNavigateBtn::nbInsert, TDataSetState::Insert, 1},
        {TNavigateBtn::nbCancel, TDataSetState::Browse, 1},
        {TNavigateBtn::nbEdit, TDataSetState::Edit, 1},
        {TNavigateBtn::nbPost, TDataSetState::Browse, 1},
        {TNavigateBtn::nbNext, TDataSetState::Browse, 2},
        {TNavigateBtn::nbFirst, TDataSetState::Browse, 0},
        {TNavigateBtn::nbRefresh, TDataSetState::Browse, 0},
    };
    for (const TClick& c : cases) {
        Click(c.Button);
        ASSERT_FALSE(Clicks.isEmpty());
        EXPECT_EQ(Clicks.last().Button, c.Button) << static_cast<int>(c.Button);
        EXPECT_EQ(Clicks.last().State, c.State) << static_cast<int>(c.Button);
        EXPECT_EQ(Clicks.last().RecNo, c.RecNo) << static_cast<int>(c.Button);
    }
    // Exactly one handler call per click.
    EXPECT_EQ(Clicks.size(), std::size(cases));
}

// Buttons are enabled according to the position and state: on the first record First and Prior are
// off, on the last Next and Last are off, and Post and Cancel are on only while editing, when Edit
// itself is off.
TEST_F(DBNavigatorTest, ButtonsApplyOnlyWhereTheirActionDoes) {
    using enum TNavigateBtn;
    EXPECT_EQ(Enabled(), (QList<TNavigateBtn>{nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbRefresh}));
    Table.SetRecNo(1);
    EXPECT_EQ(Enabled(),
              (QList<TNavigateBtn>{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbRefresh}));
    Table.Last();
    EXPECT_EQ(Enabled(), (QList<TNavigateBtn>{nbFirst, nbPrior, nbInsert, nbDelete, nbEdit, nbRefresh}));
    Table.Edit();
    EXPECT_EQ(Enabled(),
              (QList<TNavigateBtn>{nbFirst, nbPrior, nbInsert, nbDelete, nbPost, nbCancel, nbRefresh}));
    Table.Cancel();
    // Rows are removed behind the data set's back; Refresh then reads an empty table, leaving only
    // Insert and Refresh enabled.
    ExecSql(FileName, QStringLiteral("DELETE FROM T"));
    Click(nbRefresh);
    EXPECT_EQ(Enabled(), (QList<TNavigateBtn>{nbInsert, nbRefresh}));
    Table.Close();
    EXPECT_TRUE(Enabled().isEmpty());
}

TEST_F(DBNavigatorTest, OnlyTheChosenButtonsShowAndHintsGoToThemInOrder) {
    using enum TNavigateBtn;
    // The visible set is given out of order; VisibleButtons reports it in enum order, and the
    // hints go to the visible buttons in that same order.
    Navigator.SetVisibleButtons({nbInsert, nbPrior, nbNext});
    Navigator.SetHints({QStringLiteral("Précédent"), QStringLiteral("Suivant"), QStringLiteral("Nouveau")});
    EXPECT_EQ(Navigator.VisibleButtons(), (QList<TNavigateBtn>{nbPrior, nbNext, nbInsert}));
    const struct {
        TNavigateBtn button;
        const char* name;
        bool visible;
        const char* hint;
    } cases[] = {
        {nbFirst, "nbFirst", false, ""},         {nbPrior, "nbPrior", true, "Précédent"},
        {nbNext, "nbNext", true, "Suivant"},     {nbLast, "nbLast", false, ""},
        {nbInsert, "nbInsert", true, "Nouveau"}, {nbDelete, "nbDelete", false, ""},
        {nbRefresh, "nbRefresh", false, ""},
    };
    for (const auto& c : cases) {
        // Each button carries its enum name as object name; hidden buttons keep an empty tooltip
        // and every button uses auto-raise.
        QToolButton* button = Navigator.findChild<QToolButton*>(QLatin1String(c.name));
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button, Navigator.Button(c.button)) << c.name;
        EXPECT_EQ(button->isVisible(), c.visible) << c.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint)) << c.name;
        EXPECT_TRUE(button->autoRaise()) << c.name;
    }
}

// One set of glyphs drawn for the navigator, no caption and no style icon mixed in: every button
// shows a picture of its own, sharp at the screen's scale and greyed when the button is disabled.
TEST_F(DBNavigatorTest, EveryButtonShowsItsOwnGlyphOfOneSet) {
    // Holds each button's raw normal-state pixels; identical images would merge, so a final count
    // of 10 means all ten buttons differ.
    QSet<QByteArray> glyphs;
    for (int i = 0; i <= static_cast<int>(TNavigateBtn::nbRefresh); ++i) {
        const QToolButton* button = Navigator.Button(static_cast<TNavigateBtn>(i));
        EXPECT_TRUE(button->text().isEmpty()) << i;
        // At a 16x16 size and a device pixel ratio of 2 the image must be 32x32 pixels.
        const QImage normal = button->icon().pixmap(QSize(16, 16), 2.0).toImage();
        const QImage disabled = button->icon().pixmap(QSize(16, 16), 2.0, QIcon::Disabled).toImage();
        ASSERT_EQ(normal.size(), QSize(32, 32)) << i;
        // Counts pixels with any opacity; more than 20 means a real picture rather than an empty
        // image.
        int drawn = 0;
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x)
                drawn += qAlpha(normal.pixel(x, y)) > 0;
        EXPECT_GT(drawn, 20) << i;
        EXPECT_NE(normal, disabled) << i;
        glyphs.insert(QByteArray(reinterpret_cast<const char*>(normal.constBits()), normal.sizeInBytes()));
    }
    EXPECT_EQ(glyphs.size(), 10);
}

// Refresh rereads a row changed by SQL outside the data set and stays on record 1.
TEST_F(DBNavigatorTest, RefreshReadsWhatAnotherProgramWroteAndKeepsTheRow) {
    Table.SetRecNo(1);
    ExecSql(FileName, QStringLiteral("UPDATE T SET NOM = 'Moreau' WHERE NOM = 'Martin'"));
    Click(TNavigateBtn::nbRefresh);
    EXPECT_EQ(Table.RecNo(), 1);
    EXPECT_EQ(Table.FieldByName(QStringLiteral("NOM"))->AsString(), QStringLiteral("Moreau"));
}

// Post of a refused amount shows one error box, keeps the data set in Edit and skips the handler;
// Clicks is cleared first so only a call caused by Post would count.
TEST_F(DBNavigatorTest, AFailedActionIsShownAndTheHandlerIsNotCalled) {
    Click(TNavigateBtn::nbEdit);
    Table.FieldByName(QStringLiteral("MONTANT"))->SetAsFloat(-1);
    Clicks.clear();
    Click(TNavigateBtn::nbPost);
    EXPECT_TRUE(Clicks.isEmpty());
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(Table.State(), TDataSetState::Edit);
}

// The buttons never take the focus, yet a cell being typed in a grid must reach the record before
// the navigator acts on it.
class DBNavigatorWithGridTest : public SampleTable {
protected:
    // The navigator sits above a grid on the same source; with the window active and the grid
    // focused, typing "Zed" opens a cell editor on the current cell, and the SetUp checks that it
    // did.
    void SetUp() override {
        SampleTable::SetUp();
        auto* layout = new QVBoxLayout(&Window);
        Navigator = new TDBNavigator(&Window);
        Grid = new TDBGrid(&Window);
        layout->addWidget(Navigator);
        layout->addWidget(Grid);
        Navigator->SetDataSource(&Source);
        Grid->SetDataSource(&Source);
        Window.show();
        QApplication::setActiveWindow(&Window);
        Grid->setFocus();
        for (const char key : {'Z', 'e', 'd'})
            QTest::keyClick(QApplication::focusWidget(), key);
        ASSERT_TRUE(CellEditorOpen());
    }
    void Click(TNavigateBtn button) {
        QTest::mouseClick(Navigator->Button(button), Qt::LeftButton);
        // Lets any events posted by the click run before the test checks the results.
        QCoreApplication::processEvents();
    }
    // An editor is open when the focus sits on one of the grid's children rather than on the grid
    // itself.
    bool CellEditorOpen() const {
        const QWidget* focused = QApplication::focusWidget();
        return focused != Grid && Grid->isAncestorOf(focused);
    }

    QWidget Window;
    TDBNavigator* Navigator = nullptr;
    TDBGrid* Grid = nullptr;
};

// Next first commits the editor's text, so "Zed" reaches the file's first row; the grid's current
// row follows to 1 and focus returns to the grid.
TEST_F(DBNavigatorWithGridTest, MovingOnPostsTheTextOfAnOpenCellEditor) {
    Click(TNavigateBtn::nbNext);
    EXPECT_EQ(Table.RecNo(), 1);
    EXPECT_EQ(FileRows()[0][0].toString(), QStringLiteral("Zed"));
    EXPECT_EQ(Grid->currentIndex().row(), 1);
    EXPECT_TRUE(Grid->hasFocus());
}

// Cancel closes the editor and drops its text; moving on afterwards posts nothing, so the file
// still reads Dupont.
TEST_F(DBNavigatorWithGridTest, CancelDropsTheTextOfAnOpenCellEditor) {
    Click(TNavigateBtn::nbCancel);
    EXPECT_FALSE(CellEditorOpen());
    EXPECT_EQ(Table.State(), TDataSetState::Browse);
    EXPECT_EQ(Grid->GridModel()->data(Grid->GridModel()->index(0, 0)).toString(), QStringLiteral("Dupont"));
    Click(TNavigateBtn::nbNext);
    EXPECT_EQ(FileRows()[0][0].toString(), QStringLiteral("Dupont"));
}
