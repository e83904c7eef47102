// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryDataSet.h"
#include "ReportInspect.h"

#include "platform/report/QRBand.h"
#include "platform/report/QRDBText.h"
#include "platform/report/QRPageView.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ReportInspect;

namespace {

// A report of one 20 mm band per row: 13 bands fill the 277 mm between the margins, and 39 rows
// three pages.
class PreviewedReport : public testing::Test {
protected:
    // Lays out the fixture once for every test: a 39-row in-memory table with one field, opened
    // and bound to the report, plus one detail band that holds one data-bound text.
    PreviewedReport() {
        QList<QVariantList> rows;
        // 39 rows are three full pages of 13. A 40th row would start a fourth page, and the page
        // counts below rest on this.
        for (int i = 0; i < 39; ++i)
            rows << QVariantList{QStringLiteral("Client %1").arg(i)};
        Data = std::make_unique<TMemoryDataSet>(
            QList<std::pair<QString, TFieldType>>{{QStringLiteral("NOM"), TFieldType::String}}, rows);
        Data->Open();
        Report.DataSet = Data.get();
        // The title shows up in the preview's caption, in the progress dialogs' titles and texts,
        // and in the PDF name the save dialog proposes ("Liste.pdf").
        Report.ReportTitle = QStringLiteral("Liste");
        auto* band = new TQRBand(&Report, QStringLiteral("Detail"), TQRBandType::Detail, 20.0);
        auto* name = new TQRDBText(band, QStringLiteral("Name"), QStringLiteral("NOM"));
        // A 50 mm by 4.5 mm box at the band's top left corner, so each row prints its name well
        // inside the 20 mm band.
        name->SetBounds(0.0, 0.0, 50.0, 4.5);
    }

    std::unique_ptr<TMemoryDataSet> Data;
    // Declared after Data, so it is destroyed first, while the dataset it points to still exists.
    TQuickRep Report{nullptr, QStringLiteral("Report")};
};

// The same, with the user's part played by the test.
class ReportPreview : public PreviewedReport {
protected:
    // Works the preview's PDF button with the given answer to the file dialog.
    void SavePdf(const QString& answer) {
        // The file dialog's answer is the path the PDF goes to; CancelledSaveWrites passes a null
        // string here to cancel.
        Answers.OnSaveFile = [answer](const TShownSaveDialog&) { return answer; };
        // The action is found by its object name, so the hook needs only the QWidget it is given
        // and no cast.
        Answers.OnPreview = [](QWidget* preview) {
            preview->findChild<QAction*>(QStringLiteral("ActionSavePdf"))->trigger();
        };
        // The save runs inside the preview hook, so by the time this returns the file dialog, any
        // message and the writing are all done.
        Report.PreviewModal(nullptr);
    }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // An ASSERT failing in this void helper ends only the helper; the calling test goes on and
        // its own checks then fail.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Answers each dialog for the user through its hooks, and keeps the save dialogs and messages
    // it was shown so that tests can check them afterwards.
    TDialogAnswers Answers;
};

} // namespace

