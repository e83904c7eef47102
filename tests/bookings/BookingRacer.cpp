// SPDX-License-Identifier: GPL-3.0-or-later
// One user adding periods as fast as the dialog allows, for the test that races two programs on
// one database:  booking-racer FOLDER ROOM FIRST-DAY COUNT START-FILE [notes|moves]
// It opens the program's main window and data module in FOLDER (on its Quimbels.mdb, or on the
// server its Quimbels.conn names), waits for START-FILE to appear, then adds COUNT two-day stays
// in ROOM from FIRST-DAY on, every other day, through the periods navigator and the period
// dialog. It prints one line per add: "ajout" when the period was saved, otherwise the titles
// and texts of the messages shown.
// With "notes", it instead changes the note of the first COUNT periods of the table, one after
// the other, through the navigator's edit button: "note" for each note saved.
// With "moves", for each of COUNT days three days apart it adds a one-day stay on that day; when
// the stay was saved, it then moves it to the next day ("déplacé" when the move was saved),
// and otherwise adds a one-day stay on that next day instead: two lines for each day.
#include "app/Quimbels.h"
#include "bookings/AddPeriodDlg.h"
#include "data/QuimbelDataModule.h"
#include "platform/Error.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QThread>
#include <QToolButton>
#include <clocale>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7)
        return 2;
    const bool notes = argc == 7 && qstrcmp(argv[6], "notes") == 0;
    const bool moves = argc == 7 && qstrcmp(argv[6], "moves") == 0;
    // The last day of the stays typed, after the first.
    const int extraDays = moves ? 0 : 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const QString room = QString::fromUtf8(argv[2]);
    const QDate firstDay = QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate);
    const int count = QString::fromLatin1(argv[4]).toInt();
    const QString startFile = QString::fromLocal8Bit(argv[5]);

    TDialogAnswers answers;
    QDate day;
    int showings = 0;
    answers.OnModal = [&](QDialog* shown) {
        auto* dialog = dynamic_cast<TFormAddPeriod*>(shown);
        if (dialog == nullptr)
            return 0;
        if (notes) {
            // After a refusal the dialog reopens on the note typed; the user gives up.
            if (++showings > 1) {
                dialog->SpeedButtonCancel->click();
                return dialog->result();
            }
            dialog->MemoNote->setPlainText(
                QStringLiteral("note %1 %2").arg(application.applicationPid()).arg(showings));
            dialog->SpeedButtonAdd->click();
            return dialog->result();
        }
        // After a refusal the dialog reopens; the user gives up on that stay.
        if (dialog->DateTimePickerFrom->date() == day) {
            dialog->SpeedButtonCancel->click();
            return dialog->result();
        }
        dialog->ComboBoxRooms->SetItemIndex(dialog->ComboBoxRooms->findText(room));
        dialog->DateTimePickerFrom->setDate(day);
        dialog->DateTimePickerTo->setDate(day.addDays(extraDays));
        dialog->EditTarif->setText(QStringLiteral("80"));
        dialog->SpeedButtonAdd->click();
        return dialog->result();
    };

    auto form = std::make_unique<TFormMainQuimbel>();
    auto module = std::make_unique<TDataModuleQuimbel>();
    DataModuleQuimbel = module.get();
    form->ConnectDataModule(module.get());
    while (!QFileInfo::exists(startFile))
        QThread::usleep(200);
    // Clicks a navigator button and tells what came of it: the word given when nothing was shown.
    const auto act = [&](TNavigateBtn button, const char* done) {
        showings = 0;
        answers.Clear();
        QStringList titles;
        try {
            form->DBNavigatorPeriod->BtnClick(button);
        } catch (const EQuimbelsError& error) {
            titles << QStringLiteral("erreur: ") + error.Text();
        }
        for (const TShownMessage& message : answers.Messages())
            titles << message.Title + QStringLiteral(": ") + message.Text;
        std::printf("%s\n",
                    titles.isEmpty() ? done : titles.join(QStringLiteral(" | ")).toUtf8().constData());
        std::fflush(stdout);
        return titles.isEmpty();
    };
    for (int i = 0; i < count; ++i) {
        if (moves) {
            day = firstDay.addDays(3 * i);
            const bool added = act(TNavigateBtn::nbInsert, "ajout");
            day = day.addDays(1);
            // The stay added is the current row.
            act(added ? TNavigateBtn::nbEdit : TNavigateBtn::nbInsert, added ? "déplacé" : "ajout");
            continue;
        }
        day = firstDay.addDays(2 * i);
        if (notes)
            module->ADOTablePeriod.SetRecNo(i);
        act(notes ? TNavigateBtn::nbEdit : TNavigateBtn::nbInsert, notes ? "note" : "ajout");
    }
    form.reset();
    module.reset();
    return 0;
}
