// SPDX-License-Identifier: GPL-3.0-or-later
// The statement operations of the main window: which periods a statement lists, and when it is rebuilt.
#include "app/Constants.h"
#include "app/Quimbels.h"
#include "app/SqlTemplate.h"
#include "data/QuimbelDataModule.h"
#include "platform/os/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"

#include <QApplication>
#include <QRegularExpression>

// Starts at -5, which no radio index equals, so the first LaunchBilanRequest runs its query even
// without force.
int TFormMainQuimbel::LastBilanMode = -5;

namespace {

// The order matches both the radio group's six entries and the template table below, because an
// item index is used directly as a mode.
enum TBilanMode { ByClient, ByRoom, ByYear, ByInterval, ByClientYear, ByClientInterval };

// mode must lie in 0..5, and it picks the matching SqlBilan template by position.
const QString& BilanTemplate(int mode) {
    static const QString* templates[] = {&Constants::SqlBilanClient,     &Constants::SqlBilanRoom,
                                         &Constants::SqlBilanYear,       &Constants::SqlBilanInterval,
                                         &Constants::SqlBilanClientYear, &Constants::SqlBilanClientInterval};
    return *templates[mode];
}

// The names stand between double quotes in the statement: a quote inside a name is doubled so
// that the name stays one text, whatever it holds.
QString QuotedValue(const QString& name) {
    QString value = name;
    // For example, A"B becomes A""B.
    return value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
}

// The year a year box names: its selected entry, or four digits typed that are not in its list.
QString NamedYear(const TComboBox* years) {
    if (years->ItemIndex() >= 0)
        return years->SelectedText();
    // After trimming, the text must be four digits not starting with 0: " 1234 " gives "1234",
    // while "0999" or "12345" give an empty text.
    static const QRegularExpression fourDigits(QStringLiteral("^[1-9][0-9]{3}$"));
    const QString typed = years->Text().trimmed();
    return fourDigits.match(typed).hasMatch() ? typed : QString();
}

// The date goes between # signs in the SqlDateFormat layout, the same form the year modes write by
// hand.
QString DateLiteral(const QDate& date) {
    return QLatin1Char('#') + date.toString(Constants::SqlDateFormat) + QLatin1Char('#');
}

// The base colour is read fresh from the application palette each time. Enabling a field again
// therefore restores it after a disable painted it in the button colour.
void SetSelectionEnabled(QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    QPalette palette = control->palette();
    const QPalette standard = QApplication::palette();
    palette.setColor(QPalette::Base, standard.color(enabled ? QPalette::Base : QPalette::Button));
    control->setPalette(palette);
}

} // namespace

// Runs from 1999 to two years past the clock's year, both included, which gives Y - 1996 entries
// for a current year Y.
QStringList TFormMainQuimbel::BilanYears() {
    QStringList years;
    for (int year = 1999; year <= Clock::CurrentYear() + 2; ++year)
        years << QString::number(year);
    return years;
}

// Exactly the controls that the mode reads in BilanSql are enabled, and both pickers share the
// interval flag.
void TFormMainQuimbel::SetSelectionControlsEnabled(int mode) {
    const bool client = mode == ByClient || mode == ByClientYear || mode == ByClientInterval;
    const bool year = mode == ByYear || mode == ByClientYear;
    const bool interval = mode == ByInterval || mode == ByClientInterval;
    SetSelectionEnabled(ComboBoxClientName, client);
    SetSelectionEnabled(ComboBoxRoomNbr, mode == ByRoom);
    SetSelectionEnabled(ComboBoxYears, year);
    SetSelectionEnabled(DateTimePickerDebut, interval);
    SetSelectionEnabled(DateTimePickerFin, interval);
}