// Runs the whole preview once in each mode; all checks are made from the hook, on the window as it
// is shown.
TEST_F(ReportPreview, OpensOnItsFirstPageOfAllOnAnA4PrinterModallyOrNot) {
    for (const bool modal : {true, false}) {
        int shown = 0;
        // Assigned again on each pass, so the hook always compares against the mode of the current
        // pass.
        Answers.OnPreview = [&](QWidget* widget) {
            ++shown;
            auto* preview = qobject_cast<TQRPreview*>(widget);
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->isModal(), modal);
            EXPECT_EQ(preview->windowTitle(), QStringLiteral("Aperçu avant impression - Liste"));
            EXPECT_EQ(preview->Document().PageCount(), 3);
            EXPECT_EQ(preview->PageCount(), 3);
            EXPECT_EQ(preview->CurrentPage(), 1);
            EXPECT_EQ(preview->SpinBoxPage->text(), QStringLiteral("Page 1 / 3"));
            const QPrinter* printer = preview->Printer();
            // fullPage puts the printer's origin at the paper's corner rather than at the
            // printable area.
            EXPECT_TRUE(printer->fullPage());
            EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A4);
            EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
            EXPECT_EQ(printer->copyCount(), 1);
            EXPECT_EQ(printer->duplex(), QPrinter::DuplexNone);
            EXPECT_EQ(printer->printRange(), QPrinter::AllPages);
        };

        if (modal)
            Report.PreviewModal(nullptr);
        else
            Report.PreviewModeless(nullptr);

        // Proves the hook ran exactly once per mode. An ASSERT inside the lambda ends only the
        // lambda, so without this count a hook that never ran would pass silently.
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(ReportPreview, ShowsItsFirstPageWhileTheRestIsLaidOutAndTheCountOnceKnown) {
    struct Seen {
        bool FromPreview;
        int Pages;
        QString Counter;
        TShownProgress Step;
    };
    QList<Seen> seen;
    // Each layout step is recorded along with what the preview showed at that moment; a preview as
    // the step's parent means the window already exists while layout goes on.
    Answers.OnProgress = [&seen](const TShownProgress& step) {
        auto* preview = qobject_cast<TQRPreview*>(step.Parent);
        seen << Seen{preview != nullptr, preview != nullptr ? preview->PageCount() : -1,
                     preview != nullptr ? preview->SpinBoxPage->text() : QString(), step};
        if (preview != nullptr) {
            // The page view is grabbed mid-layout to check that the first page is already painted,
            // not left blank until the last row is placed.
            const QImage page = preview->PageView->grab().toImage();
            QImage blank(page.size(), page.format());
            blank.fill(Qt::white);
            EXPECT_NE(page, blank);
        }
        // Returning true lets layout go on; StoppedLayout returns false to stop it.
        return true;
    };
    QString counter;
    Answers.OnPreview = [&counter](QWidget* widget) {
        counter = qobject_cast<TQRPreview*>(widget)->SpinBoxPage->text();
    };

    Report.PreviewModeless(nullptr);

    // A step before each page: the second is final once the first row of the third is laid out.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].FromPreview);
    EXPECT_EQ(seen[0].Pages, 1);
    // The total is unknown while rows remain to be laid out, hence the "?".
    EXPECT_EQ(seen[0].Counter, QStringLiteral("Page 1 / ?"));
    EXPECT_EQ(seen[0].Step.Title, QStringLiteral("Liste"));
    EXPECT_EQ(seen[0].Step.Text, QStringLiteral("Mise en page de « Liste »..."));
    // 14 is the first page's 13 rows plus the first row of the second page, out of 39. Likewise 27
    // is 26 + 1 further down.
    EXPECT_EQ(seen[0].Step.Done, 14);
    EXPECT_EQ(seen[0].Step.Total, 39);
    EXPECT_EQ(seen[1].Pages, 2);
    EXPECT_EQ(seen[1].Step.Done, 27);
    // Read when the preview hook fires, which is after layout has ended, so the total is known by
    // then.
    EXPECT_EQ(counter, QStringLiteral("Page 1 / 3"));
    EXPECT_EQ(Data->RecNo(), 38);
}

TEST_F(ReportPreview, StoppedLayoutClosesThePreviewAndTheNextRequestShowsItWhole) {
    int steps = 0;
    // The first call returns true (steps becomes 1) and the second returns false (steps becomes
    // 2), so layout stops at its second step.
    Answers.OnProgress = [&steps](const TShownProgress&) { return ++steps < 2; };
    int shown = 0;
    int pages = 0;
    Answers.OnPreview = [&](QWidget* widget) {
        ++shown;
        pages = qobject_cast<TQRPreview*>(widget)->PageCount();
    };

    Report.PreviewModeless(nullptr);

    EXPECT_EQ(steps, 2);
    // The preview hook never fired, and the loop below checks that no preview window is left open
    // either.
    EXPECT_EQ(shown, 0);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<TQRPreview*>(window), nullptr);
    }

    // With the hook cleared, nothing stops layout. The new request must lay out all three pages
    // rather than reuse what the stopped run left behind.
    Answers.OnProgress = {};
    Report.PreviewModeless(nullptr);

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pages, 3);
}

