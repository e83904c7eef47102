// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QRPreview.h"

#include "platform/report/QRPageView.h"
#include "platform/report/QRPainter.h"
#include "platform/report/QRPdfWriter.h"
#include "platform/report/QRPreviewIcons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Progress.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

// Shared by the file dialog, the replace prompt and the progress window of SaveAsPdf.
const QString SavePdfTitle = QStringLiteral("Enregistrer en PDF");

// The zooms the buttons step through; fitting the page to the window stays within them too.
constexpr std::array<double, 7> ZoomSteps = {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
// The size the preview opens at when the screen has room for it: an A4 page at its real size,
// with the tool bar and a scroll bar.
const QSize PreferredSize(900, 800);
// Gray shown around the page, in pixels.
constexpr int PageMargin = 10;

// This is a strict less-than that treats values within qFuzzyCompare's tolerance as equal. A zoom
// computed as 0.99999 therefore counts as the 1.0 step rather than below it.
bool IsBelow(double zoom, double than) {
    return zoom < than && !qFuzzyCompare(zoom, than);
}

// The zoom at which the page fills this many pixels, kept within the steps.
double FittingZoom(double available, double paperPixels) {
    // The margin is taken off both sides: 900 pixels for a 794-pixel page give (900 - 20) / 794,
    // about 1.108. The result is then clamped to 0.5 to 2.0.
    return std::clamp((available - 2 * PageMargin) / paperPixels, ZoomSteps.front(), ZoomSteps.back());
}

} // namespace

