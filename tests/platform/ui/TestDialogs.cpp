// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>

// While a TDialogAnswers exists, MessageBox shows nothing: it records text, title, type and
// buttons and returns what OnMessage answers; Clear empties the record.
TEST(Dialogs, MessageBoxRecordsWhatItWouldShowAndReturnsTheHandlersAnswer) {
    TDialogAnswers answers;
    answers.OnMessage = [](const TShownMessage& message) {
        // Gives No to texts starting with "Supprimer" and Yes otherwise, so the second call gets
        // Yes even though Cancel is also offered.
        return message.Text.startsWith("Supprimer") ? mrNo : mrYes;
    };

    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("Supprimer la chambre ?"), QStringLiteral("Vorandel"),
                         TMsgDlgType::Confirmation, mbYes | mbNo),
              mrNo);
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("Continuer ?"), QStringLiteral("Titre"),
                         TMsgDlgType::Warning, mbYes | mbNo | mbCancel),
              mrYes);

    ASSERT_EQ(answers.Messages().size(), 2);
    const TShownMessage& first = answers.Messages()[0];
    EXPECT_EQ(first.Text, QStringLiteral("Supprimer la chambre ?"));
    EXPECT_EQ(first.Title, QStringLiteral("Vorandel"));
    EXPECT_EQ(first.Type, TMsgDlgType::Confirmation);
    EXPECT_EQ(first.Buttons, mbYes | mbNo);
    EXPECT_EQ(answers.Messages()[1].Type, TMsgDlgType::Warning);

    answers.Clear();
    EXPECT_TRUE(answers.Messages().isEmpty());
}

// With an answers instance but no handler, the answer is the default button: OK over Cancel, Yes
// over No, No over Cancel, and Cancel when it is the only button.
TEST(Dialogs, WithoutAHandlerAMessageBoxAnswersWithItsDefaultButton) {
    TDialogAnswers answers;
    const struct {
        int buttons;
        int expected;
    } cases[] = {
        {mbOK, mrOk},         {mbOK | mbCancel, mrOk}, {mbYes | mbNo, mrYes}, {mbNo | mbCancel, mrNo},
        {mbCancel, mrCancel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageBox(nullptr, QStringLiteral("?"), QString(), TMsgDlgType::Confirmation, c.buttons),
                  c.expected)
            << c.buttons;
}

// Instances stack: the newest one answers and records, and when it is destroyed the previous one
// becomes active again.
TEST(Dialogs, TheNewestAnswersInstanceAnswersUntilItEnds) {
    TDialogAnswers outer;
    outer.OnMessage = [](const TShownMessage&) { return mrCancel; };
    {
        TDialogAnswers inner;
        inner.OnMessage = [](const TShownMessage&) { return mrOk; };
        EXPECT_EQ(
            MessageBox(nullptr, QStringLiteral("a"), QString(), TMsgDlgType::Information, mbOK | mbCancel),
            mrOk);
        EXPECT_EQ(inner.Messages().size(), 1);
    }
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("b"), QString(), TMsgDlgType::Information, mbOK | mbCancel),
              mrCancel);
    ASSERT_EQ(outer.Messages().size(), 1);
    // Outer holds only "b", since "a" was recorded by the inner instance alone.
    EXPECT_EQ(outer.Messages()[0].Text, QStringLiteral("b"));
    EXPECT_EQ(TDialogAnswers::Active(), &outer);
}

TEST(Dialogs, ConfirmRecordDeleteAsksTheToolkitsQuestionAndAcceptsOnlyOk) {
    TDialogAnswers answers;
    // mrNone stands for a box closed without a button; only mrOk counts as accepting the delete.
    for (const int answer : {mrOk, mrCancel, mrNone}) {
        answers.OnMessage = [answer](const TShownMessage&) { return answer; };
        EXPECT_EQ(ConfirmRecordDelete(nullptr), answer == mrOk);
    }
    ASSERT_EQ(answers.Messages().size(), 3);
    const TShownMessage& message = answers.Messages()[0];
    EXPECT_EQ(message.Text, QStringLiteral("Supprimer l'enregistrement ?"));
    EXPECT_EQ(message.Title, QStringLiteral("Confirmation"));
    EXPECT_EQ(message.Type, TMsgDlgType::Confirmation);
    EXPECT_EQ(message.Buttons, mbOK | mbCancel);
}