TEST_F(ReportPreview, OpensWithinTheScreenWithEveryButtonInView) {
    Answers.OnPreview = [](QWidget* widget) {
        auto* preview = qobject_cast<TQRPreview*>(widget);
        // The whole frame, title bar included, must lie inside the screen's available area.
        const QRect available = preview->screen()->availableGeometry();
        EXPECT_TRUE(available.contains(preview->frameGeometry()))
            << preview->frameGeometry().width() << "x" << preview->frameGeometry().height();
        // Shown and given its events so that the toolbar lays out its buttons before their
        // visibility is read.
        preview->show();
        QApplication::processEvents();
        for (QAction* action : preview->ToolBarPreview->actions()) {
            if (action->isSeparator())
                continue;
            const QWidget* button = preview->ToolBarPreview->widgetForAction(action);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible()) << action->objectName().toStdString();
        }
        // Print and save must show their caption beside the icon, not the icon alone.
        for (QAction* action : {preview->ActionPrint, preview->ActionSavePdf}) {
            const auto buttons = preview->ToolBarPreview->findChildren<QToolButton*>();
            EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [action](const QToolButton* button) {
                return button->defaultAction() == action && button->isVisible() &&
                       button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
            })) << action->objectName().toStdString();
        }
        // Qt's extension button, which appears only when some toolbar buttons don't fit; it may
        // not exist at all.
        const auto* overflow =
            preview->ToolBarPreview->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_TRUE(overflow == nullptr || !overflow->isVisible());
        // Every button shows an icon, none falls back to its text.
        for (QAction* action : preview->findChildren<QAction*>())
            if (action->objectName().startsWith(QStringLiteral("Action"))) {
                EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
            }
        preview->close();
    };
    Report.PreviewModal(nullptr);
}

TEST_F(ReportPreview, ButtonsSpeakFrench) {
    Answers.OnPreview = [](QWidget* preview) {
        const std::pair<const char*, const char*> captions[] = {
            {"ActionFirstPage", "Première page"}, {"ActionPreviousPage", "Page précédente"},
            {"ActionNextPage", "Page suivante"},  {"ActionLastPage", "Dernière page"},
            {"ActionZoomIn", "Zoom avant"},       {"ActionZoomOut", "Zoom arrière"},
            {"ActionFitWidth", "Pleine largeur"}, {"ActionFitPage", "Page entière"},
            {"ActionPrint", "Imprimer..."},       {"ActionSavePdf", "Enregistrer en PDF..."},
        };
        for (const auto& [name, caption] : captions) {
            const auto* action = preview->findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_NE(action, nullptr) << name;
            EXPECT_EQ(action->text(), QString::fromUtf8(caption)) << name;
            // Qt drops a trailing "..." when it derives the icon text, so this equality needs the
            // icon text set to the full caption.
            EXPECT_EQ(action->iconText(), QString::fromUtf8(caption)) << name;
        }
    };
    Report.PreviewModal(nullptr);
}

TEST_F(ReportPreview, PagesThroughTheReportWithinItsEnds) {
    Answers.OnPreview = [](QWidget* widget) {
        auto* preview = qobject_cast<TQRPreview*>(widget);
        struct Step {
            QAction* action;
            int page;
        };
        // Each step is paired with the page expected after it. Going back from page 1 stays on 1,
        // and going forward from 3 stays on 3: the ends clamp.
        const Step steps[] = {
            {preview->ActionPreviousPage, 1}, {preview->ActionNextPage, 2},  {preview->ActionNextPage, 3},
            {preview->ActionNextPage, 3},     {preview->ActionFirstPage, 1}, {preview->ActionLastPage, 3},
            {preview->ActionPreviousPage, 2},
        };
        for (const Step& step : steps) {
            step.action->trigger();

            const QString name = step.action->objectName();
            EXPECT_EQ(preview->CurrentPage(), step.page) << name.toStdString();
            // The page view counts pages from 0, while the preview counts them from 1.
            EXPECT_EQ(preview->PageView->PageIndex(), step.page - 1) << name.toStdString();
            EXPECT_EQ(preview->SpinBoxPage->text(), QStringLiteral("Page %1 / 3").arg(step.page));
            // The first and previous buttons are disabled only on page 1, and the next and last
            // buttons only on page 3.
            EXPECT_EQ(preview->ActionFirstPage->isEnabled(), step.page > 1) << name.toStdString();
            EXPECT_EQ(preview->ActionPreviousPage->isEnabled(), step.page > 1) << name.toStdString();
            EXPECT_EQ(preview->ActionNextPage->isEnabled(), step.page < 3) << name.toStdString();
            EXPECT_EQ(preview->ActionLastPage->isEnabled(), step.page < 3) << name.toStdString();
        }

        // The spin box also moves the page: here from page 2, where the steps ended, back to 1.
        preview->SpinBoxPage->setValue(1);
        EXPECT_EQ(preview->CurrentPage(), 1);
        EXPECT_FALSE(preview->ActionPreviousPage->isEnabled());
    };
    Report.PreviewModal(nullptr);
}

