// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report/QuickRep.h"

#include "platform/report/QRLayout.h"
#include "platform/report/QRPreview.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Progress.h"

#include <QPrinter>
#include <QScopeGuard>

namespace {

// Lays out the pages after the first while the preview shows it. The preview's other windows and
// the data set's controls wait, so that the rows stay as they are until the last is laid out.
// False when the user stopped the layout or closed the preview.
bool LayOutRest(TQRLayout& layout, const QPointer<TQRPreview>& preview) {
    if (layout.Complete())
        return true;
    bool closed = false;
    const QObject watch;
    QObject::connect(preview, &QDialog::finished, &watch, [&closed] { closed = true; });
    const QString title = layout.Document().Title;
    TProgress progress(preview, title, QStringLiteral("Mise en page de « %1 »...").arg(title));
    while (!layout.Complete()) {
        if (!progress.Step(layout.RowsDone(), layout.RowCount()) || !preview || closed)
            return false;
        layout.LayOutPages(layout.Document().PageCount() + 1);
    }
    preview->UpdateControls();
    return true;
}

} // namespace

TQuickRep::TQuickRep(QObject* owner, const QString& name)
    : QObject(owner), Font(QStringLiteral("Arial"), 10) {
    setObjectName(name);
}

TQuickRep::~TQuickRep() = default;

TQRDocument TQuickRep::Prepare() {
    return LayOutReport(*this);
}

void TQuickRep::PreviewModal(QWidget* parent) {
    Preview(parent, true);
}

void TQuickRep::PreviewModeless(QWidget* parent) {
    Preview(parent, false);
}

QPrinter& TQuickRep::Printer() {
    if (!FPrinter)
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *FPrinter;
}

void TQuickRep::Preview(QWidget* parent, bool modal) {
    if (FOpenPreview) {
        FOpenPreview->raise();
        FOpenPreview->activateWindow();
        return;
    }
    TQRLayout layout(*this);
    layout.LayOutPages(1);
    // The parent may go while the preview is open, taking its child along: hold it by a guard.
    const QPointer<TQRPreview> preview = new TQRPreview(layout.Document(), &Printer(), parent);
    FOpenPreview = preview.data();
    const auto release = qScopeGuard([&preview] { delete preview.data(); });
    ShowPreview(preview, modal, [&layout, &preview] { return LayOutRest(layout, preview); });
}
