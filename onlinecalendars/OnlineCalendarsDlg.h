// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TComboBox;
class TDataModuleQuimbel;

// The online calendars: the feeds each room imports from the booking platforms, the folder where
// each room's calendar is published, and the synchronisation with its report. Every change is
// stored in the database at once.
class TFormOnlineCalendars : public QDialog {
    Q_OBJECT
public:
    TFormOnlineCalendars(QWidget* owner, TDataModuleQuimbel* dataModule, const QString& rentedGoodName);
    ~TFormOnlineCalendars() override;

    QGroupBox* GroupBoxFeeds;
    QTableWidget* TableFeeds;
    QLabel* LabelFeedRoom;
    TComboBox* ComboBoxFeedRoom;
    QLabel* LabelFeedLabel;
    QLineEdit* EditFeedLabel;
    QLabel* LabelFeedSource;
    QLineEdit* EditFeedSource;
    QPushButton* ButtonBrowseFeed;
    QPushButton* ButtonAddFeed;
    QPushButton* ButtonRemoveFeed;
    QGroupBox* GroupBoxExport;
    QLabel* LabelExportFolder;
    QLineEdit* EditExportFolder;
    QPushButton* ButtonChooseFolder;
    QCheckBox* CheckBoxExportAfterChange;
    QCheckBox* CheckBoxGuestNames;
    QPushButton* ButtonExportNow;
    QPushButton* ButtonSync;
    QPlainTextEdit* MemoReport;
    QPushButton* ButtonClose;

    void ButtonAddFeedClick();
    void ButtonRemoveFeedClick();
    void ButtonBrowseFeedClick();
    void ButtonChooseFolderClick();
    void EvOnClickExportOption();
    void ButtonExportNowClick();
    void ButtonSyncClick();

private:
    void FillFeeds();
    void FillRooms();
    void FillExportSettings();
    void SaveExportSettings();
    void ShowFailure(const QString& text);

    TDataModuleQuimbel* FDataModule;
    QString FRentedGoodName;
};
