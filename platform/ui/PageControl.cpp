// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/PageControl.h"

#include <QTabBar>

namespace {

// While TabSize is invalid, as a default QSize is, each tab keeps the toolkit's own size.
class TFixedTabBar : public QTabBar {
public:
    explicit TFixedTabBar(QWidget* parent) : QTabBar(parent) {}

    QSize TabSize;

protected:
    QSize tabSizeHint(int index) const override {
        return TabSize.isValid() ? TabSize : QTabBar::tabSizeHint(index);
    }
    // The minimum equals the hint, so a crowded bar cannot shrink a tab below the fixed size.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

} // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new TFixedTabBar(this));
    // Without this, tabs stretch to fill the bar's width.
    tabBar()->setExpanding(false);
}

void TPageControl::SetTabSize(const QSize& size) {
    // tabBar() is the TFixedTabBar set in the constructor. updateGeometry makes the layout read
    // the new hints.
    static_cast<TFixedTabBar*>(tabBar())->TabSize = size;
    tabBar()->updateGeometry();
}
