// SPDX-License-Identifier: GPL-3.0-or-later
#include "onlinecalendars/OnlineCalendarsDlg.h"

#include "data/QuimbelDataModule.h"
#include "exchange/ical/CalendarExport.h"
#include "exchange/ical/CalendarSync.h"
#include "exchange/ical/CalendarTables.h"
#include "platform/Error.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Progress.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The title of the dialog and of each of its error boxes.
const QString Caption = QStringLiteral("Calendriers en ligne...");

// Returns the widget it names, so creating and naming fit in one expression.
template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Every widget is parented to the dialog or to one of its group boxes, so Qt deletes them all with
// the dialog. The controls are filled from the database before the option boxes are connected.
TFormOnlineCalendars::TFormOnlineCalendars(QWidget* owner, TDataModuleQuimbel* dataModule,
                                           const QString& rentedGoodName)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FDataModule(dataModule), FRentedGoodName(rentedGoodName) {
    setObjectName(QStringLiteral("FormOnlineCalendars"));
    setWindowTitle(Caption);
    setFixedSize(640, 640);
    auto* layout = new QVBoxLayout(this);

    GroupBoxFeeds =
        Named(new QGroupBox(QStringLiteral("Calendriers importés des plateformes"), this), "GroupBoxFeeds");
    auto* feeds = new QGridLayout(GroupBoxFeeds);
    // Three columns: room, label and source. The first header uses the user's word for the rented
    // unit.
    TableFeeds = Named(new QTableWidget(0, 3, GroupBoxFeeds), "TableFeeds");
    TableFeeds->setHorizontalHeaderLabels(
        {rentedGoodName, QStringLiteral("Libellé"), QStringLiteral("Fichier ou adresse")});
    // The table is read-only: feeds change only through the fields below and the Add and Remove
    // buttons.
    TableFeeds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableFeeds->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, so that Remove acts on the single feed at currentRow.
    TableFeeds->setSelectionMode(QAbstractItemView::SingleSelection);
    TableFeeds->verticalHeader()->hide();
    TableFeeds->horizontalHeader()->setStretchLastSection(true);
    TableFeeds->setColumnWidth(0, 90);
    TableFeeds->setColumnWidth(1, 110);
    TableFeeds->setFixedHeight(110);
    // The table spans all five grid columns. The row below it holds the room box and the label.
    // The next holds the source over three columns, with Browse in the fifth. Column 3 takes the
    // extra width.
    feeds->addWidget(TableFeeds, 0, 0, 1, 5);
    LabelFeedRoom = Named(new QLabel(rentedGoodName + QStringLiteral(" :"), GroupBoxFeeds), "LabelFeedRoom");
    ComboBoxFeedRoom = Named(new TComboBox(GroupBoxFeeds), "ComboBoxFeedRoom");
    LabelFeedLabel = Named(new QLabel(QStringLiteral("Libellé :"), GroupBoxFeeds), "LabelFeedLabel");
    EditFeedLabel = Named(new QLineEdit(GroupBoxFeeds), "EditFeedLabel");
    EditFeedLabel->setPlaceholderText(QStringLiteral("Airbnb"));
    EditFeedLabel->setMaxLength(50);
    LabelFeedSource =
        Named(new QLabel(QStringLiteral("Fichier ou adresse :"), GroupBoxFeeds), "LabelFeedSource");
    EditFeedSource = Named(new QLineEdit(GroupBoxFeeds), "EditFeedSource");
    EditFeedSource->setPlaceholderText(QStringLiteral("https://..."));
    ButtonBrowseFeed =
        Named(new QPushButton(QStringLiteral("Parcourir..."), GroupBoxFeeds), "ButtonBrowseFeed");
    ButtonAddFeed = Named(new QPushButton(QStringLiteral("Ajouter"), GroupBoxFeeds), "ButtonAddFeed");
    ButtonRemoveFeed = Named(new QPushButton(QStringLiteral("Retirer"), GroupBoxFeeds), "ButtonRemoveFeed");
    feeds->addWidget(LabelFeedRoom, 1, 0);
    feeds->addWidget(ComboBoxFeedRoom, 1, 1);
    feeds->addWidget(LabelFeedLabel, 1, 2);
    feeds->addWidget(EditFeedLabel, 1, 3, 1, 2);
    feeds->addWidget(LabelFeedSource, 2, 0);
    feeds->addWidget(EditFeedSource, 2, 1, 1, 3);
    feeds->addWidget(ButtonBrowseFeed, 2, 4);
    feeds->setColumnStretch(3, 1);
    auto* feedButtons = new QHBoxLayout;
    feedButtons->addStretch();
    feedButtons->addWidget(ButtonAddFeed);
    feedButtons->addWidget(ButtonRemoveFeed);
    feeds->addLayout(feedButtons, 3, 0, 1, 5);
    layout->addWidget(GroupBoxFeeds);

    GroupBoxExport = Named(new QGroupBox(QStringLiteral("Calendriers publiés pour les plateformes"), this),
                           "GroupBoxExport");
    auto* exports = new QGridLayout(GroupBoxExport);
    LabelExportFolder = Named(new QLabel(QStringLiteral("Dossier :"), GroupBoxExport), "LabelExportFolder");
    EditExportFolder = Named(new QLineEdit(GroupBoxExport), "EditExportFolder");
    // The folder can't be typed in: it changes only through the Choose button or the stored
    // settings.
    EditExportFolder->setReadOnly(true);
    EditExportFolder->setToolTip(
        QStringLiteral("Un dossier synchronisé avec le nuage publie les calendriers : "
                       "donnez aux plateformes l'adresse de partage de chaque fichier."));
    ButtonChooseFolder =
        Named(new QPushButton(QStringLiteral("Choisir..."), GroupBoxExport), "ButtonChooseFolder");
    CheckBoxExportAfterChange =
        Named(new QCheckBox(QStringLiteral("Exporter après chaque modification"), GroupBoxExport),
              "CheckBoxExportAfterChange");
    CheckBoxGuestNames =
        Named(new QCheckBox(QStringLiteral("Nommer les clients (sinon chaque période s'appelle « Réservé »)"),
                            GroupBoxExport),
              "CheckBoxGuestNames");
    ButtonExportNow =
        Named(new QPushButton(QStringLiteral("Exporter maintenant"), GroupBoxExport), "ButtonExportNow");
    exports->addWidget(LabelExportFolder, 0, 0);
    exports->addWidget(EditExportFolder, 0, 1);
    exports->addWidget(ButtonChooseFolder, 0, 2);
    exports->addWidget(CheckBoxExportAfterChange, 1, 0, 1, 3);
    exports->addWidget(CheckBoxGuestNames, 2, 0, 1, 3);
    exports->addWidget(ButtonExportNow, 3, 2);
    layout->addWidget(GroupBoxExport);

    MemoReport = Named(new QPlainTextEdit(this), "MemoReport");
    MemoReport->setReadOnly(true);
    MemoReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The stretch factor of 1 gives the report all the height the two groups leave.
    layout->addWidget(MemoReport, 1);
    auto* bottom = new QHBoxLayout;
    ButtonSync = Named(new QPushButton(QStringLiteral("Synchroniser"), this), "ButtonSync");
    ButtonSync->setToolTip(QStringLiteral("Importer maintenant les calendriers des plateformes"));
    ButtonClose = Named(new QPushButton(QStringLiteral("Fermer"), this), "ButtonClose");
    bottom->addWidget(ButtonSync);
    bottom->addStretch();
    bottom->addWidget(ButtonClose);
    layout->addLayout(bottom);

    connect(ButtonAddFeed, &QPushButton::clicked, this, &TFormOnlineCalendars::ButtonAddFeedClick);
    connect(ButtonRemoveFeed, &QPushButton::clicked, this, &TFormOnlineCalendars::ButtonRemoveFeedClick);
    connect(ButtonBrowseFeed, &QPushButton::clicked, this, &TFormOnlineCalendars::ButtonBrowseFeedClick);
    connect(ButtonChooseFolder, &QPushButton::clicked, this, &TFormOnlineCalendars::ButtonChooseFolderClick);
    connect(ButtonExportNow, &QPushButton::clicked, this, &TFormOnlineCalendars::ButtonExportNowClick);
    connect(ButtonSync, &QPushButton::clicked, this, &TFormOnlineCalendars::ButtonSyncClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);

    // Rooms come first, so the combo box has its items before anything else is shown.
    FillRooms();
    FillFeeds();
    FillExportSettings();
    // Connected once the boxes show the stored settings, so that filling them stores nothing.
    connect(CheckBoxExportAfterChange, &QCheckBox::toggled, this,
            &TFormOnlineCalendars::EvOnClickExportOption);
    connect(CheckBoxGuestNames, &QCheckBox::toggled, this, &TFormOnlineCalendars::EvOnClickExportOption);
}

