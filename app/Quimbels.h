// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/DataSource.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class TADOQuery;
class TAddPeriodData;
class TCalendYear;
class TComboBox;
class TDataModuleQuimbel;
class TDateTimePicker;
class TDBGrid;
class TDBNavigator;
class TNameList;
class TPageControl;
class TRadioGroup;
enum class TNavigateBtn;

// The program's main window: the client, room and period grids, the statements tab, the
// calendar and close buttons. It holds the rented-good name and relabels the captions with it.
class TFormMainQuimbel : public QWidget {
    Q_OBJECT
public:
    enum TSyncDirection { Load, Save };

    explicit TFormMainQuimbel(QWidget* owner = nullptr);
    ~TFormMainQuimbel() override;

    // Binds the grids, navigators and statement controls to the data module once it exists.
    void ConnectDataModule(TDataModuleQuimbel* dataModule);

    QString RentedGoodName;

    TPageControl* PageControl;
    QWidget* TabSheetClient;
    QWidget* TabSheetRoom;
    QWidget* TabSheetPeriod;
    QWidget* TabSheetBilan;
    TDBGrid* DBGridClient;
    TDBGrid* DBGridRoom;
    TDBGrid* DBGridPeriod;
    QWidget* PanelClientBottom;
    QWidget* PanelRoomBottom;
    QWidget* PanelPeriodBottom;
    TDBNavigator* DBNavigatorClient;
    TDBNavigator* DBNavigatorRoom;
    TDBNavigator* DBNavigatorPeriod;
    QToolButton* SpeedButtonClientPrint;
    QToolButton* SpeedButtonRoomPrint;
    QToolButton* SpeedButtonPeriodPrint;
    // Beside the period list's print button: the calendars shared with the booking platforms.
    QToolButton* SpeedButtonOnlineCalendars;
    QWidget* PanelBottom;
    QLabel* ImageMonoGramme;
    QToolButton* SpeedButtonCalendrier;
    QToolButton* SpeedButtonClose;
    // Linux window managers draw no title-bar help button: this one, and F1, stand for it.
    QToolButton* SpeedButtonHelp;
    TDataSource DataSourceClient;
    TDataSource DataSourceRoom;
    TDataSource DataSourcePeriod;

    // The statements tab.
    TDBGrid* DBGridBilan;
    QWidget* PanelBilan;
    QWidget* PanelNavigBilan;
    TDBNavigator* DBNavigator1;
    QToolButton* SpeedButtonBilanPrint;
    QWidget* PanelRequests;
    TRadioGroup* RadioGroupBilan;
    QWidget* PanelChoix;
    QWidget* GroupBoxSelections;
    QLabel* LabelClient;
    TComboBox* ComboBoxClientName;
    QLabel* LabelChambre;
    TComboBox* ComboBoxRoomNbr;
    QLabel* Label1;
    TComboBox* ComboBoxYears;
    QLabel* LabelIntervalle;
    QLabel* LabelDe;
    TDateTimePicker* DateTimePickerDebut;
    QLabel* LabelA;
    TDateTimePicker* DateTimePickerFin;

    // The annual calendar while it is open.
    TCalendYear* CalendYear = nullptr;

    void FormCreate();
    void EvOnActivateForm();
    void SpeedButtonCloseClick();
    void SpeedButtonCalendrierClick();
    void EvOnClickClientPrint();
    void EvOnClickRoomPrint();
    void EvOnClickPeriodPrint();
    void SpeedButtonOnlineCalendarsClick();
    void SpeedButtonBilanPrintClick();
    void EditRentedGoodName();
    void SyncRentedGoodName(TSyncDirection direction);
    void ApplyRentedGoodName();

    void RunQuery(TADOQuery* query, const QString& sql);
    bool CollectColumnValues(QStringList& values, TADOQuery* query, const QString& sql,
                             const QString& columnName);
    void FillComboFromQuery(TComboBox* comboBox, TADOQuery* query, const QString& sql,
                            const QString& columnName);
    static QString ReplacePlaceholder(const QString& templateText, const QString& placeholder,
                                      const QString& value);

    // Booking operations; the checks and the writes are those of TPeriodBooking.
    void DBNavigatorPeriodClick(TNavigateBtn Button);
    void AddPeriod();
    void ModifyPeriod();

    // Statement operations.
    void LaunchBilanRequest(int modeValue, bool force);
    void SetBilanColumns();
    void EvOnClickBilanRadioButton();
    void EvOnChangeBilanSelection();
    void EvOnCloseUpBilanRangeDates();
    // The years offered by the year list: from 1999 through two years after the current one.
    static QStringList BilanYears();
    // The mode value of the last rebuild; no mode has the value it starts with.
    static int LastBilanMode;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildListTab(QWidget* tab, TDBGrid*& grid, QWidget*& panel, TDBNavigator*& navigator,
                      QToolButton*& printButton, const QStringList& hints, const QString& printHint);
    void BuildBottomPanel();
    void BuildBilanTab();
    void BindBilanTab(TDataModuleQuimbel* dataModule);
    QString BilanSql(int mode) const;
    // Runs the period dialog until the user cancels, or confirms a period that `save` checks and
    // writes; `save` returns false for a period that overlaps another.
    void RunPeriodDialog(const QStringList& clientNames, const QStringList& roomNames,
                         TAddPeriodData& periodData, const QString& caption, const QString& confirmCaption,
                         const std::function<bool()>& save);
    void SetSelectionControlsEnabled(int mode);
    // CollectColumnValues into an empty list, but the client and room names come from the lists
    // the window keeps, read again only once their table changed.
    bool CollectNames(QStringList& values, TADOQuery* query, const QString& sql, const QString& columnName);

    // Whether the last refresh on activation failed and said so.
    bool FActivationRefreshFailed = false;
    std::unique_ptr<TNameList> FClientNames;
    std::unique_ptr<TNameList> FRoomNames;
};
