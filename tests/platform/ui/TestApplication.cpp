// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QEvent>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace {

// Throws whatever it is told to from its event handler, and counts the events it handled.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override {
        // Non-User events go to QObject::event, so Qt's own events to the receiver still work.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (Throw) {
            // std::exchange clears Throw before the call, so each thrower fires once and the next
            // User event is handled normally. A throw skips ++Handled, so Handled counts only
            // events that ran to the end.
            const std::function<void()> thrower = std::exchange(Throw, nullptr);
            thrower();
        }
        ++Handled;
        return true;
    }
    std::function<void()> Throw;
    int Handled = 0;
};

class ApplicationTest : public testing::Test {
protected:
    // The title is set so the tests can check that error dialogs carry it.
    void SetUp() override { SetApplicationTitle(QStringLiteral("Vorandel")); }

    TDialogAnswers Answers;
    ThrowingObject Receiver;
};

} // namespace

TEST_F(ApplicationTest, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn) {
    const struct {
        std::function<void()> thrower;
        const char* shown;
    } cases[] = {
        {[] { throw EDatabaseError(QStringLiteral("La base de données « Quimbels.mdb » est endommagée.")); },
         "La base de données « Quimbels.mdb » est endommagée."},
        {[] { throw std::runtime_error("disque plein"); }, "disque plein"},
        {[] { throw 42; }, "Une erreur inattendue s'est produite."},
    };
    // The three cases are: the platform's own error shows its text, a standard exception shows its
    // what(), and a thrown value that is neither gets a generic message.
    for (const auto& c : cases) {
        // Clearing first makes Messages() hold only this case's dialog.
        Answers.Clear();
        Receiver.Throw = c.thrower;
        QEvent event(QEvent::User);
        // The test expects sendEvent to return false when the handler threw, with the exception
        // turned into one error dialog instead of escaping.
        EXPECT_FALSE(QCoreApplication::sendEvent(&Receiver, &event));
        ASSERT_EQ(Answers.Messages().size(), 1) << c.shown;
        const TShownMessage& message = Answers.Messages()[0];
        EXPECT_EQ(message.Text, QString::fromUtf8(c.shown));
        EXPECT_EQ(message.Title, QStringLiteral("Vorandel"));
        EXPECT_EQ(message.Type, TMsgDlgType::Error);
        EXPECT_EQ(message.Buttons, mbOK);
    }
    QEvent event(QEvent::User);
    // After three throws the receiver still takes events. Handled is 1 because none of the
    // throwing runs reached the increment.
    EXPECT_TRUE(QCoreApplication::sendEvent(&Receiver, &event));
    EXPECT_EQ(Receiver.Handled, 1);
}

TEST_F(ApplicationTest, AnExceptionFromAPostedEventIsShownByTheEventLoop) {
    Receiver.Throw = [] {
        throw EConvertError(QStringLiteral("'abc' n'est pas une valeur entière correcte"));
    };
    QCoreApplication::postEvent(&Receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&Receiver, new QEvent(QEvent::User));
    // processEvents delivers both posted events. The first throws and the second is still handled,
    // so the loop goes on after the error.
    QCoreApplication::processEvents();
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Text, QStringLiteral("'abc' n'est pas une valeur entière correcte"));
    EXPECT_EQ(Receiver.Handled, 1);
}

TEST_F(ApplicationTest, ShowExceptionIsTheStandardErrorDisplay) {
    ShowException(QStringLiteral("Le fichier de base de données est introuvable."));
    ASSERT_EQ(Answers.Messages().size(), 1);
    const TShownMessage& message = Answers.Messages()[0];
    EXPECT_EQ(message.Text, QStringLiteral("Le fichier de base de données est introuvable."));
    EXPECT_EQ(message.Title, QStringLiteral("Vorandel"));
    EXPECT_EQ(message.Type, TMsgDlgType::Error);
    EXPECT_EQ(message.Buttons, mbOK);
}

// The application object is what this binary tests, so it makes its own instead of the shared one.
int main(int argc, char** argv) {
    // The offscreen platform is used only when the caller has not chosen one, so the tests run
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object exists for the whole run, before any test sends or posts events.
    TApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
