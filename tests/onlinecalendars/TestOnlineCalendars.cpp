// SPDX-License-Identifier: GPL-3.0-or-later
#include "../app/MainWindowFixture.h"
#include "PlatformFeeds.h"

#include "bookings/AddPeriodDlg.h"
#include "exchange/ical/CalendarTables.h"
#include "onlinecalendars/OnlineCalendarsDlg.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DateTimePicker.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeZone>
#include <QToolButton>

namespace {

// Airbnb's feed of room 12: two bookings and blocked days.
const QByteArray ThreeBookings =
    PlatformFeeds::AllDayCalendar({{"a1@airbnb.com", "20240620", "20240626", "Reserved"},
                                   {"a2@airbnb.com", "20240708", "20240712", "Reserved"},
                                   {"a3@airbnb.com", "20240715", "20240720", "Airbnb (Not available)"}});

// Returns an empty array when the file cannot be opened, so a contains() check on a missing file
// simply fails.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class OnlineCalendars : public MainWindowTest {
protected:
    // Two clients, rooms 12 and 14, and one stay of Dupont in room 12 from 1 to 10 July 2024. The
    // feed's second booking overlaps this stay.
    QString FixtureSql() const override {
        return QStringLiteral(
            "INSERT INTO TClient (NOM) VALUES ('Dupont'), ('Martin');"
            "INSERT INTO TRoom VALUES ('12', NULL), ('14', NULL);"
            "INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2024-07-01', '2024-07-10', 0, 0, NULL);");
    }

    // The zone is fixed so that all-day dates are read the same way on every machine. The feed
    // file and the empty "publies" folder are created in the working directory before Start() is
    // called.
    void SetUp() override {
        MainWindowTest::SetUp();
        Clock::SetFixedZone(QTimeZone(QByteArrayLiteral("Europe/Paris")));
        QFile feed(QStringLiteral("airbnb.ics"));
        ASSERT_TRUE(feed.open(QIODevice::WriteOnly));
        feed.write(ThreeBookings);
        feed.close();
        QDir().mkdir(QStringLiteral("publies"));
        Start();
    }

    // Opens the window from the main window's button and lets the test work it while it is shown.
    void WithWindow(const std::function<void(TFormOnlineCalendars*)>& work) {
        // shown proves that the hook really received the calendars window. The hook runs the
        // test's work while the window is open and returns 1 as its result. It is cleared
        // afterwards so that later modal dialogs in the test are not sent to it.
        bool shown = false;
        Answers.OnModal = [&](QDialog* dialog) {
            auto* window = dynamic_cast<TFormOnlineCalendars*>(dialog);
            EXPECT_NE(window, nullptr);
            if (window != nullptr) {
                shown = true;
                work(window);
            }
            return 1;
        };
        Form->SpeedButtonOnlineCalendars->click();
        EXPECT_TRUE(shown);
        Answers.OnModal = nullptr;
    }

    // Picks the room by its displayed text, fills in the label and source, and clicks Add. Any
    // validation message is captured by Answers rather than shown.
    static void AddFeed(TFormOnlineCalendars* window, const QString& room, const QString& label,
                        const QString& source) {
        window->ComboBoxFeedRoom->SetItemIndex(window->ComboBoxFeedRoom->findText(room));
        window->EditFeedLabel->setText(label);
        window->EditFeedSource->setText(source);
        window->ButtonAddFeed->click();
    }

    // Joins each captured message as "Title | Text" so a whole sequence of messages can be
    // compared as one list.
    QStringList Messages() const {
        QStringList texts;
        for (const TShownMessage& message : Answers.Messages())
            texts << message.Title + QStringLiteral(" | ") + message.Text;
        return texts;
    }
};

} // namespace

TEST_F(OnlineCalendars, TheButtonStandsBesideThePeriodListPrintButton) {
    QToolButton* button = Form->SpeedButtonOnlineCalendars;
    EXPECT_EQ(button->objectName(), QStringLiteral("SpeedButtonOnlineCalendars"));
    EXPECT_EQ(button->parentWidget(), Form->PanelPeriodBottom);
    EXPECT_EQ(button->text(), QStringLiteral("Calendriers en ligne..."));
    EXPECT_FALSE(button->toolTip().isEmpty());
    QLayout* panel = Form->PanelPeriodBottom->layout();
    // The button must come directly after the print button in the panel's layout.
    EXPECT_EQ(panel->indexOf(button), panel->indexOf(Form->SpeedButtonPeriodPrint) + 1);

    // Set before opening, so the room label shows the renamed term: "Gîte :".
    Form->RentedGoodName = QStringLiteral("Gîte");
    WithWindow([](TFormOnlineCalendars* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Calendriers en ligne..."));
        EXPECT_EQ(window->LabelFeedRoom->text(), QStringLiteral("Gîte :"));
        EXPECT_EQ(window->ComboBoxFeedRoom->Items(),
                  (QStringList{QStringLiteral("12"), QStringLiteral("14")}));
        EXPECT_EQ(window->TableFeeds->rowCount(), 0);
        EXPECT_FALSE(window->ButtonSync->isEnabled());
    });
}

