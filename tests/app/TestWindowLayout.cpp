// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program, as the user meets it at the scale the test runs at (it runs at 1x
// and, under QT_SCALE_FACTOR=2, at 2x): no text is cut by its control or by the control's parent,
// and no label runs over its neighbours.
#include "MainWindowFixture.h"

#include "about/AboutDlg.h"
#include "bookings/AddPeriodDlg.h"
#include "calendar/CalendrierAnnuel.h"
#include "data/AddPeriodData.h"
#include "platform/db/DateTimeText.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

// What the text of a label covers, in its parent's coordinates: the ink of its glyphs, placed as
// the label places its line, less the pixel that rounding the ink's box may add on each side.
QRect LabelInk(const QLabel* label) {
    // The line box is the text's full advance by one font height, placed inside the contents rect
    // by the label's alignment and direction; for example, 40 pixels of right-aligned text in a
    // contents rect from x=0 to x=100 start at x=60.
    const QFontMetrics metrics = label->fontMetrics();
    const QRect line = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                           QSize(metrics.horizontalAdvance(label->text()), metrics.height()),
                                           label->contentsRect());
    // The tight box is measured from a baseline at the origin, so it moves to the line's left edge
    // and down by the ascent to sit on the line's baseline.
    const QRect ink =
        metrics.tightBoundingRect(label->text()).translated(line.left(), line.top() + metrics.ascent());
    // Adding the label's position turns label coordinates into the parent's, which is what Label
    // compares against the parent and its siblings.
    return ink.translated(label->pos()).adjusted(1, 1, -1, -1);
}

// A label with empty text is not a text label, so Covered treats it like any other widget and uses
// its whole geometry.
bool IsTextLabel(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label != nullptr && !label->text().isEmpty();
}

// The part of a sibling that a label's text must not touch.
QRect Covered(const QWidget* widget) {
    // Two text labels clash only when their glyphs meet, not merely their boxes.
    return IsTextLabel(widget) ? LabelInk(qobject_cast<const QLabel*>(widget)) : widget->geometry();
}

// Without an object name this gives the class name followed by the text property in quotes, such
// as QPushButton"OK"; a widget with no text property gives empty quotes.
QString Name(const QWidget* widget) {
    return widget->objectName().isEmpty()
               ? QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('"') +
                     widget->property("text").toString() + QLatin1Char('"')
               : widget->objectName();
}

// The texts of one window, checked where they can be cut; a problem is described in French-free words for the
// test log.
class TLayoutCheck {
public:
    // One line per problem, shaped as window/widget: what. It is empty when every check passed,
    // and it keeps growing if Window is called again on the same object.
    QStringList Problems;

    void Window(QWidget* window) {
        // Handles pending events first, so the layouts and resizes queued by show are applied
        // before any geometry is read.
        QTest::qWait(0);
        // findChildren searches the whole tree; isVisibleTo skips widgets hidden themselves or
        // under a hidden ancestor, such as the pages of tabs not shown.
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisibleTo(window))
                Widget(widget);
    }