TQRPreview::TQRPreview(const TQRDocument& document, QPrinter* printer, QWidget* parent)
    : QDialog(parent), FDocument(document), FPrinter(printer) {
    setObjectName(QStringLiteral("QRPreview"));
    setWindowTitle(QStringLiteral("Aperçu avant impression - ") + FDocument.Title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    SetUpPrinter(*FPrinter, FDocument);

    // Kept as a member so that FitToScreen can take the tool bar's width as the window's minimum.
    auto* toolBar = ToolBarPreview = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBarPreview"));
    const auto addTo = [toolBar](QAction* action) {
        toolBar->addAction(action);
        return action;
    };

    ActionFirstPage = addTo(AddAction(QStringLiteral("ActionFirstPage"), QStringLiteral("Première page"),
                                      style()->standardIcon(QStyle::SP_MediaSkipBackward),
                                      QKeySequence(Qt::CTRL | Qt::Key_Home)));
    ActionPreviousPage = addTo(
        AddAction(QStringLiteral("ActionPreviousPage"), QStringLiteral("Page précédente"),
                  style()->standardIcon(QStyle::SP_MediaSeekBackward), QKeySequence::MoveToPreviousPage));
    SpinBoxPage = new QSpinBox(toolBar);
    SpinBoxPage->setObjectName(QStringLiteral("SpinBoxPage"));
    SpinBoxPage->setPrefix(QStringLiteral("Page "));
    SpinBoxPage->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Without keyboard tracking, the spin box reports a value only when the entry is finished, not
    // at each digit. Typing 12 therefore does not first jump to page 1.
    SpinBoxPage->setKeyboardTracking(false);
    toolBar->addWidget(SpinBoxPage);
    ActionNextPage =
        addTo(AddAction(QStringLiteral("ActionNextPage"), QStringLiteral("Page suivante"),
                        style()->standardIcon(QStyle::SP_MediaSeekForward), QKeySequence::MoveToNextPage));
    ActionLastPage = addTo(AddAction(QStringLiteral("ActionLastPage"), QStringLiteral("Dernière page"),
                                     style()->standardIcon(QStyle::SP_MediaSkipForward),
                                     QKeySequence(Qt::CTRL | Qt::Key_End)));
    toolBar->addSeparator();
    ActionZoomOut = addTo(AddAction(QStringLiteral("ActionZoomOut"), QStringLiteral("Zoom arrière"),
                                    QRPreviewIcons::ZoomOut(), QKeySequence::ZoomOut));
    LabelZoom = new QLabel(toolBar);
    LabelZoom->setObjectName(QStringLiteral("LabelZoom"));
    LabelZoom->setAlignment(Qt::AlignCenter);
    // Room for the widest label, "000 %", plus 8 pixels, so the tool bar does not shift as the
    // zoom goes from 50 % to 200 %.
    LabelZoom->setMinimumWidth(LabelZoom->fontMetrics().horizontalAdvance(QStringLiteral("000 %")) + 8);
    toolBar->addWidget(LabelZoom);
    ActionZoomIn = addTo(AddAction(QStringLiteral("ActionZoomIn"), QStringLiteral("Zoom avant"),
                                   QRPreviewIcons::ZoomIn(), QKeySequence::ZoomIn));
    ActionFitWidth = addTo(AddAction(QStringLiteral("ActionFitWidth"), QStringLiteral("Pleine largeur"),
                                     QRPreviewIcons::FitWidth(), QKeySequence()));
    ActionFitPage = addTo(AddAction(QStringLiteral("ActionFitPage"), QStringLiteral("Page entière"),
                                    QRPreviewIcons::FitPage(), QKeySequence()));
    toolBar->addSeparator();
    // The two actions that leave the preview read their names beside their icons.
    const auto addNamedButton = [toolBar](QAction* action, const QString& name) {
        auto* button = new QToolButton(toolBar);
        button->setObjectName(name);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setDefaultAction(action);
        toolBar->addWidget(button);
    };
    // Print and Save reach the tool bar only through their named buttons, not also through addTo.
    ActionPrint = AddAction(QStringLiteral("ActionPrint"), QStringLiteral("Imprimer..."),
                            QRPreviewIcons::Print(), QKeySequence::Print);
    addNamedButton(ActionPrint, QStringLiteral("ButtonPrint"));
    ActionSavePdf = AddAction(QStringLiteral("ActionSavePdf"), QStringLiteral("Enregistrer en PDF..."),
                              style()->standardIcon(QStyle::SP_DialogSaveButton), QKeySequence());
    addNamedButton(ActionSavePdf, QStringLiteral("ButtonSavePdf"));

    PageView = new TQRPageView(FDocument, this);
    ScrollAreaPages = new QScrollArea(this);
    ScrollAreaPages->setObjectName(QStringLiteral("ScrollAreaPages"));
    ScrollAreaPages->setBackgroundRole(QPalette::Dark);
    ScrollAreaPages->setAlignment(Qt::AlignCenter);
    ScrollAreaPages->setWidget(PageView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(ScrollAreaPages);
    // Called once the tool bar is filled, since its size hint sets the minimum width.
    FitToScreen();

    connect(ActionFirstPage, &QAction::triggered, this, [this] { ShowPage(1); });
    connect(ActionPreviousPage, &QAction::triggered, this, [this] { ShowPage(CurrentPage() - 1); });
    connect(ActionNextPage, &QAction::triggered, this, [this] { ShowPage(CurrentPage() + 1); });
    connect(ActionLastPage, &QAction::triggered, this, [this] { ShowPage(PageCount()); });
    // UpdateControls sets this spin box's value with its signals blocked, so only the user's
    // entries reach ShowPage.
    connect(SpinBoxPage, &QSpinBox::valueChanged, this, &TQRPreview::ShowPage);
    connect(ActionZoomIn, &QAction::triggered, this, [this] {
        // Finds the first step above the current zoom. At 1.1, or at a fitted 1.108, this gives
        // 1.25; at 2.0 none is found and nothing changes.
        const auto next = std::find_if(ZoomSteps.begin(), ZoomSteps.end(),
                                       [this](double step) { return IsBelow(Zoom(), step); });
        if (next != ZoomSteps.end())
            SetZoom(*next);
    });
    connect(ActionZoomOut, &QAction::triggered, this, [this] {
        // Searching from the largest step down, it takes the first step below the current zoom: at
        // 1.1 the result is 1.0.
        const auto previous = std::find_if(ZoomSteps.rbegin(), ZoomSteps.rend(),
                                           [this](double step) { return IsBelow(step, Zoom()); });
        if (previous != ZoomSteps.rend())
            SetZoom(*previous);
    });
    connect(ActionFitWidth, &QAction::triggered, this, &TQRPreview::FitWidth);
    connect(ActionFitPage, &QAction::triggered, this, &TQRPreview::FitPage);
    connect(ActionPrint, &QAction::triggered, this, &TQRPreview::Print);
    connect(ActionSavePdf, &QAction::triggered, this, &TQRPreview::SaveAsPdf);
    UpdateControls();
}

void TQRPreview::FitToScreen() {
    // Never so narrow that the tool bar folds buttons away behind its overflow arrow.
    setMinimumWidth(ToolBarPreview->sizeHint().width());
    // The preview is centred on the screen of its parent's window, or on the primary screen when
    // it has no parent.
    const QWidget* anchor = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QScreen* screen = anchor != nullptr ? anchor->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the preferred size is kept and the position is left to the window
    // system.
    if (screen == nullptr) {
        resize(PreferredSize);
        return;
    }
    const QRect available = screen->availableGeometry();
    // The window manager frames the preview as it frames its parent; before it is shown, the
    // preview's own frame is not known.
    QSize frame(0, 0);
    if (anchor != nullptr && anchor->isVisible())
        frame = anchor->frameGeometry().size() - anchor->geometry().size();
    // On a 1366 by 728 available area with a 30-pixel title bar, the preview gets 900 by 698,
    // unless its minimum width is larger.
    const QSize size = PreferredSize.boundedTo(available.size() - frame).expandedTo(minimumSize());
    resize(size);
    const QSize framed = size + frame;
    // The preview is centred frame included. When the frame makes it larger than the area, the
    // offset is held at 0 so the title bar stays on screen.
    move(available.topLeft() + QPoint(std::max(0, (available.width() - framed.width()) / 2),
                                      std::max(0, (available.height() - framed.height()) / 2)));
}

QAction* TQRPreview::AddAction(const QString& name, const QString& text, const QIcon& icon,
                               const QKeySequence& key) {
    auto* action = new QAction(icon, text, this);
    action->setObjectName(name);
    // A button shows an action's text without its ellipsis unless told otherwise.
    action->setIconText(text);
    action->setShortcut(key);
    return action;
}

int TQRPreview::CurrentPage() const {
    // The page view counts from 0, the preview's controls from 1.
    return static_cast<int>(PageView->PageIndex()) + 1;
}

int TQRPreview::PageCount() const {
    return FDocument.PageCount();
}

void TQRPreview::ShowPage(int page) {
    // Any request is clamped to the pages that exist, with at least 1. Page 0 shows page 1, and a
    // page past the end shows the last one.
    PageView->SetPageIndex(std::clamp(page, 1, std::max(1, PageCount())) - 1);
    // Each page newly shown starts at its top.
    ScrollAreaPages->verticalScrollBar()->setValue(0);
    UpdateControls();
}

double TQRPreview::Zoom() const {
    return PageView->Zoom();
}

void TQRPreview::SetZoom(double zoom) {
    PageView->SetZoom(zoom);
    UpdateControls();
}

void TQRPreview::FitWidth() {
    // The page as wide as the window is taller than it: leave room for the vertical scroll bar.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollAreaPages);
    SetZoom(
        FittingZoom(ScrollAreaPages->contentsRect().width() - scrollBar, PageView->PaperPixels().width()));
}

void TQRPreview::FitPage() {
    // The room the scroll area offers when it needs no scroll bar.
    const QSize room = ScrollAreaPages->contentsRect().size();
    const QSizeF paper = PageView->PaperPixels();
    // The smaller of the two zooms makes both dimensions fit. Room of 880 by 700 for a 794 by 1123
    // page gives 1.083 by width and 0.606 by height, so 0.606 is used.
    SetZoom(std::min(FittingZoom(room.width(), paper.width()), FittingZoom(room.height(), paper.height())));
}

void TQRPreview::UpdateControls() {
    const int page = CurrentPage();
    SpinBoxPage->setRange(1, std::max(1, PageCount()));
    // While the document is incomplete its count is not final, so the total shows as "?".
    SpinBoxPage->setSuffix(FDocument.Complete() ? QStringLiteral(" / %1").arg(PageCount())
                                                : QStringLiteral(" / ?"));
    ActionFirstPage->setEnabled(page > 1);
    ActionPreviousPage->setEnabled(page > 1);
    // Compared with the count known now; with a count of 0 the current page is 1, and Next and
    // Last stay disabled.
    ActionNextPage->setEnabled(page < PageCount());
    ActionLastPage->setEnabled(page < PageCount());
    {
        // Without the blocker, setValue would emit valueChanged and call ShowPage again, which
        // would reset the scroll and re-enter UpdateControls.
        const QSignalBlocker quiet(SpinBoxPage);
        SpinBoxPage->setValue(page);
    }
    // Zoom In stays enabled until the zoom reaches 2.0 and Zoom Out until it reaches 0.5, both
    // within fuzzy tolerance. The label rounds, so 0.606 shows "61 %".
    ActionZoomIn->setEnabled(IsBelow(Zoom(), ZoomSteps.back()));
    ActionZoomOut->setEnabled(IsBelow(ZoomSteps.front(), Zoom()));
    LabelZoom->setText(QStringLiteral("%1 %").arg(qRound(Zoom() * 100)));
}

void TQRPreview::Print() {
    QPrintDialog dialog(FPrinter, this);
    // The dialog offers pages 1 to the count, or 1 to 1 when there are none, plus a current-page
    // choice.
    dialog.setMinMax(1, std::max(1, PageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (ShowModal(&dialog) != QDialog::Accepted)
        return;
    // The printer remembers the last range chosen; the range chosen now is the one that counts.
    switch (FPrinter->printRange()) {
    case QPrinter::AllPages:
    case QPrinter::Selection:
        // Clearing the ranges makes every page print.
        FPrinter->setPageRanges(QPageRanges());
        break;
    case QPrinter::CurrentPage: {
        QPageRanges current;
        // The page the preview shows, counted from 1.
        current.addPage(CurrentPage());
        FPrinter->setPageRanges(current);
        break;
    }
    case QPrinter::PageRange:
        break;
    }
    const QString title = FDocument.Title;
    TProgress progress(this, title, QStringLiteral("Impression de « %1 »...").arg(title));
    // PaintReport returns true when every page was painted. False means the progress window
    // stopped it, which is handled below.
    if (PaintReport(*FPrinter, FDocument,
                    [&progress](int painted, int total) { return progress.Step(painted, total); }))
        return;
    // Pages already handed to a printer are its queue's to cancel; a print to a file leaves none.
    FPrinter->abort();
    if (!FPrinter->outputFileName().isEmpty())
        QFile::remove(FPrinter->outputFileName());
}

void TQRPreview::SaveAsPdf() {
    const QString path =
        SaveFileName(this, SavePdfTitle, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                     FDocument.Title + QStringLiteral(".pdf"), QStringLiteral("Documents PDF (*.pdf)"),
                     QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    // The question is asked here because WriteReportPdf replaces an existing file without asking.
    if (QFileInfo::exists(path) &&
        MessageBox(this,
                   QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?")
                       .arg(QFileInfo(path).fileName()),
                   SavePdfTitle, TMsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
        return;
    TProgress progress(this, SavePdfTitle,
                       QStringLiteral("Enregistrement de « %1 »...").arg(QFileInfo(path).fileName()));
    // The result is not used. A stop from the progress window leaves the old file as it was, and a
    // failure reaches the caller as an EPlatformError.
    WriteReportPdf(FDocument, path,
                   [&progress](int painted, int total) { return progress.Step(painted, total); });
}