TEST_F(OnlineCalendars, FeedsAreAddedAndRemovedFromTheWindow) {
    WithWindow([this](TFormOnlineCalendars* window) {
        Answers.OnOpenFile = [](const TShownOpenDialog& dialog) {
            EXPECT_FALSE(dialog.FoldersOnly);
            return QDir::current().absoluteFilePath(QStringLiteral("airbnb.ics"));
        };
        // The browse answer is an absolute path, and the source field receives it unchanged.
        window->ButtonBrowseFeed->click();
        EXPECT_EQ(window->EditFeedSource->text(),
                  QDir::current().absoluteFilePath(QStringLiteral("airbnb.ics")));
        // Of the four adds, the first has no label and the third names a missing file, so both are
        // refused with a message. The fourth is a URL and is accepted without any file check,
        // which leaves 2 rows.
        AddFeed(window, QStringLiteral("12"), QString(), QStringLiteral("airbnb.ics"));
        AddFeed(window, QStringLiteral("12"), QStringLiteral("Airbnb"), QStringLiteral("airbnb.ics"));
        AddFeed(window, QStringLiteral("14"), QStringLiteral("Abritel"), QStringLiteral("abritel.ics"));
        AddFeed(window, QStringLiteral("14"), QStringLiteral("Abritel"),
                QStringLiteral("https://www.abritel.fr/icalendar/5c2a.ics"));
        EXPECT_EQ(
            Messages(),
            (QStringList{
                QStringLiteral("Calendriers en ligne... | Donnez un libellé au calendrier, par exemple "
                               "« Airbnb »."),
                QStringLiteral("Calendriers en ligne... | Le fichier « abritel.ics » est introuvable.")}));
        ASSERT_EQ(window->TableFeeds->rowCount(), 2);
        EXPECT_EQ(window->TableFeeds->item(1, 2)->text(),
                  QStringLiteral("https://www.abritel.fr/icalendar/5c2a.ics"));
        // A successful add empties the label field.
        EXPECT_TRUE(window->EditFeedLabel->text().isEmpty());

        // Clearing the captured messages makes the confirmation the first message checked below.
        Answers.Clear();
        window->TableFeeds->selectRow(1);
        // Cancelling the confirmation keeps the row. Once the hook is removed, the confirmation is
        // answered in a way that removes the row.
        Answers.OnMessage = [](const TShownMessage&) { return int(mrCancel); };
        window->ButtonRemoveFeed->click();
        EXPECT_EQ(window->TableFeeds->rowCount(), 2);
        Answers.OnMessage = nullptr;
        window->ButtonRemoveFeed->click();
        EXPECT_EQ(window->TableFeeds->rowCount(), 1);
        EXPECT_EQ(Messages().first(),
                  QStringLiteral("Confirmation | Retirer le calendrier « Abritel » (CHAMBRE 14) ?\n"
                                 "Les périodes qu'il a apportées restent."));
    });
    // Checked after the window closes: the removal reached TCalendarFeed, and only the room 12
    // feed remains.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CHAMBRE, LIBELLE FROM TCalendarFeed")),
              (QList<QVariantList>{{QStringLiteral("12"), QStringLiteral("Airbnb")}}));
}