private:
    void Fail(const QWidget* widget, const QString& what) {
        // Prefixing the top-level window's name tells which window the widget belongs to in the
        // log.
        Problems << Name(widget->window()) + QLatin1Char('/') + Name(widget) + QStringLiteral(": ") + what;
    }

    void Widget(QWidget* widget) {
        // Only the first matching kind is checked. Empty labels and buttons, editable combos and
        // vertical headers get no check here. An editable combo's own line edit is a child, so it
        // is met on its own.
        if (const auto* label = qobject_cast<QLabel*>(widget); label != nullptr && !label->text().isEmpty())
            Label(label);
        else if (const auto* button = qobject_cast<QAbstractButton*>(widget);
                 button != nullptr && !button->text().isEmpty())
            Fits(button, QSize(button->sizeHint().width(), button->fontMetrics().height()));
        else if (const auto* tabs = qobject_cast<QTabBar*>(widget))
            Tabs(tabs);
        else if (const auto* group = qobject_cast<QGroupBox*>(widget);
                 group != nullptr && !group->title().isEmpty())
            Fits(group, QSize(group->minimumSizeHint().width(), 0));
        else if (const auto* edit = qobject_cast<QLineEdit*>(widget))
            Edit(edit);
        else if (const auto* combo = qobject_cast<QComboBox*>(widget);
                 combo != nullptr && !combo->isEditable())
            Combo(combo);
        else if (const auto* header = qobject_cast<QHeaderView*>(widget);
                 header != nullptr && header->orientation() == Qt::Horizontal)
            Titles(header);
    }

    void Fits(const QWidget* widget, const QSize& needed) {
        // Either dimension short is a failure; for example, needing 120x16 inside 110x20 fails on
        // the width.
        if (needed.width() > widget->width() || needed.height() > widget->height())
            Fail(widget, QStringLiteral("needs %1x%2, has %3x%4")
                             .arg(needed.width())
                             .arg(needed.height())
                             .arg(widget->width())
                             .arg(widget->height()));
    }

    void Label(const QLabel* label) {
        const QRect ink = LabelInk(label);
        // The whole ink must lie inside: a single pixel of glyph outside the label's geometry
        // fails.
        if (!label->geometry().contains(ink))
            Fail(label, QStringLiteral("text cut by the label"));
        // The parent's rect is in its own coordinates, the same ones the ink is in.
        if (!label->parentWidget()->rect().contains(ink))
            Fail(label, QStringLiteral("text cut by the parent"));
        // children() also holds non-widget objects, hence the cast; only direct siblings are
        // compared, not widgets nested in other containers.
        for (const QObject* child : label->parentWidget()->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(child);
            if (sibling == nullptr || sibling == label || !sibling->isVisible())
                continue;
            // A label over a label is met twice: say it once.
            if (IsTextLabel(sibling) && sibling < label)
                continue;
            // A non-label sibling counts by its whole box, so ink touching an empty edit's frame
            // still fails.
            if (Covered(sibling).intersects(ink))
                Fail(label, QStringLiteral("runs over ") + Name(sibling));
        }
    }

    void Edit(const QLineEdit* edit) {
        const QFontMetrics metrics = edit->fontMetrics();
        const QMargins margins = edit->textMargins();
        // The line edit keeps two pixels of its own on each side of its text.
        const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
        if (metrics.horizontalAdvance(edit->text()) > room)
            Fail(edit, QStringLiteral("text \"%1\" cut").arg(edit->text()));
        if (metrics.height() > edit->contentsRect().height())
            Fail(edit, QStringLiteral("text cut in height"));
    }

    void Combo(const QComboBox* combo) {
        // The option describes a non-editable combo showing its current text, so the style returns
        // the field that text is painted in, without the arrow.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.currentText = combo->currentText();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // Only the entry shown is measured, not the other entries of the list.
        if (combo->fontMetrics().horizontalAdvance(combo->currentText()) > field.width())
            Fail(combo, QStringLiteral("entry \"%1\" cut").arg(combo->currentText()));
    }

    void Tabs(const QTabBar* tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            // The size a tab of the toolkit's own would take for this caption and image.
            QTabBar natural;
            // A fresh bar with one tab, in the same font and icon size, gives through its size
            // hint the width the toolkit would want for that tab alone.
            natural.setFont(tabs->font());
            natural.setIconSize(tabs->iconSize());
            natural.addTab(tabs->tabIcon(i), tabs->tabText(i));
            if (natural.sizeHint().width() > tabs->tabRect(i).width())
                Fail(tabs, QStringLiteral("tab \"%1\" cut").arg(tabs->tabText(i)));
        }
    }

    void Titles(const QHeaderView* header) {
        // The header margin is counted on each side of the title.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            // Hidden sections are skipped; the title is the model's display data for the column.
            const QString title = header->model()->headerData(i, Qt::Horizontal).toString();
            if (!header->isSectionHidden(i) &&
                header->fontMetrics().horizontalAdvance(title) + 2 * margin > header->sectionSize(i))
                Fail(header, QStringLiteral("title \"%1\" cut").arg(title));
        }
        // Dates and amounts are never cut; names and notes are the user's and may be long.
        const auto* grid = qobject_cast<const TDBGrid*>(header->parentWidget());
        // A focus-frame margin plus one pixel on each side; a margin of 2 gives 2*(2+1) = 6.
        const int cellMargin =
            2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        for (int column = 0; column < header->count(); ++column) {
            // Columns with no field are skipped along with hidden ones; every row of the model is
            // measured, so each cut cell gives its own line.
            const TField* field = grid->GridModel()->ColumnField(column);
            if (header->isSectionHidden(column) || field == nullptr ||
                field->DataType() == TFieldType::String)
                continue;
            for (int row = 0; row < grid->GridModel()->rowCount(); ++row) {
                const QString text = grid->GridModel()->index(row, column).data().toString();
                if (grid->fontMetrics().horizontalAdvance(text) + cellMargin > header->sectionSize(column))
                    Fail(grid, QStringLiteral("cell \"%1\" cut").arg(text));
            }
        }
    }
};