// The real box, answered by clicking: the program loads Qt's French translations, and the buttons
// must then read as the user expects.
TEST(Dialogs, RealMessageBoxShowsTextTitleStopIconAndTranslatedButtons) {
    // Qt's French translations are loaded from Qt's own install folder, and the test stops if they
    // are missing; the translator is removed after the box so later tests are unaffected.
    QTranslator translator;
    ASSERT_TRUE(
        translator.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&translator);

    QString shownText, shownTitle;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QStringList buttonTexts;
    QString defaultText;
    // MessageBox blocks in the box's event loop, so this zero-delay timer runs while the box is
    // open; it records the visible box's contents and clicks Cancel to end it.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            shownText = box->text();
            shownTitle = box->windowTitle();
            shownIcon = box->icon();
            for (QAbstractButton* button : box->buttons())
                buttonTexts << button->text().remove(QLatin1Char('&'));
            defaultText = box->defaultButton()->text().remove(QLatin1Char('&'));
            box->button(QMessageBox::Cancel)->click();
        }
    });
    const int result = MessageBox(nullptr, QStringLiteral("Le fichier est introuvable."),
                                  QStringLiteral("Vorandel"), TMsgDlgType::Error, mbOK | mbCancel);
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(shownText, QStringLiteral("Le fichier est introuvable."));
    EXPECT_EQ(shownTitle, QStringLiteral("Vorandel"));
    // The Error type is shown with the Critical icon.
    EXPECT_EQ(shownIcon, QMessageBox::Critical);
    // Sorted because the button order depends on the platform's style.
    buttonTexts.sort();
    EXPECT_EQ(buttonTexts, QStringList({QStringLiteral("Annuler"), QStringLiteral("OK")}));
    EXPECT_EQ(defaultText, QStringLiteral("OK"));
}

// After the dialog, SaveFileName checks the chosen path only when asked: ofOverwritePrompt asks
// before replacing an existing file, ofPathMustExist refuses a missing folder, and either refusal
// shows the dialog again.
TEST(Dialogs, TheSaveDialogsOptionsAskBeforeReplacingAndRefuseAMissingFolder) {
    // Creates releve.pdf in the current folder, so the name "releve" with the pdf suffix added
    // clashes with an existing file.
    QFile(QStringLiteral("releve.pdf")).open(QIODevice::WriteOnly);
    const QString here = QDir::currentPath();
    const QString replace =
        QStringLiteral("Le fichier « releve.pdf » existe déjà.\nVoulez-vous le remplacer ?");
    const QString missing =
        QStringLiteral("Le dossier « %1 » n'existe pas.\nVérifiez le chemin et réessayez.")
            .arg(QDir::toNativeSeparators(here + QStringLiteral("/absent")));
    const struct {
        int options;
        const char* typed;
        int answer; // to a question, if one is asked
        QStringList messages;
        const char* expected; // after the first answer; a refusal cancels the second showing
    } cases[] = {
        {0, "releve", mrNo, {}, "releve.pdf"},
        {0, "absent/releve", mrNo, {}, "absent/releve.pdf"},
        {ofOverwritePrompt, "releve", mrYes, {replace}, "releve.pdf"},
        {ofOverwritePrompt, "releve", mrNo, {replace}, ""},
        {ofOverwritePrompt, "nouveau", mrNo, {}, "nouveau.pdf"},
        {ofPathMustExist, "releve", mrNo, {}, "releve.pdf"},
        {ofPathMustExist, "absent/releve", mrOk, {missing}, ""},
    };
    for (const auto& c : cases) {
        TDialogAnswers answers;
        int shown = 0;
        // The first showing returns the typed name inside the current folder; any later showing
        // returns an empty name, as a cancel does.
        answers.OnSaveFile = [&](const TShownSaveDialog&) {
            return shown++ == 0 ? QDir(here).filePath(QString::fromUtf8(c.typed)) : QString();
        };
        answers.OnMessage = [&c](const TShownMessage&) { return c.answer; };
        const QString path =
            SaveFileName(nullptr, QStringLiteral("Enregistrer"), here, QStringLiteral("releve"),
                         QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), c.options);
        const QString expected =
            *c.expected == '\0' ? QString() : QDir(here).filePath(QString::fromUtf8(c.expected));
        EXPECT_EQ(path, expected) << c.options << c.typed;
        QStringList messages;
        for (const TShownMessage& message : answers.Messages()) {
            messages << message.Text;
            // Every question and error uses the dialog's title.
            EXPECT_EQ(message.Title, QStringLiteral("Enregistrer"));
        }
        EXPECT_EQ(messages, c.messages) << c.options << c.typed;
        // A refused name brings the dialog back.
        EXPECT_EQ(answers.SaveDialogs().size(), path.isEmpty() ? 2 : 1) << c.options << c.typed;
    }
}