TEST_F(ReportPreview, ViewPaintsThePageInView) {
    Answers.OnPreview = [](QWidget* widget) {
        auto* preview = qobject_cast<TQRPreview*>(widget);
        const QImage first = preview->PageView->grab().toImage();
        preview->ActionNextPage->trigger();
        const QImage second = preview->PageView->grab().toImage();
        preview->ActionFirstPage->trigger();

        QImage blank(first.size(), first.format());
        blank.fill(Qt::white);
        EXPECT_NE(first, blank);
        // Page 2 must paint differently from page 1, and going back must give exactly the first
        // image again.
        EXPECT_NE(first, second);
        EXPECT_EQ(preview->PageView->grab().toImage(), first);
    };
    Report.PreviewModal(nullptr);
}

TEST_F(ReportPreview, ZoomsByStepsBetweenHalfAndDoubleSize) {
    Answers.OnPreview = [](QWidget* widget) {
        auto* preview = qobject_cast<TQRPreview*>(widget);
        const QSizeF paper = preview->PageView->PaperPixels();
        // A4 at the screen's resolution.
        EXPECT_NEAR(paper.width(), 210.0 / 25.4 * preview->logicalDpiX(), 0.5);
        EXPECT_EQ(preview->PageView->size(), paper.toSize());
        EXPECT_EQ(preview->LabelZoom->text(), QStringLiteral("100 %"));
        struct Step {
            QAction* action;
            int percent;
        };
        // Steps of 25 %, from 100 up to 200 and down to 50. One extra press at each end checks
        // that the zoom stays put.
        const Step steps[] = {
            {preview->ActionZoomIn, 125},  {preview->ActionZoomIn, 150},  {preview->ActionZoomIn, 175},
            {preview->ActionZoomIn, 200},  {preview->ActionZoomIn, 200},  {preview->ActionZoomOut, 175},
            {preview->ActionZoomOut, 150}, {preview->ActionZoomOut, 125}, {preview->ActionZoomOut, 100},
            {preview->ActionZoomOut, 75},  {preview->ActionZoomOut, 50},  {preview->ActionZoomOut, 50},
        };
        for (const Step& step : steps) {
            step.action->trigger();

            EXPECT_DOUBLE_EQ(preview->Zoom(), step.percent / 100.0) << step.percent;
            EXPECT_EQ(preview->LabelZoom->text(), QStringLiteral("%1 %").arg(step.percent));
            // The view is resized to the paper scaled by the zoom: at 125 %, 793.7 × 1.25 ≈ 992 px
            // wide.
            EXPECT_EQ(preview->PageView->size(), (paper * (step.percent / 100.0)).toSize()) << step.percent;
            EXPECT_EQ(preview->ActionZoomIn->isEnabled(), step.percent < 200) << step.percent;
            EXPECT_EQ(preview->ActionZoomOut->isEnabled(), step.percent > 50) << step.percent;
        }
    };
    Report.PreviewModal(nullptr);
}

TEST_F(ReportPreview, FitsThePageToTheWindow) {
    Answers.OnPreview = [](QWidget* widget) {
        auto* preview = qobject_cast<TQRPreview*>(widget);
        // At this size an A4 page at 100 % is wider than the viewport, so fitting the width must
        // zoom below 1.
        preview->resize(800, 900);
        preview->show();
        QApplication::processEvents();
        const QWidget* viewport = preview->ScrollAreaPages->viewport();

        preview->ActionFitWidth->trigger();
        QApplication::processEvents();
        EXPECT_LT(preview->Zoom(), 1.0);
        EXPECT_LE(preview->PageView->width(), viewport->width());
        // The 60 px slack allows for whatever margin and scroll bar the width fit leaves.
        EXPECT_GT(preview->PageView->width(), viewport->width() - 60);
        // At full width the page is taller than the viewport, so fitting the whole page has to
        // shrink it further.
        EXPECT_GT(preview->PageView->height(), viewport->height());

        preview->ActionFitPage->trigger();
        QApplication::processEvents();
        EXPECT_LE(preview->PageView->height(), viewport->height());
        // Fitting the page is checked against the viewport's height, with 30 px of slack.
        EXPECT_GT(preview->PageView->height(), viewport->height() - 30);
        preview->close();
    };
    Report.PreviewModal(nullptr);
}

