// SPDX-License-Identifier: GPL-3.0-or-later
// The statements tab of the main window: its controls and their binding.
#include "app/Quimbels.h"

#include "data/QuimbelDataModule.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/RadioGroup.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The label is placed at an absolute point inside its parent and sized to fit its text by
// adjustSize.
QLabel* PlacedLabel(QWidget* parent, const QString& name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Editable, so a text not in the list can be typed; the statement code treats such a text as
// naming nothing or, for years, checks it as four digits. The box is also sorted and 21 high.
TComboBox* PlacedCombo(QWidget* parent, const QString& name, int left, int top, int width) {
    auto* combo = new TComboBox(parent);
    combo->setObjectName(name);
    combo->SetEditable();
    combo->SetSorted(true);
    combo->setGeometry(left, top, width, 21);
    return combo;
}

// Every picker sits at top 160 and is 120 by 24. Both start on the same fixed date, so the
// interval is not reversed at start.
TDateTimePicker* PlacedPicker(QWidget* parent, const QString& name, int left) {
    auto* picker = new TDateTimePicker(parent);
    picker->setObjectName(name);
    picker->setGeometry(left, 160, 120, 24);
    picker->setDate(QDate(2002, 2, 1));
    return picker;
}

} // namespace

// Lays the tab out in absolute pixels. The grid fills the top 279, and a 223-high panel below
// holds a 33-high navigation strip over two side-by-side panels: the radio group in the left 337
// and the selections in the right 446.
void TFormMainQuimbel::BuildBilanTab() {
    // Set on the tab sheet so the widgets built below inherit it unless they set their own.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    TabSheetBilan->setFont(font);

    DBGridBilan = new TDBGrid(TabSheetBilan);
    DBGridBilan->setObjectName(QStringLiteral("DBGridBilan"));
    DBGridBilan->setGeometry(0, 0, 784, 279);
    DBGridBilan->SetReadOnly(true);
    DBGridBilan->SetRowSelect(true);
    // The grid is read-only with whole-row selection, and its colour is taken from its own
    // palette's Button role.
    DBGridBilan->SetColor(DBGridBilan->palette().color(QPalette::Button));

    PanelBilan = new QWidget(TabSheetBilan);
    PanelBilan->setObjectName(QStringLiteral("PanelBilan"));
    PanelBilan->setGeometry(0, 279, 784, 223);
    PanelNavigBilan = new QWidget(PanelBilan);
    PanelNavigBilan->setObjectName(QStringLiteral("PanelNavigBilan"));
    PanelNavigBilan->setGeometry(0, 0, 784, 33);
    DBNavigator1 = new TDBNavigator(PanelNavigBilan);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    // Only the four moving buttons show, matching the read-only grid.
    DBNavigator1->SetVisibleButtons(
        {TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext, TNavigateBtn::nbLast});
    DBNavigator1->setGeometry(233, 4, 264, 29);
    SpeedButtonBilanPrint = new QToolButton(PanelNavigBilan);
    SpeedButtonBilanPrint->setObjectName(QStringLiteral("SpeedButtonBilanPrint"));
    SpeedButtonBilanPrint->setAutoRaise(true);
    SpeedButtonBilanPrint->setToolTip(QStringLiteral("Imprimer le bilan en cours"));
    SpeedButtonBilanPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The print button starts at 497, where the navigator, 233 + 264, ends.
    SpeedButtonBilanPrint->setGeometry(497, 4, 54, 29);

    PanelRequests = new QWidget(PanelBilan);
    PanelRequests->setObjectName(QStringLiteral("PanelRequests"));
    PanelRequests->setGeometry(0, 33, 337, 190);
    auto* requestsLayout = new QVBoxLayout(PanelRequests);
    requestsLayout->setContentsMargins(0, 0, 0, 0);
    RadioGroupBilan = new TRadioGroup(PanelRequests);
    RadioGroupBilan->setObjectName(QStringLiteral("RadioGroupBilan"));
    RadioGroupBilan->setTitle(QStringLiteral("Périodes correspondantes ..."));
    // The entries' order is the mode order used by the statement code: index 0 is by client, and 5
    // is by client and interval.
    RadioGroupBilan->SetItems({QStringLiteral("... au client sélectionné."),
                               QStringLiteral("... à la chambre sélectionnée."),
                               QStringLiteral("... à l'année sélectionnée."),
                               QStringLiteral("... à l'intervalle des dates sélectionnées."),
                               QStringLiteral("... au client et à l'année sélectionnée."),
                               QStringLiteral("... au client et à lintervalle des dates sélectionnées.")});
    // Starts on the by-client mode.
    RadioGroupBilan->SetItemIndex(0);
    requestsLayout->addWidget(RadioGroupBilan);

    PanelChoix = new QWidget(PanelBilan);
    PanelChoix->setObjectName(QStringLiteral("PanelChoix"));
    PanelChoix->setGeometry(338, 33, 446, 190);
    auto* choixLayout = new QVBoxLayout(PanelChoix);
    choixLayout->setContentsMargins(0, 0, 0, 0);
    // The group box fills PanelChoix through the layout, while the controls inside it are placed
    // by hand.
    auto* selections = new QGroupBox(QStringLiteral("Sélections ..."), PanelChoix);
    GroupBoxSelections = selections;
    GroupBoxSelections->setObjectName(QStringLiteral("GroupBoxSelections"));
    choixLayout->addWidget(GroupBoxSelections);

    LabelClient = PlacedLabel(GroupBoxSelections, QStringLiteral("LabelClient"), QStringLiteral("Client :"), 16, 31);
    ComboBoxClientName = PlacedCombo(GroupBoxSelections, QStringLiteral("ComboBoxClientName"), 96, 23, 177);
    LabelChambre = PlacedLabel(GroupBoxSelections, QStringLiteral("LabelChambre"), QStringLiteral("Chambre :"), 16, 67);
    ComboBoxRoomNbr = PlacedCombo(GroupBoxSelections, QStringLiteral("ComboBoxRoomNbr"), 96, 59, 97);
    Label1 = PlacedLabel(GroupBoxSelections, QStringLiteral("Label1"), QStringLiteral("Année :"), 16, 103);
    ComboBoxYears = PlacedCombo(GroupBoxSelections, QStringLiteral("ComboBoxYears"), 96, 95, 97);
    ComboBoxYears->SetItems(BilanYears());
    LabelIntervalle = PlacedLabel(GroupBoxSelections, QStringLiteral("LabelIntervalle"),
                                  QStringLiteral("Intervalle de dates :"), 16, 136);
    LabelDe = PlacedLabel(GroupBoxSelections, QStringLiteral("LabelDe"), QStringLiteral("De :"), 64, 168);
    DateTimePickerDebut = PlacedPicker(GroupBoxSelections, QStringLiteral("DateTimePickerDebut"), 96);
    LabelA = PlacedLabel(GroupBoxSelections, QStringLiteral("LabelA"), QStringLiteral("A :"), 234, 168);
    DateTimePickerFin = PlacedPicker(GroupBoxSelections, QStringLiteral("DateTimePickerFin"), 259);

    // Connected only after every control exists and the years are filled. A radio click reruns
    // only on a new mode, while a combo change or a picker close-up forces a rerun with the
    // current mode.
    connect(RadioGroupBilan, &TRadioGroup::OnClick, this, &TFormMainQuimbel::EvOnClickBilanRadioButton);
    for (TComboBox* combo : {ComboBoxClientName, ComboBoxRoomNbr, ComboBoxYears})
        connect(combo, &TComboBox::OnChange, this, &TFormMainQuimbel::EvOnChangeBilanSelection);
    for (TDateTimePicker* picker : {DateTimePickerDebut, DateTimePickerFin})
        connect(picker, &TDateTimePicker::OnCloseUp, this, &TFormMainQuimbel::EvOnCloseUpBilanRangeDates);
}

// The grid and navigator share DataSourceBilan. Call this only after BuildBilanTab, which creates
// both.
void TFormMainQuimbel::BindBilanTab(TDataModuleQuimbel* dataModule) {
    DBGridBilan->SetDataSource(&dataModule->DataSourceBilan);
    DBNavigator1->SetDataSource(&dataModule->DataSourceBilan);
}