TEST_F(OnlineCalendars, SynchronisingShowsTheReportAndThePeriodsInTheGrid) {
    TADOTable& periods = Module->ADOTablePeriod;
    ASSERT_EQ(periods.RecordCount(), 1);
    QStringList steps;
    // The hook records each progress step and returns true, which lets the work go on.
    Answers.OnProgress = [&steps](const TShownProgress& step) {
        steps << QStringLiteral("%1 %2/%3 %4")
                     .arg(step.Title, QString::number(step.Done), QString::number(step.Total), step.Text);
        return true;
    };
    WithWindow([&](TFormOnlineCalendars* window) {
        AddFeed(window, QStringLiteral("12"), QStringLiteral("Airbnb"), QStringLiteral("airbnb.ics"));
        EXPECT_TRUE(window->ButtonSync->isEnabled());
        window->ButtonSync->click();
        // One feed gives two steps out of 2: reading the feed, then saving the periods.
        EXPECT_EQ(steps,
                  (QStringList{QStringLiteral("Synchronisation 0/2 Lecture du calendrier « Airbnb » (CHAMBRE "
                                              "12)..."),
                               QStringLiteral("Synchronisation 1/2 Enregistrement des périodes...")}));
        // The feed's end dates are exclusive, so the booking from 20240620 to 20240626 is reported
        // as ending on 25/06/2024. The booking from 8 to 12 July is refused because it overlaps
        // Dupont's stay.
        const QString report = window->MemoReport->toPlainText();
        EXPECT_TRUE(
            report.startsWith(QStringLiteral("CHAMBRE 12, calendrier « Airbnb » : 3 événements.\n"
                                             "  importée : du 20/06/2024 au 25/06/2024\n"
                                             "  refusée : du 08/07/2024 au 11/07/2024 recouvre la période de "
                                             "Dupont du 01/07/2024 au 10/07/2024\n")))
            << report.toStdString();
        // The period grid shows them at once, the stay that was current still current.
        EXPECT_EQ(periods.RecordCount(), 3);
        // After the import, the grid's current record is still Dupont's stay.
        EXPECT_EQ(periods.FieldByName(QStringLiteral("NOM"))->AsString(), QStringLiteral("Dupont"));
        // A second sync of the same feed imports nothing again.
        window->ButtonSync->click();
        EXPECT_TRUE(window->MemoReport->toPlainText().contains(QStringLiteral("Total : 0 importée,")));
        // Cancelled in the progress dialog, it writes nothing and says so.
        Answers.OnProgress = [](const TShownProgress&) { return false; };
        // A progress hook that returns false cancels the run.
        window->ButtonSync->click();
        EXPECT_EQ(window->MemoReport->toPlainText(),
                  QStringLiteral("Synchronisation annulée : rien n'a été modifié.\n"));
    });
    // Ids 0 to 2 are taken, so 3 being free shows that the repeat run and the cancelled run added
    // no period.
    EXPECT_EQ(Module->SmallestFreePeriodId(), 3);
}

TEST_F(OnlineCalendars, ThePublishedCalendarsAreSetUpInTheWindow) {
    WithWindow([this](TFormOnlineCalendars* window) {
        // Exporting before a folder is chosen gives only a message.
        window->ButtonExportNow->click();
        EXPECT_EQ(Messages(),
                  QStringList{QStringLiteral("Calendriers en ligne... | Choisissez d'abord le dossier où "
                                             "publier les calendriers.")});
        Answers.OnOpenFile = [](const TShownOpenDialog& dialog) {
            EXPECT_TRUE(dialog.FoldersOnly);
            return QDir::current().absoluteFilePath(QStringLiteral("publies"));
        };
        window->ButtonChooseFolder->click();
        window->CheckBoxExportAfterChange->setChecked(true);
        // One calendar per room, so 2 files are written.
        window->ButtonExportNow->click();
        EXPECT_EQ(window->MemoReport->toPlainText(),
                  QStringLiteral("Calendriers exportés dans « %1 » : 2 écrits, 0 déjà à jour.")
                      .arg(QDir::current().absoluteFilePath(QStringLiteral("publies"))));
    });
    // The choices are stored in the database. GuestNames was never ticked, so it stays false.
    const TCalendarExportSettings settings = CalendarExportSettings(Module->ADOConnection);
    EXPECT_EQ(settings.Folder, QDir::current().absoluteFilePath(QStringLiteral("publies")));
    EXPECT_TRUE(settings.AfterEachChange);
    EXPECT_FALSE(settings.GuestNames);
    EXPECT_EQ(FolderFiles(QStringLiteral("publies")),
              (QStringList{QStringLiteral("12.ics"), QStringLiteral("14.ics")}));
    // Opened again, the window shows what was stored.
    WithWindow([](TFormOnlineCalendars* window) {
        EXPECT_TRUE(window->CheckBoxExportAfterChange->isChecked());
        EXPECT_FALSE(window->CheckBoxGuestNames->isChecked());
        EXPECT_EQ(window->EditExportFolder->text(),
                  QDir::current().absoluteFilePath(QStringLiteral("publies")));
    });
}

class PublishedAfterEachChange : public OnlineCalendars {
protected:
    // Each test here starts with publishing turned on after each change, into "publies" and
    // without guest names.
    void SetUp() override {
        OnlineCalendars::SetUp();
        SaveCalendarExportSettings(Module->ADOConnection, {QStringLiteral("publies"), true, false});
    }