QString TFormMainQuimbel::BilanSql(int mode) const {
    const bool byClient = mode == ByClient || mode == ByClientYear || mode == ByClientInterval;
    const bool byYear = mode == ByYear || mode == ByClientYear;
    // The rows listed are always those of the texts the boxes show: a text that names no client,
    // no room or no year lists nothing, rather than the rows of an entry selected before.
    if ((byClient && ComboBoxClientName->ItemIndex() < 0) ||
        (mode == ByRoom && ComboBoxRoomNbr->ItemIndex() < 0) ||
        (byYear && NamedYear(ComboBoxYears).isEmpty()))
        return Constants::SqlBilanNothing;
    // Keys are written with their single quotes, as 'NOM', and are paired with their text. Only
    // the values of the chosen mode are added; FillPlaceholders then fills that mode's template.
    QList<TPlaceholderValue> values;
    if (byClient)
        values.append({QStringLiteral("'NOM'"), QuotedValue(ComboBoxClientName->SelectedText())});
    if (mode == ByRoom)
        values.append({QStringLiteral("'CHAMBRE'"), QuotedValue(ComboBoxRoomNbr->SelectedText())});
    if (byYear) {
        const QString year = NamedYear(ComboBoxYears);
        // For a year Y the range runs from #01/01/Y# to #12/31/Y#, month first, covering the whole
        // year.
        values.append({QStringLiteral("'DATED'"), QStringLiteral("#01/01/") + year + QLatin1Char('#')});
        values.append({QStringLiteral("'DATEF'"), QStringLiteral("#12/31/") + year + QLatin1Char('#')});
    }
    // The pickers' order is checked only in EvOnCloseUpBilanRangeDates.
    if (mode == ByInterval || mode == ByClientInterval) {
        values.append({QStringLiteral("'DATED'"), DateLiteral(DateTimePickerDebut->date())});
        values.append({QStringLiteral("'DATEF'"), DateLiteral(DateTimePickerFin->date())});
    }
    return FillPlaceholders(BilanTemplate(mode), values);
}

// modeValue is only compared and stored, and the mode used is read again from the radio group. The
// columns are set after the query, so the grid already holds its new fields.
void TFormMainQuimbel::LaunchBilanRequest(int modeValue, bool force) {
    if (modeValue == LastBilanMode && !force)
        return;
    LastBilanMode = modeValue;
    const int mode = RadioGroupBilan->ItemIndex();
    SetSelectionControlsEnabled(mode);
    RunQuery(&DataModuleQuimbel->ADOQueryBilan, BilanSql(mode));
    SetBilanColumns();
}

void TFormMainQuimbel::SetBilanColumns() {
    QList<TColumn> columns = DBGridBilan->Columns();
    // Any count other than 7 leaves the grid's columns as they came.
    if (columns.size() != 7)
        return;
    const int widths[] = {120, 70, 90, 90, 100, 100, 1500};
    const Qt::Alignment alignments[] = {Qt::AlignLeft,  Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
                                        Qt::AlignRight, Qt::AlignRight,   Qt::AlignLeft};
    for (int i = 0; i < 7; ++i) {
        columns[i].Width = widths[i];
        columns[i].Alignment = alignments[i] | Qt::AlignVCenter;
        // Titles start as field names. Columns 1, 4 and 5 are then renamed, column 1 after the
        // rented good.
        columns[i].Title = columns[i].FieldName;
    }
    columns[1].Title = RentedGoodName;
    columns[4].Title = QStringLiteral("ACCOMPTE  (€)");
    columns[5].Title = QStringLiteral("TARIF              (€)");
    DBGridBilan->SetColumns(columns);
}

// A click on the entry already in force reruns nothing.
void TFormMainQuimbel::EvOnClickBilanRadioButton() {
    LaunchBilanRequest(RadioGroupBilan->ItemIndex(), false);
}

void TFormMainQuimbel::EvOnChangeBilanSelection() {
    LaunchBilanRequest(RadioGroupBilan->ItemIndex(), true);
}

// Equal dates pass. A start after the end shows the error and leaves the rows of the last run.
void TFormMainQuimbel::EvOnCloseUpBilanRangeDates() {
    if (DateTimePickerDebut->date() > DateTimePickerFin->date()) {
        MessageBox(this, QStringLiteral("L'intervalle de date choisi est incorrect !"),
                   QStringLiteral("Erreur"), TMsgDlgType::Error, mbOK);
        return;
    }
    LaunchBilanRequest(RadioGroupBilan->ItemIndex(), true);
}