// The real dialog and the real question, answered by the test as a user would: the dialog opens
// where asked on the proposed name, a name typed without its suffix gets it, and so is found to be
// an existing file; refusing to replace it brings the dialog back, which is then cancelled.
TEST(Dialogs, TheRealSaveDialogGivesTheSuffixAndComesBackAfterARefusal) {
    // Creates archive.mdb so that the name "archive" plus the mdb suffix is an existing file.
    QFile(QStringLiteral("archive.mdb")).open(QIODevice::WriteOnly);
    QString shownTitle, shownFolder, shownName, question;
    int dialogs = 0;
    // Each call handles the modal window open at that moment and queues itself first, so the
    // queued call runs inside the next modal loop that the current answer opens.
    std::function<void()> answerNext = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The counter grows on every file dialog, but only the first one is filled in and
        // accepted; the second falls through to the final branch.
        if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog != nullptr && ++dialogs == 1) {
            shownTitle = dialog->windowTitle();
            shownFolder = dialog->directory().absolutePath();
            shownName = dialog->selectedFiles().value(0);
            dialog->selectFile(QStringLiteral("archive"));
            QTimer::singleShot(0, answerNext);
            static_cast<QDialog*>(dialog)->accept(); // as the Save button does
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            QTimer::singleShot(0, answerNext);
            box->button(QMessageBox::No)->click();
        } else if (modal != nullptr) {
            // Any other modal window, such as the file dialog shown again, is rejected as a user's
            // cancel would be.
            qobject_cast<QDialog*>(modal)->reject();
        }
    };
    QTimer::singleShot(0, answerNext);
    const QString path = SaveFileName(nullptr, QStringLiteral("Archivage"), QDir::currentPath(),
                                      QStringLiteral("110203_090507"), QStringLiteral("Archives (*.mdb)"),
                                      QStringLiteral("mdb"), ofOverwritePrompt | ofPathMustExist);
    EXPECT_EQ(path, QString());
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(shownTitle, QStringLiteral("Archivage"));
    EXPECT_EQ(shownFolder, QDir::currentPath());
    // The proposed name already carries the default suffix when the dialog opens.
    EXPECT_EQ(shownName, QDir::current().filePath(QStringLiteral("110203_090507.mdb")));
    EXPECT_EQ(question,
              QStringLiteral("Le fichier « archive.mdb » existe déjà.\nVoulez-vous le remplacer ?"));
}

// The default suffix is added only to a name without one; a leading dot in the suffix is ignored,
// a suffix of any case or type is kept, dots in folder names do not count, and an empty result
// stays empty.
TEST(Dialogs, SaveFileNameRecordsTheDialogAndGivesTheDefaultSuffixToANameWithout) {
    TDialogAnswers answers;
    const struct {
        const char* typed;
        const char* defaultSuffix;
        const char* expected;
    } cases[] = {
        {"/data/releve", "pdf", "/data/releve.pdf"},
        {"/data/releve", ".pdf", "/data/releve.pdf"},
        {"/data/releve.PDF", "pdf", "/data/releve.PDF"},
        {"/data/releve.txt", "pdf", "/data/releve.txt"},
        {"/data/v1.2/releve", "pdf", "/data/v1.2/releve.pdf"},
        {"/data/releve", "", "/data/releve"},
        {"", "pdf", ""}, // cancelled
    };
    for (const auto& c : cases) {
        answers.OnSaveFile = [&c](const TShownSaveDialog&) { return QString::fromUtf8(c.typed); };
        EXPECT_EQ(SaveFileName(nullptr, QStringLiteral("Enregistrer"), QStringLiteral("/data"),
                               QStringLiteral("releve"), QStringLiteral("PDF (*.pdf)"),
                               QString::fromUtf8(c.defaultSuffix)),
                  QString::fromUtf8(c.expected))
            << c.typed;
    }
    // The first call's dialog parameters are recorded as given.
    const TShownSaveDialog& shown = answers.SaveDialogs().front();
    EXPECT_EQ(shown.Title, QStringLiteral("Enregistrer"));
    EXPECT_EQ(shown.Folder, QStringLiteral("/data"));
    EXPECT_EQ(shown.ProposedName, QStringLiteral("releve"));
    EXPECT_EQ(shown.Filter, QStringLiteral("PDF (*.pdf)"));
    EXPECT_EQ(shown.DefaultSuffix, QStringLiteral("pdf"));

    // With the answers instance still active but no file handler, SaveFileName returns an empty
    // name, as if cancelled.
    answers.OnSaveFile = nullptr;
    EXPECT_TRUE(
        SaveFileName(nullptr, QString(), QString(), QString(), QString(), QStringLiteral("pdf")).isEmpty());
}