    // The hook answers the add-period dialog opened by the navigator's insert button: client
    // Martin, the given room and dates, then Add. from and to are captured by reference, which
    // holds because the hook only runs inside BtnClick and is cleared before Book returns.
    void Book(const QString& room, QDate from, QDate to) {
        Answers.OnModal = [&](QDialog* dialog) {
            auto* period = dynamic_cast<TFormAddPeriod*>(dialog);
            period->ComboBoxNames->SetItemIndex(period->ComboBoxNames->findText(QStringLiteral("Martin")));
            period->ComboBoxRooms->SetItemIndex(period->ComboBoxRooms->findText(room));
            period->DateTimePickerFrom->setDate(from);
            period->DateTimePickerTo->setDate(to);
            period->SpeedButtonAdd->click();
            return period->result();
        };
        Form->DBNavigatorPeriod->BtnClick(TNavigateBtn::nbInsert);
        Answers.OnModal = nullptr;
    }
};

TEST_F(PublishedAfterEachChange, ABookingPublishesItsRoomAndADeletionEveryRoomThatChanged) {
    Book(QStringLiteral("14"), QDate(2024, 8, 1), QDate(2024, 8, 3));
    EXPECT_EQ(FolderFiles(QStringLiteral("publies")), QStringList{QStringLiteral("14.ics")});
    // The all-day event ends the day after the last booked date: a stay to 3 August gives DTEND
    // 20240804.
    EXPECT_TRUE(Bytes(QStringLiteral("publies/14.ics"))
                    .contains("DTSTART;VALUE=DATE:20240801\r\nDTEND;VALUE=DATE:20240804"));

    // A refused booking changes no calendar.
    QFile::remove(QStringLiteral("publies/14.ics"));
    // 5 to 6 July in room 12 overlaps Dupont's stay, so the add is refused. Any dialog with a
    // different title, or any dialog once a message has been captured, is closed with Cancel.
    Answers.OnModal = [&](QDialog* dialog) {
        auto* period = dynamic_cast<TFormAddPeriod*>(dialog);
        if (period->windowTitle() != QStringLiteral("Ajouter une Période...") ||
            !Answers.Messages().isEmpty()) {
            period->SpeedButtonCancel->click();
            return period->result();
        }
        period->ComboBoxRooms->SetItemIndex(period->ComboBoxRooms->findText(QStringLiteral("12")));
        period->DateTimePickerFrom->setDate(QDate(2024, 7, 5));
        period->DateTimePickerTo->setDate(QDate(2024, 7, 6));
        period->SpeedButtonAdd->click();
        return period->result();
    };
    Form->DBNavigatorPeriod->BtnClick(TNavigateBtn::nbInsert);
    // The earlier 14.ics was removed, so an empty folder shows that nothing was published.
    EXPECT_EQ(FolderFiles(QStringLiteral("publies")), QStringList());

    Module->ADOTablePeriod.First();
    // Deleting Dupont's stay republishes room 12 with no event left. Room 14's file is written
    // again too, so both files appear.
    Form->DBNavigatorPeriod->BtnClick(TNavigateBtn::nbDelete);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0], 1);
    EXPECT_EQ(FolderFiles(QStringLiteral("publies")),
              (QStringList{QStringLiteral("12.ics"), QStringLiteral("14.ics")}));
    EXPECT_FALSE(Bytes(QStringLiteral("publies/12.ics")).contains("BEGIN:VEVENT"));
}

TEST_F(PublishedAfterEachChange, AFailedPublicationIsReportedAndTheBookingKept) {
    // Without the folder, publishing fails. The booking is still saved, and a single message
    // explains the failure.
    QDir(QStringLiteral("publies")).removeRecursively();
    Book(QStringLiteral("14"), QDate(2024, 8, 1), QDate(2024, 8, 3));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0], 2);
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Title, QStringLiteral("Calendriers en ligne"));
    EXPECT_EQ(
        Answers.Messages()[0].Text,
        QStringLiteral("La modification est enregistrée, mais les calendriers en ligne n'ont pas pu être "
                       "exportés :\nLe dossier d'exportation « publies » n'existe pas."));
}

TEST_F(PublishedAfterEachChange, NothingIsPublishedWhenTheOwnerDidNotAsk) {
    // Overrides the suite's settings with publishing after each change turned off.
    SaveCalendarExportSettings(Module->ADOConnection, {QStringLiteral("publies"), false, false});
    Book(QStringLiteral("14"), QDate(2024, 8, 1), QDate(2024, 8, 3));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0], 2);
    EXPECT_EQ(FolderFiles(QStringLiteral("publies")), QStringList());
}