TFormOnlineCalendars::~TFormOnlineCalendars() = default;

void TFormOnlineCalendars::FillRooms() {
    ComboBoxFeedRoom->SetItems(CalendarRooms(FDataModule->ADOConnection));
    // The first room is selected, or none (-1) when the database has no room.
    ComboBoxFeedRoom->SetItemIndex(ComboBoxFeedRoom->count() > 0 ? 0 : -1);
}

// Rebuilds the whole table from the database after each change. setRowCount drops or adds rows to
// match, and the table owns each new item.
void TFormOnlineCalendars::FillFeeds() {
    const QList<TCalendarFeed> feeds = CalendarFeeds(FDataModule->ADOConnection);
    TableFeeds->setRowCount(static_cast<int>(feeds.size()));
    for (int row = 0; row < feeds.size(); ++row) {
        const TCalendarFeed& feed = feeds[row];
        const QStringList cells{feed.Room, feed.Label, feed.Source};
        for (int column = 0; column < cells.size(); ++column)
            TableFeeds->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // With no feed, there is nothing to remove or synchronise.
    ButtonRemoveFeed->setEnabled(!feeds.isEmpty());
    ButtonSync->setEnabled(!feeds.isEmpty());
}

void TFormOnlineCalendars::FillExportSettings() {
    const TCalendarExportSettings settings = CalendarExportSettings(FDataModule->ADOConnection);
    // The folder is stored with '/' separators and shown with the platform's. SaveExportSettings
    // converts it back.
    EditExportFolder->setText(QDir::toNativeSeparators(settings.Folder));
    CheckBoxExportAfterChange->setChecked(settings.AfterEachChange);
    CheckBoxGuestNames->setChecked(settings.GuestNames);
}

// Stores all three settings together, taken from the widgets. A change to one of them also stores
// the current state of the other two.
void TFormOnlineCalendars::SaveExportSettings() {
    TCalendarExportSettings settings;
    settings.Folder = QDir::fromNativeSeparators(EditExportFolder->text());
    settings.AfterEachChange = CheckBoxExportAfterChange->isChecked();
    settings.GuestNames = CheckBoxGuestNames->isChecked();
    SaveCalendarExportSettings(FDataModule->ADOConnection, settings);
}

void TFormOnlineCalendars::ShowFailure(const QString& text) {
    MessageBox(this, text, Caption, TMsgDlgType::Error, mbOK);
}

// AddCalendarFeed judges the entry. On its error the fields keep what was typed so it can be
// corrected. On success the label and source are cleared, the room stays selected, and the table
// is reloaded.
void TFormOnlineCalendars::ButtonAddFeedClick() {
    try {
        AddCalendarFeed(FDataModule->ADOConnection, ComboBoxFeedRoom->SelectedText(), EditFeedLabel->text(),
                        EditFeedSource->text());
    } catch (const EQuimbelsError& error) {
        ShowFailure(error.Text());
        return;
    }
    EditFeedLabel->clear();
    EditFeedSource->clear();
    FillFeeds();
}

void TFormOnlineCalendars::ButtonRemoveFeedClick() {
    const int row = TableFeeds->currentRow();
    // currentRow is -1 when no row is selected.
    if (row < 0) {
        ShowFailure(QStringLiteral("Choisissez dans la liste le calendrier à retirer."));
        return;
    }
    // The room and label shown in the row identify the feed for RemoveCalendarFeed.
    const QString room = TableFeeds->item(row, 0)->text();
    const QString label = TableFeeds->item(row, 1)->text();
    // Only OK goes on; Cancel or closing the box leaves the feed in place.
    if (MessageBox(
            this,
            QStringLiteral("Retirer le calendrier « %1 » (%2 %3) ?\nLes périodes qu'il a apportées restent.")
                .arg(label, FRentedGoodName, room),
            QStringLiteral("Confirmation"), TMsgDlgType::Confirmation, mbOK | mbCancel) != mrOk)
        return;
    RemoveCalendarFeed(FDataModule->ADOConnection, room, label);
    FillFeeds();
}

void TFormOnlineCalendars::ButtonBrowseFeedClick() {
    // The dialog returns an empty path when it is cancelled, and the field is then left as it was.
    const QString path = OpenFileName(this, QStringLiteral("Calendrier à importer"), QDir::homePath(),
                                      QStringLiteral("Calendriers (*.ics);;Tous les fichiers (*)"));
    if (!path.isEmpty())
        EditFeedSource->setText(QDir::toNativeSeparators(path));
}

void TFormOnlineCalendars::ButtonChooseFolderClick() {
    const QString current = EditExportFolder->text();
    // Starts in the current folder, or in the home folder when none is set yet. An empty answer
    // means the choice was cancelled and nothing is stored.
    const QString folder = ExistingFolder(this, QStringLiteral("Dossier des calendriers publiés"),
                                          current.isEmpty() ? QDir::homePath() : current);
    if (folder.isEmpty())
        return;
    EditExportFolder->setText(QDir::toNativeSeparators(folder));
    // Stored at once, so a publication after each change uses the new folder straight away.
    SaveExportSettings();
}

// Both option boxes call this on each toggle.
void TFormOnlineCalendars::EvOnClickExportOption() {
    SaveExportSettings();
}

void TFormOnlineCalendars::ButtonExportNowClick() {
    // Uses the folder as shown, converted back to '/' separators, the form the settings store.
    const QString folder = QDir::fromNativeSeparators(EditExportFolder->text());
    if (folder.isEmpty()) {
        ShowFailure(QStringLiteral("Choisissez d'abord le dossier où publier les calendriers."));
        return;
    }
    try {
        // The names option is read from the box. Each toggle has already stored it, so it matches
        // the settings. With 3 calendars and 1 written, the report says 1 written and 2 already up
        // to date.
        const TExportResult result =
            ExportCalendars(FDataModule->ADOConnection, folder, CheckBoxGuestNames->isChecked());
        MemoReport->setPlainText(
            QStringLiteral("Calendriers exportés dans « %1 » : %2 écrits, %3 déjà à jour.")
                .arg(EditExportFolder->text(), QString::number(result.Written),
                     QString::number(result.Calendars - result.Written)));
    } catch (const EQuimbelsError& error) {
        ShowFailure(error.Text());
    }
}

void TFormOnlineCalendars::ButtonSyncClick() {
    TProgress progress(this, QStringLiteral("Synchronisation"), QString());
    TSyncOptions options;
    options.RoomWord = FRentedGoodName;
    // The callback holds the progress box by reference. It is only used during the
    // SynchronizeCalendars call below, while the box still exists. Each step shows its text and
    // passes back what Step returns.
    options.Progress = [&progress](int step, int steps, const QString& what) {
        progress.SetText(what);
        return progress.Step(step, steps);
    };
    const TSyncReport report = SynchronizeCalendars(*FDataModule, options);
    // The report's text is shown whole, replacing any earlier report.
    MemoReport->setPlainText(report.Text(FRentedGoodName));
}
