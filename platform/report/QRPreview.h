// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/report/QRDocument.h"

#include <QDialog>
#include <QIcon>
#include <QKeySequence>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;
class TQRPageView;

// The print preview of a laid-out report: one page at a time, with paging, zoom, printing and a
// button that writes the report to a PDF file. It builds and paints only the page in view, so it
// opens on the first page however many follow, and may open before the last page is laid out.
// It opens as large as the screen it opens on allows, and never so narrow that its tool bar
// hides a button.
class TQRPreview : public QDialog {
    Q_OBJECT
public:
    // The document and the printer belong to the caller and outlive the preview.
    TQRPreview(const TQRDocument& document, QPrinter* printer, QWidget* parent);

    const TQRDocument& Document() const { return FDocument; }
    QPrinter* Printer() const { return FPrinter; }

    // Counted from 1.
    int CurrentPage() const;
    // The pages laid out so far.
    int PageCount() const;
    void ShowPage(int page);
    // Shows the page count anew once the document has grown.
    void UpdateControls();

    double Zoom() const;
    void SetZoom(double zoom);
    void FitWidth();
    void FitPage();

    // Asks for the printer and the pages, then prints them. A long print shows its progress and
    // can be stopped; a print to a file that is stopped leaves no file.
    void Print();
    // Asks for a file name and writes the report there; an existing file is replaced only when
    // the user confirms. A long writing shows its progress and can be stopped, which leaves the
    // file as it was.
    void SaveAsPdf();

    QAction* ActionFirstPage;
    QAction* ActionPreviousPage;
    QAction* ActionNextPage;
    QAction* ActionLastPage;
    QAction* ActionZoomIn;
    QAction* ActionZoomOut;
    QAction* ActionFitWidth;
    QAction* ActionFitPage;
    QAction* ActionPrint;
    QAction* ActionSavePdf;
    // Shows "Page 3 / 715" and takes a page number typed in.
    QSpinBox* SpinBoxPage;
    QLabel* LabelZoom;
    QToolBar* ToolBarPreview;
    QScrollArea* ScrollAreaPages;
    TQRPageView* PageView;

private:
    QAction* AddAction(const QString& name, const QString& text, const QIcon& icon, const QKeySequence& key);
    void FitToScreen();

    const TQRDocument& FDocument;
    QPrinter* FPrinter;
};