class WindowLayout : public MainWindowTest {
protected:
    // The rows give the windows wide values to show: a seven-digit amount with a decimal, accented
    // text and a period across the year's end.
    QString FixtureSql() const override {
        return QStringLiteral(
            "INSERT INTO TClient (NOM, PRENOM, TELEPHONE, ADRESSE, CP, VILLE) VALUES ('Lefèvre', 'Amélie', "
            "'02 98 12 34 56', '12 rue du Port', '29200', 'Brest');"
            "INSERT INTO TRoom VALUES ('12', 'Vue sur mer');"
            "INSERT INTO TPeriod VALUES (0, 'Lefèvre', '12', '2026-12-28', '2027-01-03', 1234567.5, "
            "12345675, "
            "'Arrivée tardive');");
    }

    void Expect(QWidget* window) {
        // Showing first makes the visibility and geometry checks see the laid-out window; each
        // call uses a fresh check, so problems from one state do not carry into the next.
        window->show();
        TLayoutCheck check;
        check.Window(window);
        // All problems go into one failure message, one per line.
        EXPECT_TRUE(check.Problems.isEmpty()) << check.Problems.join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

TEST_F(WindowLayout, MainWindowOnEachTabAndInEachStatementMode) {
    Start();
    Form->EvOnActivateForm();
    for (QWidget* tab :
         {Form->TabSheetClient, Form->TabSheetRoom, Form->TabSheetPeriod, Form->TabSheetBilan}) {
        // Each of the four sheets is made current in turn, so the widgets of that page are the
        // ones visible to the check.
        Form->PageControl->setCurrentWidget(tab);
        Expect(Form.get());
    }
    // Indexes 0 to 5 are selected in turn, and the click handler is run so the window updates
    // before each check.
    for (int mode = 0; mode < 6; ++mode) {
        Form->RadioGroupBilan->SetItemIndex(mode);
        Form->EvOnClickBilanRadioButton();
        Expect(Form.get());
    }
}

TEST_F(WindowLayout, PeriodDialog) {
    // The dialog is given pointers to these lists and to the record, which are declared before it
    // and so outlive it.
    const QStringList clients{QStringLiteral("Lefèvre")};
    const QStringList rooms{QStringLiteral("12")};
    TAddPeriodData record;
    record.NOM = QStringLiteral("Lefèvre");
    record.CHAMBRE = QStringLiteral("12");
    // The widest dates of the short format.
    record.DATEDEBUT = MakeDateTime(QDate(2028, 12, 28));
    record.DATEFIN = MakeDateTime(QDate(2028, 12, 30));
    // Amounts with many digits fill the dialog's fields as widely as the check needs.
    record.ACCOMPTE = 12345.5;
    record.TARIF = 99999.99;
    TFormAddPeriod dialog(nullptr, &clients, &rooms, &record);
    Expect(&dialog);
}

TEST_F(WindowLayout, Calendar) {
    TAddPeriodData period;
    period.NOM = QStringLiteral("Lefèvre");
    period.CHAMBRE = QStringLiteral("12");
    period.DATEDEBUT = MakeDateTime(QDate(2026, 1, 1));
    period.DATEFIN = MakeDateTime(QDate(2026, 12, 31));
    period.TARIF = 123456.78;
    // 99 pointers to the same period, which covers all of 2026.
    const QList<TAddPeriodData*> periods(99, &period);
    TCalendYear calendar(nullptr, &periods);
    calendar.SetRentedGoodName(QStringLiteral("CHAMBRE"));
    Expect(&calendar);

    // The texts the window paints itself: month names in their bands, letters and days in their squares.
    const QFontMetrics regular(calendar.font());
    QFont boldFont = calendar.font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    // Each month name must be at most 75 pixels wide in the calendar's regular font.
    for (const QString& month : MonthNames)
        EXPECT_LE(regular.horizontalAdvance(month), 75) << month.toStdString();
    // Each square's day letter and day number, in bold, must fit the rects that square keeps for
    // them.
    for (const auto& square : calendar.ListSquares) {
        EXPECT_LE(bold.horizontalAdvance(QString(QLatin1Char(square->DayLetter))),
                  square->RectLetter.width());
        EXPECT_LE(bold.horizontalAdvance(QString::number(square->Day)), square->RectDay.width());
    }
}

TEST_F(WindowLayout, AboutDialogWithItsHiddenPictureShown) {
    TFormAboutDlg dialog;
    // adjustSize lets the label grow to the long version text before it is checked.
    dialog.LabelVersionNbr->setText(QStringLiteral("10.10.10.100"));
    dialog.LabelVersionNbr->adjustSize();
    dialog.show();
    // Each character of the code goes in turn to the close button's key handler, and the window is
    // checked afterwards.
    for (const QChar key : TFormAboutDlg::RevealCode)
        dialog.BitBtnFermerKeyPress(key);
    Expect(&dialog);
}
