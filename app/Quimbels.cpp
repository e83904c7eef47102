// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Quimbels.h"

#include "app/Constants.h"
#include "app/NameList.h"
#include "app/ProgramPicture.h"
#include "app/Settings.h"
#include "data/QuimbelDataModule.h"
#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormActivation.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each column's title starts as its field name with the given width; alignment and colours keep
// TColumn's defaults.
QList<TColumn> Columns(const QList<std::pair<const char*, int>>& fields) {
    QList<TColumn> columns;
    for (const auto& [name, width] : fields) {
        TColumn column;
        column.FieldName = QString::fromLatin1(name);
        column.Title = column.FieldName;
        column.Width = width;
        columns << column;
    }
    return columns;
}

QFont BoldFont(int pixelSize) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Auto-raise draws the button flat until the pointer is over it; the icon comes from the parent's
// style.
QToolButton* FlatButton(QWidget* parent, const QString& name, const QString& hint,
                        QStyle::StandardPixmap glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(glyph));
    return button;
}

} // namespace

// RentedGoodName starts as the default so that SyncRentedGoodName has a value to write when the
// settings key does not yet exist.
TFormMainQuimbel::TFormMainQuimbel(QWidget* owner)
    : QWidget(owner), RentedGoodName(Constants::DefaultRentedGoodName) {
    setObjectName(QStringLiteral("FormMainQuimbel"));
    setWindowTitle(QStringLiteral("Vorandel"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(792, 573);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PageControl = new TPageControl(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->SetTabSize(QSize(160, 23));
    PageControl->tabBar()->setFont(BoldFont(13));
    layout->addWidget(PageControl);

    const QStyle::StandardPixmap tabImages[] = {QStyle::SP_DirHomeIcon, QStyle::SP_DirIcon,
                                                QStyle::SP_FileDialogDetailedView,
                                                QStyle::SP_FileDialogInfoView};
    const char* tabNames[] = {"TabSheetClient", "TabSheetRoom", "TabSheetPeriod", "TabSheetBilan"};
    QWidget** tabs[] = {&TabSheetClient, &TabSheetRoom, &TabSheetPeriod, &TabSheetBilan};
    // The tabs get empty captions here; FormCreate and ApplyRentedGoodName set them later.
    for (int i = 0; i < 4; ++i) {
        *tabs[i] = new QWidget(PageControl);
        (*tabs[i])->setObjectName(QString::fromLatin1(tabNames[i]));
        PageControl->addTab(*tabs[i], style()->standardIcon(tabImages[i]), QString());
    }

    BuildListTab(TabSheetClient, DBGridClient, PanelClientBottom, DBNavigatorClient, SpeedButtonClientPrint,
                 {QStringLiteral("Premier Client"), QStringLiteral("Client précédent"),
                  QStringLiteral("Client suivant"), QStringLiteral("Dernier Client"),
                  QStringLiteral("Insérer un Client"), QStringLiteral("Supprimer un Client"),
                  QStringLiteral("Modifier un Client")},
                 QStringLiteral("Imprimer la liste des Clients"));
    BuildListTab(TabSheetRoom, DBGridRoom, PanelRoomBottom, DBNavigatorRoom, SpeedButtonRoomPrint,
                 {QStringLiteral("Premiére Chambre"), QStringLiteral("Chambre précédente"),
                  QStringLiteral("Chambre suivante"), QStringLiteral("Derniére Chambre"),
                  QStringLiteral("Insérer une Chambre"), QStringLiteral("Supprimer une Chambre"),
                  QStringLiteral("Modifier une Chambre")},
                 QStringLiteral("Imprimer la liste des Chambres"));
    BuildListTab(TabSheetPeriod, DBGridPeriod, PanelPeriodBottom, DBNavigatorPeriod, SpeedButtonPeriodPrint,
                 {QStringLiteral("Premiére Période"), QStringLiteral("Période précédente"),
                  QStringLiteral("Période suivante"), QStringLiteral("Derniére Période"),
                  QStringLiteral("Insérer une Période"), QStringLiteral("Supprimer une Période"),
                  QStringLiteral("Modifier une Période")},
                 QStringLiteral("Imprimer la liste des Périodes"));
    // BuildListTab creates the grids, navigators, panels and print buttons through reference
    // arguments, so their names can only be set once it has returned.
    DBGridClient->setObjectName(QStringLiteral("DBGridClient"));
    DBGridRoom->setObjectName(QStringLiteral("DBGridRoom"));
    DBGridPeriod->setObjectName(QStringLiteral("DBGridPeriod"));
    DBNavigatorClient->setObjectName(QStringLiteral("DBNavigatorClient"));
    DBNavigatorRoom->setObjectName(QStringLiteral("DBNavigatorRoom"));
    DBNavigatorPeriod->setObjectName(QStringLiteral("DBNavigatorPeriod"));
    PanelClientBottom->setObjectName(QStringLiteral("PanelClientBottom"));
    PanelRoomBottom->setObjectName(QStringLiteral("PanelRoomBottom"));
    PanelPeriodBottom->setObjectName(QStringLiteral("PanelPeriodBottom"));
    SpeedButtonClientPrint->setObjectName(QStringLiteral("SpeedButtonClientPrint"));
    SpeedButtonRoomPrint->setObjectName(QStringLiteral("SpeedButtonRoomPrint"));
    SpeedButtonPeriodPrint->setObjectName(QStringLiteral("SpeedButtonPeriodPrint"));
    SpeedButtonOnlineCalendars =
        FlatButton(PanelPeriodBottom, QStringLiteral("SpeedButtonOnlineCalendars"),
                   QStringLiteral("Importer les réservations des plateformes et publier "
                                  "les calendriers des chambres"),
                   QStyle::SP_BrowserReload);
    SpeedButtonOnlineCalendars->setText(QStringLiteral("Calendriers en ligne..."));
    SpeedButtonOnlineCalendars->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButtonOnlineCalendars->setFixedHeight(41);
    // Inserting at the print button's index plus one puts the calendars button right after it,
    // before the stretch that closes the panel's row.
    static_cast<QHBoxLayout*>(PanelPeriodBottom->layout())
        ->insertWidget(PanelPeriodBottom->layout()->indexOf(SpeedButtonPeriodPrint) + 1,
                       SpeedButtonOnlineCalendars);

    DBGridClient->SetColumns(Columns({{"NOM", 103},
                                      {"PRENOM", 68},
                                      {"TELEPHONE", 87},
                                      {"ADRESSE", 155},
                                      {"CP", 50},
                                      {"VILLE", 164},
                                      {"NOTE", 250}}));
    DBGridRoom->SetColumns(Columns({{"CHAMBRE", 90}, {"DESIGNATION", 150}}));
    QList<TColumn> periodColumns = Columns({{"IDPERIODE", 0},
                                            {"NOM", 120},
                                            {"CHAMBRE", 70},
                                            {"DATEDEBUT", 90},
                                            {"DATEFIN", 90},
                                            {"ACCOMPTE", 100},
                                            {"TARIF", 100},
                                            {"SOLDE", 100},
                                            {"NOTE", 64}});
    // The indices follow the list above: 2 is CHAMBRE, 3 and 4 the dates, 5 to 7 ACCOMPTE, TARIF
    // and SOLDE. ApplyRentedGoodName also relies on index 2 being CHAMBRE.
    periodColumns[2].Alignment = Qt::AlignCenter;
    periodColumns[3].Alignment = Qt::AlignRight | Qt::AlignVCenter;
    periodColumns[4].Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Amounts are numbers, which the grid aligns to the right as the toolkit did by default.
    for (const int amount : {5, 6, 7})
        periodColumns[amount].Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // SOLDE, both its cells and its title, is drawn in red.
    periodColumns[7].Color = Qt::red;
    periodColumns[7].TitleColor = Qt::red;
    DBGridPeriod->SetColumns(periodColumns);
    // The period grid cannot be edited in place and selects whole rows; its navigator's clicks go
    // to DBNavigatorPeriodClick.
    DBGridPeriod->SetReadOnly(true);
    DBGridPeriod->SetRowSelect(true);
    DBGridClient->SetDataSource(&DataSourceClient);
    DBGridRoom->SetDataSource(&DataSourceRoom);
    DBGridPeriod->SetDataSource(&DataSourcePeriod);
    DBNavigatorClient->SetDataSource(&DataSourceClient);
    DBNavigatorRoom->SetDataSource(&DataSourceRoom);
    DBNavigatorPeriod->SetDataSource(&DataSourcePeriod);
    DBNavigatorPeriod->OnClick = [this](TNavigateBtn button) { DBNavigatorPeriodClick(button); };

    BuildBilanTab();
    BuildBottomPanel();
    // PanelBottom is added after PageControl, so it sits under the tabs.
    layout->addWidget(PanelBottom);

    connect(SpeedButtonClose, &QToolButton::clicked, this, &TFormMainQuimbel::SpeedButtonCloseClick);
    connect(SpeedButtonClientPrint, &QToolButton::clicked, this, &TFormMainQuimbel::EvOnClickClientPrint);
    connect(SpeedButtonRoomPrint, &QToolButton::clicked, this, &TFormMainQuimbel::EvOnClickRoomPrint);
    connect(SpeedButtonPeriodPrint, &QToolButton::clicked, this, &TFormMainQuimbel::EvOnClickPeriodPrint);
    connect(SpeedButtonOnlineCalendars, &QToolButton::clicked, this,
            &TFormMainQuimbel::SpeedButtonOnlineCalendarsClick);
    connect(SpeedButtonBilanPrint, &QToolButton::clicked, this,
            &TFormMainQuimbel::SpeedButtonBilanPrintClick);
    // The help button and F1 both open the rented-good editing, which goes through the about
    // dialog.
    connect(SpeedButtonHelp, &QToolButton::clicked, this, &TFormMainQuimbel::EditRentedGoodName);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &TFormMainQuimbel::EditRentedGoodName);
    connect(SpeedButtonCalendrier, &QToolButton::clicked, this,
            &TFormMainQuimbel::SpeedButtonCalendrierClick);
    // A refresh that keeps failing (a lock held long, a table renamed, the file gone) is shown once,
    // not once more at every return to the window.
    (new TFormActivation(this))->OnActivate = [this] {
        try {
            EvOnActivateForm();
            FActivationRefreshFailed = false;
        } catch (const EQuimbelsError& error) {
            if (!FActivationRefreshFailed) {
                FActivationRefreshFailed = true;
                ShowException(error.Text());
            }
        }
    };
    // FormCreate runs last: ApplyRentedGoodName reaches the grids' columns, RadioGroupBilan and
    // LabelChambre, which must exist by then.
    FormCreate();
}

TFormMainQuimbel::~TFormMainQuimbel() = default;

// Builds one list tab: the grid above a 44-pixel panel holding the seven-button navigator and a
// print button. The new widgets come back through the reference arguments.
void TFormMainQuimbel::BuildListTab(QWidget* tab, TDBGrid*& grid, QWidget*& panel, TDBNavigator*& navigator,
                                    QToolButton*& printButton, const QStringList& hints,
                                    const QString& printHint) {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    grid = new TDBGrid(tab);
    // The grid's background takes the palette's button colour.
    grid->SetColor(grid->palette().color(QPalette::Button));
    layout->addWidget(grid);
    panel = new QWidget(tab);
    panel->setFixedHeight(44);
    layout->addWidget(panel);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(2, 1, 2, 1);
    navigator = new TDBNavigator(panel);
    navigator->SetVisibleButtons({TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext,
                                  TNavigateBtn::nbLast, TNavigateBtn::nbInsert, TNavigateBtn::nbDelete,
                                  TNavigateBtn::nbEdit});
    navigator->SetHints(hints);
    navigator->setFixedSize(378, 41);
    panelLayout->addWidget(navigator);
    // The print button gets no name here; the constructor names it once it holds the pointer.
    printButton = FlatButton(panel, QString(), printHint, QStyle::SP_FileDialogContentsView);
    printButton->setFixedSize(54, 41);
    panelLayout->addWidget(printButton);
    // The stretch keeps the navigator and print button packed to the left.
    panelLayout->addStretch();
}

void TFormMainQuimbel::BuildBottomPanel() {
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(38);
    auto* layout = new QHBoxLayout(PanelBottom);
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(0);
    ImageMonoGramme = new QLabel(PanelBottom);
    ImageMonoGramme->setObjectName(QStringLiteral("ImageMonoGramme"));
    ImageMonoGramme->setFixedSize(16, 16);
    ImageMonoGramme->setPixmap(ProgramPicture().pixmap(16, 16));
    layout->addWidget(ImageMonoGramme);
    SpeedButtonCalendrier = FlatButton(PanelBottom, QStringLiteral("SpeedButtonCalendrier"),
                                       QStringLiteral("Afficher le calendrier des réservations..."),
                                       QStyle::SP_FileDialogDetailedView);
    SpeedButtonCalendrier->setText(QStringLiteral("Calendrier des réservations..."));
    SpeedButtonCalendrier->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButtonCalendrier->setFont(BoldFont(13));
    SpeedButtonCalendrier->setFixedSize(647, 36);
    layout->addWidget(SpeedButtonCalendrier);
    SpeedButtonClose =
        FlatButton(PanelBottom, QStringLiteral("SpeedButtonClose"), QString(), QStyle::SP_DialogCloseButton);
    SpeedButtonClose->setText(QStringLiteral("Fermer..."));
    SpeedButtonClose->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButtonClose->setFont(BoldFont(13));
    SpeedButtonClose->setFixedSize(127, 36);
    layout->addWidget(SpeedButtonClose);

    // The help button is a child of PageControl and sits in its top-right corner, at the end of
    // the tab bar.
    SpeedButtonHelp = new QToolButton(PageControl);
    SpeedButtonHelp->setObjectName(QStringLiteral("SpeedButtonHelp"));
    SpeedButtonHelp->setText(QStringLiteral("?"));
    SpeedButtonHelp->setToolTip(
        QStringLiteral("A Propos... : nom du bien loué et archivage des données (F1)"));
    SpeedButtonHelp->setAutoRaise(true);
    PageControl->setCornerWidget(SpeedButtonHelp, Qt::TopRightCorner);
}

// Binds the three data sources, the statement tab and the two kept name lists to the module;
// CollectNames can use those lists only once this has run.
void TFormMainQuimbel::ConnectDataModule(TDataModuleQuimbel* dataModule) {
    DataSourceClient.SetDataSet(&dataModule->ADOTableClient);
    DataSourceRoom.SetDataSet(&dataModule->ADOTableRoom);
    DataSourcePeriod.SetDataSet(&dataModule->ADOTablePeriod);
    // Each grid and navigator is handed its own data source again, now that the sources hold the
    // module's tables.
    for (TDBGrid* grid : {DBGridClient, DBGridRoom, DBGridPeriod})
        grid->SetDataSource(grid->DataSource());
    for (TDBNavigator* navigator : {DBNavigatorClient, DBNavigatorRoom, DBNavigatorPeriod})
        navigator->SetDataSource(navigator->DataSource());
    BindBilanTab(dataModule);
    // For one query and column, namesOf makes a reader that fills the given list through
    // CollectColumnValues on the module's shared query. sql and columnName are captured by value
    // because the reader outlives this call.
    const auto namesOf = [this, dataModule](const QString& sql, const QString& columnName) {
        return [this, dataModule, sql, columnName](QStringList& names) {
            CollectColumnValues(names, &dataModule->ADOQueryQuimbels, sql, columnName);
        };
    };
    // Each name list watches its own table and the connection's data version, and reads its names
    // through the reader made above.
    FClientNames = std::make_unique<TNameList>(&dataModule->ADOConnection, &dataModule->ADOTableClient,
                                               namesOf(Constants::SqlClientNames, QStringLiteral("NOM")));
    FRoomNames = std::make_unique<TNameList>(&dataModule->ADOConnection, &dataModule->ADOTableRoom,
                                             namesOf(Constants::SqlRoomNames, QStringLiteral("CHAMBRE")));
}

void TFormMainQuimbel::FormCreate() {
    PageControl->setTabText(PageControl->indexOf(TabSheetClient), Constants::ClientsTabCaption);
    // The stored name is loaded before ApplyRentedGoodName, which writes it into the room tab's
    // caption, both grids and the statement controls.
    SyncRentedGoodName(Load);
    PageControl->setTabText(PageControl->indexOf(TabSheetPeriod), Constants::PeriodsTabCaption);
    PageControl->setTabText(PageControl->indexOf(TabSheetBilan), Constants::StatementsTabCaption);
    ApplyRentedGoodName();
    PageControl->setCurrentWidget(TabSheetPeriod);
}

void TFormMainQuimbel::SyncRentedGoodName(TSyncDirection direction) {
    const QString subkey = Constants::ProductKeyName + QLatin1Char('\\') + Constants::RentedGoodKeyName;
    // On first use the key is created and given the current name, so a Load that follows reads
    // that name back; at start this is the default "CHAMBRE".
    if (!SettingsKeyExists(subkey)) {
        CreateSettingsKey(subkey);
        WriteSettingString(subkey, Constants::RentedGoodValueName, RentedGoodName);
    }
    // Load replaces RentedGoodName with the stored value; Save stores the current one.
    if (direction == Load)
        RentedGoodName = ReadSettingString(subkey, Constants::RentedGoodValueName);
    else
        WriteSettingString(subkey, Constants::RentedGoodValueName, RentedGoodName);
}

void TFormMainQuimbel::ApplyRentedGoodName() {
    // With the name "GÎTE", the tab reads "GÎTE... ", the column titles read "GÎTE", the second
    // statement choice reads "... GÎTE sélectionné." and the label reads "GÎTE :".
    PageControl->setTabText(PageControl->indexOf(TabSheetRoom), RentedGoodName + QStringLiteral("... "));
    QList<TColumn> roomColumns = DBGridRoom->Columns();
    // Column 0 of the room grid and column 2 of the period grid are the CHAMBRE fields set up in
    // the constructor.
    roomColumns[0].Title = RentedGoodName;
    DBGridRoom->SetColumns(roomColumns);
    QList<TColumn> periodColumns = DBGridPeriod->Columns();
    periodColumns[2].Title = RentedGoodName;
    DBGridPeriod->SetColumns(periodColumns);
    RadioGroupBilan->SetItemText(1,
                                 QStringLiteral("... ") + RentedGoodName + QStringLiteral(" sélectionné."));
    LabelChambre->setText(RentedGoodName + QStringLiteral(" :"));
    LabelChambre->adjustSize();
    PageControl->update();
}

void TFormMainQuimbel::closeEvent(QCloseEvent* event) {
    // An edit typed in a grid is stored before the program ends, as leaving its row would. If the
    // file refuses it, the error has been shown; the user may then keep the window open with the
    // edit, or close and give the edit up.
    for (TDBGrid* grid : {DBGridClient, DBGridRoom}) {
        if (grid->PostPendingEdit())
            continue;
        if (MessageBox(this,
                       QStringLiteral("La modification en cours n'a pas pu être enregistrée.\n"
                                      "Fermer le programme en l'abandonnant ?"),
                       QStringLiteral("Confirmation"), TMsgDlgType::Confirmation, mbYes | mbNo) != mrYes) {
            // Answering no keeps the window open with the edit still in the grid, and the grids
            // after this one are not checked.
            event->ignore();
            return;
        }
        // Answering yes drops this grid's edit and goes on to the next grid, so each grid whose
        // edit fails asks its own question.
        grid->DataSource()->DataSet()->Cancel();
    }
    event->accept();
}

void TFormMainQuimbel::EvOnActivateForm() {
    // Before a data module exists, the refresh does nothing.
    if (DataModuleQuimbel == nullptr)
        return;
    // The combos are filled through CollectNames, so the kept client and room lists are used once
    // they exist. An EQuimbelsError thrown from here reaches the activation handler set up in the
    // constructor.
    FillComboFromQuery(ComboBoxClientName, &DataModuleQuimbel->ADOQueryQuimbels, Constants::SqlClientNames,
                       QStringLiteral("NOM"));
    FillComboFromQuery(ComboBoxRoomNbr, &DataModuleQuimbel->ADOQueryQuimbels, Constants::SqlRoomNames,
                       QStringLiteral("CHAMBRE"));
    ComboBoxYears->SetItemIndex(0);
    LaunchBilanRequest(0, false);
}

void TFormMainQuimbel::SpeedButtonCloseClick() {
    close();
}

void TFormMainQuimbel::RunQuery(TADOQuery* query, const QString& sql) {
    // The query is closed before its text changes, then opened to run the new statement.
    query->Close();
    query->SQL.clear();
    query->SQL << sql;
    query->Open();
}

bool TFormMainQuimbel::CollectColumnValues(QStringList& values, TADOQuery* query, const QString& sql,
                                           const QString& columnName) {
    RunQuery(query, sql);
    // With no rows, the list is left untouched and false is returned; otherwise each row's value
    // is appended, in the result's order.
    if (query->RecordCount() == 0)
        return false;
    for (query->First(); !query->Eof(); query->Next())
        values << query->FieldByName(columnName)->AsString();
    return true;
}

bool TFormMainQuimbel::CollectNames(QStringList& values, TADOQuery* query, const QString& sql,
                                    const QString& columnName) {
    // The kept list is chosen by comparing the statement text with the two name queries. Any other
    // statement, or a list not made yet because ConnectDataModule has not run, runs the query
    // directly.
    TNameList* kept = sql == Constants::SqlClientNames ? FClientNames.get()
                      : sql == Constants::SqlRoomNames ? FRoomNames.get()
                                                       : nullptr;
    if (kept == nullptr)
        return CollectColumnValues(values, query, sql, columnName);
    // The kept list itself, shared, not a copy of its names: a sorted box knows it again.
    values = kept->Names();
    // An empty kept list gives false, as an empty query result does.
    return !values.isEmpty();
}

void TFormMainQuimbel::FillComboFromQuery(TComboBox* comboBox, TADOQuery* query, const QString& sql,
                                          const QString& columnName) {
    QStringList values;
    // When no names come back, the box keeps its previous items and selection.
    if (!CollectNames(values, query, sql, columnName))
        return;
    comboBox->SetItems(values);
    comboBox->SetItemIndex(0);
}

QString TFormMainQuimbel::ReplacePlaceholder(const QString& templateText, const QString& placeholder,
                                             const QString& value) {
    // An empty placeholder would be found at every position, so the loop below would never end;
    // the template is returned unchanged instead.
    if (placeholder.isEmpty())
        return templateText;
    // Occurrences are replaced left to right, and each search resumes after the placeholder, never
    // inside the inserted value. Replacing 'n' with X in "a 'n' b 'n'": the matches at 2 and 8
    // give "a ", "X", " b ", "X" and an empty tail, so the result is "a X b X".
    QString result;
    qsizetype from = 0;
    for (qsizetype found = templateText.indexOf(placeholder); found >= 0;
         found = templateText.indexOf(placeholder, from)) {
        result += QStringView(templateText).mid(from, found - from);
        result += value;
        from = found + placeholder.size();
    }
    result += QStringView(templateText).mid(from);
    return result;
}
