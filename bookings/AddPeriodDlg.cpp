// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookings/AddPeriodDlg.h"

#include "data/AddPeriodData.h"
#include "platform/db/Currency.h"
#include "platform/db/DateTimeText.h"
#include "platform/db/TextBoundary.h"
#include "platform/os/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Dialogs.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <optional>

// Message and title of the box that SpeedButtonAddClick shows when a confirmation finds an entry
// invalid.
const QString TFormAddPeriod::InputErrorMessage =
    QStringLiteral("Vérifier les montants ou les dates saisies.");
const QString TFormAddPeriod::InputErrorTitle = QStringLiteral("Erreur de saisie");

namespace {

// Applied only by LimitTypedNote, to what is typed or pasted.
constexpr int MemoMaxLength = 250;

// The note box's text, every character kept: the plain text the box gives would also turn
// non-breaking spaces into spaces. Positions in it are those of the box's document.
QString NoteText(const QPlainTextEdit* memo) {
    // Each paragraph separator between blocks is one character swapped for one character, which is
    // why positions stay those of the document.
    return memo->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QGroupBox* PlacedGroup(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(left, top, width, height);
    return group;
}

QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

template <typename Control>
Control* Placed(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QToolButton* CommandButton(QWidget* parent, const char* name, const QString& caption,
                           QStyle::StandardPixmap image) {
    // Buttons are laid out at 150 by 35 and moved by the caller; with no focus they stay out of
    // the keyboard path that the tab order sets.
    auto* button = Placed(new QToolButton(parent), name, 0, 0, 150, 35);
    button->setText(caption);
    button->setIcon(parent->style()->standardIcon(image));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TFormAddPeriod::TFormAddPeriod(QWidget* Owner, const QStringList* ClientNames, const QStringList* RoomNames,
                               TAddPeriodData* PeriodData)
    : QDialog(Owner), ClientNames(ClientNames), RoomNames(RoomNames), PeriodData(PeriodData) {
    BuildControls();
    Initialise();
}

void TFormAddPeriod::BuildControls() {
    setObjectName(QStringLiteral("FormAddPeriod"));
    setWindowTitle(QStringLiteral("Ajouter/Modifier une Période..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(545, 227);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));

    GroupBoxNom = PlacedGroup(this, "GroupBoxNom", 6, -3, 216, 50);
    LabelName = PlacedLabel(GroupBoxNom, "LabelName", QStringLiteral("Nom :"), 6, 24);
    ComboBoxNames = Placed(new TComboBox(GroupBoxNom), "ComboBoxNames", 72, 16, 137, 24);
    GroupBoxChambre = PlacedGroup(this, "GroupBoxChambre", 6, 47, 216, 50);
    Label3 = PlacedLabel(GroupBoxChambre, "Label3", QStringLiteral("Chambre :"), 6, 24);
    ComboBoxRooms = Placed(new TComboBox(GroupBoxChambre), "ComboBoxRooms", 72, 16, 80, 24);
    GroupBoxDates = PlacedGroup(this, "GroupBoxDates", 226, -3, 311, 50);
    Label1 = PlacedLabel(GroupBoxDates, "Label1", QStringLiteral("Du :"), 6, 24);
    DateTimePickerFrom = Placed(new TDateTimePicker(GroupBoxDates), "DateTimePickerFrom", 45, 16, 95, 24);
    Label2 = PlacedLabel(GroupBoxDates, "Label2", QStringLiteral("Au :"), 163, 24);
    DateTimePickerTo = Placed(new TDateTimePicker(GroupBoxDates), "DateTimePickerTo", 201, 16, 95, 24);
    GroupBoxMontants = PlacedGroup(this, "GroupBoxMontants", 226, 47, 311, 50);
    Label4 = PlacedLabel(GroupBoxMontants, "Label4", QStringLiteral("Accompte :"), 6, 24);
    EditAccompte =
        Placed(new QLineEdit(QStringLiteral("0"), GroupBoxMontants), "EditAccompte", 80, 16, 75, 24);
    Label6 = PlacedLabel(GroupBoxMontants, "Label6", QStringLiteral("€"), 158, 24);
    Label5 = PlacedLabel(GroupBoxMontants, "Label5", QStringLiteral("Tarif :"), 180, 25);
    EditTarif = Placed(new QLineEdit(QStringLiteral("0"), GroupBoxMontants), "EditTarif", 220, 17, 75, 24);
    Label7 = PlacedLabel(GroupBoxMontants, "Label7", QStringLiteral("€"), 298, 24);
    GroupBoxNote = PlacedGroup(this, "GroupBoxNote", 6, 97, 531, 83);
    Label8 = PlacedLabel(GroupBoxNote, "Label8", QStringLiteral("Note :"), 6, 17);
    MemoNote = Placed(new QPlainTextEdit(GroupBoxNote), "MemoNote", 72, 16, 443, 57);
    SpeedButtonAdd = CommandButton(this, "SpeedButtonAdd", QStringLiteral("Ajouter/Modifier"),
                                   QStyle::SP_DialogApplyButton);
    SpeedButtonAdd->move(81, 188);
    SpeedButtonCancel =
        CommandButton(this, "SpeedButtonCancel", QStringLiteral("Annuler"), QStyle::SP_DialogCancelButton);
    SpeedButtonCancel->move(313, 188);

    QFont bold = Label6->font();
    bold.setBold(true);
    Label6->setFont(bold);
    Label7->setFont(bold);
    QFont underlined = Label8->font();
    underlined.setUnderline(true);
    Label8->setFont(underlined);
    ComboBoxNames->SetSorted(true);
    ComboBoxRooms->SetSorted(true);
    // Letters typed for the deposit are capitals, as for an exponent "E".
    connect(EditAccompte, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Text is reset only when it has lower-case letters; setText moves the cursor to the end,
        // so it is put back, e.g. typing "e" in "1|3" gives "1E|3".
        if (text != text.toUpper()) {
            const int cursor = EditAccompte->cursorPosition();
            EditAccompte->setText(text.toUpper());
            EditAccompte->setCursorPosition(cursor);
        }
    });
    // contentsChange reports position, characters removed and characters added, the three
    // arguments of LimitTypedNote.
    connect(MemoNote->document(), &QTextDocument::contentsChange, this, &TFormAddPeriod::LimitTypedNote);
    // Tab leaves the note for the next control, as in the other boxes; it types no tabulation.
    MemoNote->setTabChangesFocus(true);
    // The filter sees the note's key presses before the box does; see eventFilter.
    MemoNote->installEventFilter(this);
    connect(SpeedButtonAdd, &QToolButton::clicked, this, &TFormAddPeriod::SpeedButtonAddClick);
    connect(SpeedButtonCancel, &QToolButton::clicked, this, &TFormAddPeriod::SpeedButtonCancelClick);
    const QList<QWidget*> tabOrder{ComboBoxNames,    ComboBoxRooms, DateTimePickerFrom,
                                   DateTimePickerTo, EditAccompte,  EditTarif,
                                   MemoNote};
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

bool TFormAddPeriod::eventFilter(QObject* watched, QEvent* event) {
    // Enter alone does not break the note's line; with Ctrl it does.
    if (watched == MemoNote && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                MemoNote->insertPlainText(QStringLiteral("\n"));
            // Plain or with Ctrl, Return and Enter are consumed here and go no further than the
            // filter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormAddPeriod::Initialise() {
    // An empty name in the lent record means a new period; otherwise the dialog shows the record
    // as read.
    ComboBoxNames->SetItems(*ClientNames);
    ComboBoxRooms->SetItems(*RoomNames);
    if (!PeriodData->NOM.isEmpty()) {
        // The last entry equal to the record's text stays selected; none when the name is gone.
        for (int i = 0; i < ComboBoxNames->count(); ++i)
            if (ComboBoxNames->itemText(i) == PeriodData->NOM)
                ComboBoxNames->SetItemIndex(i);
        for (int i = 0; i < ComboBoxRooms->count(); ++i)
            if (ComboBoxRooms->itemText(i) == PeriodData->CHAMBRE)
                ComboBoxRooms->SetItemIndex(i);
        // Amounts go through AmountText so that an amount confirmed unchanged reads back to the
        // same value.
        EditAccompte->setText(AmountText(PeriodData->ACCOMPTE));
        EditTarif->setText(AmountText(PeriodData->TARIF));
        DateTimePickerFrom->setDate(PeriodData->DATEDEBUT.date());
        DateTimePickerTo->setDate(PeriodData->DATEFIN.date());
        // Kept so that ValidateAndStore and StoredNote can hand back the stored values, times and
        // line ends included, when the user leaves them as they were.
        FShownFrom = PeriodData->DATEDEBUT;
        FShownTo = PeriodData->DATEFIN;
        FShownNote = PeriodData->NOTE;
        {
            // While the flag is set LimitTypedNote ignores the load, so a stored note longer than
            // 250 characters is shown whole; the rollback clears it at the end of the block.
            const QScopedValueRollback loading(FLoadingNote, true);
            MemoNote->setPlainText(FShownNote);
        }
        // Taken from the box after loading, so StoredNote compares the box with its own rendering
        // of the stored note.
        FShownNoteText = NoteText(MemoNote);
    } else {
        // A new period starts on the first name and room of the sorted lists, or on none when a
        // list is empty, and on today's dates.
        ComboBoxNames->SetItemIndex(ComboBoxNames->count() > 0 ? 0 : -1);
        ComboBoxRooms->SetItemIndex(ComboBoxRooms->count() > 0 ? 0 : -1);
        DateTimePickerFrom->setDate(Clock::Today());
        DateTimePickerTo->setDate(Clock::Today());
    }
}

int TFormAddPeriod::ShowModal() {
    // The result is the code passed to done: 1 from the confirm button, 2 from the cancel button.
    return ::ShowModal(this);
}

QString TFormAddPeriod::AmountText(double amount) {
    // Two decimals as a rule; an amount with more keeps them all, as typed or as stored, so that
    // confirming the dialog unchanged rounds nothing.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // With the shortest digits, 12.5 has one decimal and is shown as "12.50", 100 has no separator
    // and gives "100.00", while 12.3456 keeps its four decimals as they are.
    const QString shortest = locale.toString(amount, 'f', QLocale::FloatingPointShortest);
    const qsizetype separator = shortest.indexOf(locale.decimalPoint());
    if (separator < 0 || shortest.size() - separator - locale.decimalPoint().size() <= 2)
        return locale.toString(amount, 'f', 2);
    return shortest;
}

bool TFormAddPeriod::TextToAmount(const QString& text, double& amount) {
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    const QRegularExpression number(
        QStringLiteral(R"(^\s*([+-]?)(\d*)(?:%1(\d*))?(?:[eE]([+-]?\d+))?\s*$)").arg(separator));
    const QRegularExpressionMatch match = number.match(text);
    // At least one digit is required, so "", "+", "," or "E5" are refused.
    if (!match.hasMatch() || match.capturedLength(2) + match.capturedLength(3) == 0)
        return false;
    const QString plain = match.captured(1) +
                          (match.capturedLength(2) > 0 ? match.captured(2) : QStringLiteral("0")) +
                          QLatin1Char('.') + match.captured(3) +
                          (match.capturedLength(4) > 0 ? QStringLiteral("e") + match.captured(4) : QString());
    // Rounded from the text itself, so that no digit typed is lost before rounding.
    const std::optional<qint64> units = CurrencyFromDecimal(plain);
    bool ok = false;
    const double typed = plain.toDouble(&ok);
    if (!units || !ok)
        return false;
    // The record carries a double, which the file rounds again from its shortest text: the amount
    // as typed is kept when that gives the same ten-thousandths, so that a dialog reopened on the
    // record shows what was typed; otherwise the amount already rounded, if a double can carry it.
    for (const double candidate : {typed, CurrencyToDouble(*units)}) {
        // The typed double is tried first; the rounded one serves when the typed text had digits
        // beyond the ten-thousandth.
        if (TryCurrencyFromDouble(candidate) == units) {
            amount = candidate;
            return true;
        }
    }
    return false;
}

bool TFormAddPeriod::ValidateAndStore() {
    // Every field is written into the record even when the entries are invalid; if the deposit is
    // refused, the rate is not read and keeps its earlier value.
    PeriodData->NOM = ComboBoxNames->SelectedText();
    PeriodData->CHAMBRE = ComboBoxRooms->SelectedText();
    bool valid = !PeriodData->NOM.isEmpty() && !PeriodData->CHAMBRE.isEmpty();
    const auto pickedOrShown = [](const QDate& picked, const QDateTime& shown) {
        // A picked date equal to the shown record's date returns the stored value with its time of
        // day; for a new period the shown values are invalid, so the picked date is always
        // rebuilt.
        return shown.isValid() && shown.date() == picked ? shown : MakeDateTime(picked);
    };
    PeriodData->DATEDEBUT = pickedOrShown(DateTimePickerFrom->date(), FShownFrom);
    PeriodData->DATEFIN = pickedOrShown(DateTimePickerTo->date(), FShownTo);
    // The same day for both ends is accepted; only an end before the start is refused.
    if (PeriodData->DATEDEBUT > PeriodData->DATEFIN)
        valid = false;
    double amount = 0.0;
    if (TextToAmount(EditAccompte->text(), amount)) {
        PeriodData->ACCOMPTE = amount;
        if (TextToAmount(EditTarif->text(), amount))
            PeriodData->TARIF = amount;
        else
            valid = false;
    } else {
        valid = false;
    }
    PeriodData->NOTE = StoredNote();
    return valid;
}

QString TFormAddPeriod::StoredNote() const {
    QString text = NoteText(MemoNote);
    // A stored "a\r\nb" shows as "a\nb"; left as it is, the stored text returns unchanged, and
    // edited to "a\nbc" it is saved as "a\r\nbc".
    if (text == FShownNoteText)
        return FShownNote;
    // The box shows every line end as one break; a note that had CRLF gets them back.
    if (FShownNote.contains(QStringLiteral("\r\n")))
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// The limit stops what the user types or pastes at 250 characters; it never cuts a note that
// came longer from the file.
void TFormAddPeriod::LimitTypedNote(int position, int, int added) {
    // Changes that only remove text, and those made while loading or trimming, are left alone.
    if (FLoadingNote || added <= 0)
        return;
    const QString text = NoteText(MemoNote);
    // The document counts its closing paragraph in a change that replaces it whole.
    const qsizetype untouched = std::max<qsizetype>(0, text.size() - added);
    const qsizetype room = std::max<qsizetype>(0, MemoMaxLength - untouched);
    // A note of 240 characters given a paste of 20: untouched is 240, room 10, so the last 10
    // pasted characters are removed. A note loaded at 300 has no room, so any character typed into
    // it is removed again.
    if (added <= room || text.size() <= MemoMaxLength)
        return;
    const qsizetype kept = LeftWholeCharacters(text.mid(position, added), room).size();
    const QScopedValueRollback limiting(FLoadingNote, true);
    QTextCursor cursor(MemoNote->document());
    cursor.setPosition(static_cast<int>(position + kept));
    // The end is held within the text because the added count can include the closing paragraph,
    // which lies past the last character.
    cursor.setPosition(static_cast<int>(std::min<qsizetype>(position + added, text.size())),
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TFormAddPeriod::SpeedButtonAddClick() {
    if (ValidateAndStore()) {
        // Only valid entries close the dialog; otherwise the message box appears and the dialog
        // stays open on what was typed.
        done(1);
        return;
    }
    MessageBox(this, InputErrorMessage, InputErrorTitle, TMsgDlgType::Error, mbOK);
}

void TFormAddPeriod::SpeedButtonCancelClick() {
    done(2);
}