TEST_F(ReportPreview, PrintsThePagesChosenInThePrintDialog) {
    struct Case {
        QPrinter::PrintRange range;
        int from;
        int to;
        int pages;
    };
    // Each print starts on the second page, which the current page range prints alone; the
    // ranges chosen before do not stick to the printer.
    const Case cases[] = {
        {QPrinter::PageRange, 2, 3, 2},
        {QPrinter::AllPages, 0, 0, 3},
        {QPrinter::CurrentPage, 0, 0, 1},
        {QPrinter::PageRange, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const QString path =
            QDir::current().filePath(QStringLiteral("imprime-%1-%2.pdf").arg(c.range).arg(c.from));
        int printDialogs = 0;
        Answers.OnModal = [&](QDialog* dialog) {
            ++printDialogs;
            auto* printDialog = qobject_cast<QPrintDialog*>(dialog);
            EXPECT_NE(printDialog, nullptr);
            // Anything other than a print dialog is refused, so nothing is printed for it.
            if (printDialog == nullptr)
                return int(QDialog::Rejected);
            EXPECT_EQ(printDialog->minPage(), 1);
            EXPECT_EQ(printDialog->maxPage(), 3);
            QPrinter* printer = printDialog->printer();
            printer->setOutputFileName(path);
            printer->setPrintRange(c.range);
            // An empty range list is set unless a page range is wanted, so each case sets every
            // choice itself.
            QPageRanges ranges;
            if (c.range == QPrinter::PageRange)
                ranges.addRange(c.from, c.to);
            printer->setPageRanges(ranges);
            return int(QDialog::Accepted);
        };
        Answers.OnPreview = [](QWidget* widget) {
            auto* preview = qobject_cast<TQRPreview*>(widget);
            // Moves to page 2 first, so the current-page case has a page other than the first to
            // print.
            preview->ActionNextPage->trigger();
            preview->ActionPrint->trigger();
        };

        Report.PreviewModal(nullptr);

        EXPECT_EQ(printDialogs, 1);
        EXPECT_EQ(PdfPageCount(path), c.pages) << c.range << " " << c.from;
    }
}

TEST_F(ReportPreview, CancelledPrintPrintsNothing) {
    const QString path = QDir::current().filePath(QStringLiteral("imprime.pdf"));
    Answers.OnModal = [&](QDialog* dialog) {
        // A file name is set even though the dialog is refused, so a print that went ahead anyway
        // would leave a file at this path.
        qobject_cast<QPrintDialog*>(dialog)->printer()->setOutputFileName(path);
        return int(QDialog::Rejected);
    };
    Answers.OnPreview = [](QWidget* preview) {
        preview->findChild<QAction*>(QStringLiteral("ActionPrint"))->trigger();
    };

    Report.PreviewModal(nullptr);

    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportPreview, RequestWhileItsPreviewIsOpenShowsNoSecondOne) {
    int shown = 0;
    Answers.OnPreview = [&](QWidget*) {
        ++shown;
        // A second request made while the first preview is open; the count below shows it opens no
        // second window.
        Report.PreviewModeless(nullptr);
    };

    Report.PreviewModeless(nullptr);
    Report.PreviewModeless(nullptr);

    // One preview per outer call: the two nested requests add nothing.
    EXPECT_EQ(shown, 2);
}

// Uses the bare fixture without dialog answers, so the real window is shown and a timer closes it.
TEST_F(PreviewedReport, ModelessPreviewLeavesTheOtherWindowsUsableUntilItCloses) {
    QWidget other;
    other.show();
    bool wasVisible = false;
    bool wasModal = true;
    // The callback must run before PreviewModeless returns for the checks below to pass. It
    // records what it sees and then closes the preview.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<TQRPreview*>(window)) {
                wasVisible = preview->isVisible();
                // No modal widget while the preview is open means other windows still take input.
                wasModal = QApplication::activeModalWidget() != nullptr;
                preview->close();
            }
    });

    Report.PreviewModeless(&other);

    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(wasModal);
}

TEST_F(ReportPreview, SavesThePdfUnderTheNameGivenWithItsSuffix) {
    // The answer has no suffix, and the file is still written as "liste.pdf".
    SavePdf(QDir::current().filePath(QStringLiteral("liste")));

    EXPECT_EQ(PdfPageCount(QStringLiteral("liste.pdf")), 3);
    ASSERT_EQ(Answers.SaveDialogs().size(), 1);
    const TShownSaveDialog dialog = Answers.SaveDialogs()[0];
    EXPECT_EQ(dialog.Title, QStringLiteral("Enregistrer en PDF"));
    EXPECT_EQ(dialog.ProposedName, QStringLiteral("Liste.pdf"));
    EXPECT_EQ(dialog.DefaultSuffix, QStringLiteral("pdf"));
    // No file existed yet, so no replace question was asked.
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

TEST_F(ReportPreview, SaveButtonSitsInThePreviewsToolBar) {
    Answers.OnPreview = [](QWidget* preview) {
        auto* button =
            preview->findChild<QToolBar*>()->findChild<QToolButton*>(QStringLiteral("ButtonSavePdf"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Enregistrer en PDF..."));
    };
    Report.PreviewModal(nullptr);
}

TEST_F(ReportPreview, ExistingFileIsReplacedOnlyWhenTheUserConfirms) {
    // Refuses in the first pass and accepts in the second, each time over a file written just
    // before.
    for (const int answer : {mrNo, mrYes}) {
        WriteFile(QStringLiteral("liste.pdf"), QByteArrayLiteral("ancien"));
        // Clears the previous pass's record, so only this pass's message is counted.
        Answers.Clear();
        Answers.OnMessage = [answer](const TShownMessage&) { return answer; };

        SavePdf(QDir::current().filePath(QStringLiteral("liste.pdf")));

        ASSERT_EQ(Answers.Messages().size(), 1);
        const TShownMessage message = Answers.Messages()[0];
        EXPECT_EQ(message.Text,
                  QStringLiteral("Le fichier « liste.pdf » existe déjà. Voulez-vous le remplacer ?"));
        EXPECT_EQ(message.Type, TMsgDlgType::Confirmation);
        EXPECT_EQ(message.Buttons, mbYes | mbNo);
        EXPECT_EQ(FileBytes(QStringLiteral("liste.pdf")) == "ancien", answer == mrNo);
        // -1 is what PdfPageCount gives for the old six bytes, which are not a PDF.
        EXPECT_EQ(PdfPageCount(QStringLiteral("liste.pdf")), answer == mrYes ? 3 : -1);
    }
}

TEST_F(ReportPreview, SavingShowsItsProgressAndStoppingItLeavesTheFileAsItWas) {
    for (const bool existed : {false, true}) {
        // Starts each pass from a folder without the file, or with only the old bytes.
        QFile::remove(QStringLiteral("liste.pdf"));
        if (existed)
            WriteFile(QStringLiteral("liste.pdf"), QByteArrayLiteral("ancien"));
        QList<TShownProgress> steps;
        Answers.OnProgress = [&steps](const TShownProgress& step) {
            // Layout steps have another title and are let through; only the saving steps are
            // recorded.
            if (step.Title != QStringLiteral("Enregistrer en PDF"))
                return true;
            steps << step;
            // The first saving step goes on, and the step where Done reaches 1 stops the save.
            return step.Done < 1;
        };

        SavePdf(QDir::current().filePath(QStringLiteral("liste.pdf")));

        ASSERT_EQ(steps.size(), 2);
        EXPECT_EQ(steps[0].Title, QStringLiteral("Enregistrer en PDF"));
        EXPECT_EQ(steps[0].Text, QStringLiteral("Enregistrement de « liste.pdf »..."));
        EXPECT_EQ(steps[1].Done, 1);
        EXPECT_EQ(steps[1].Total, 3);
        // No partial or temporary file is left: the folder holds only the old file, or nothing at
        // all.
        EXPECT_EQ(QDir::current().entryList(QDir::Files).size(), existed ? 1 : 0);
        if (existed) {
            EXPECT_EQ(FileBytes(QStringLiteral("liste.pdf")), QByteArrayLiteral("ancien"));
        }
    }
}

TEST_F(ReportPreview, StoppedPrintToAFileLeavesNoFile) {
    const QString path = QDir::current().filePath(QStringLiteral("imprime.pdf"));
    Answers.OnModal = [&path](QDialog* dialog) {
        qobject_cast<QPrintDialog*>(dialog)->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    };
    int steps = 0;
    Answers.OnProgress = [&steps](const TShownProgress& step) {
        if (step.Text != QStringLiteral("Impression de « Liste »..."))
            return true;
        ++steps;
        // With Done counting 0, 1, 2, the third printing step stops the print, hence 3 below.
        return step.Done < 2;
    };
    Answers.OnPreview = [](QWidget* widget) { qobject_cast<TQRPreview*>(widget)->ActionPrint->trigger(); };

    Report.PreviewModal(nullptr);

    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportPreview, CancelledSaveWritesNothing) {
    // A null answer to the file dialog cancels the save.
    SavePdf(QString());

    EXPECT_TRUE(QDir::current().entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Answers.Messages().isEmpty());
}
