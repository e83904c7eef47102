// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QWidget;
class QWindow;

// The toolkit's activation event of a form: OnActivate comes when the form becomes the active
// window for the first time, and again whenever it becomes active after another window of the
// program was. Coming back from another application does not raise it, nor does closing a message
// box shown over the form, which changes nothing it shows; drop-down lists and tooltips are not
// windows here.
class TFormActivation : public QObject {
    Q_OBJECT
public:
    // Watches the form; lives as its child.
    explicit TFormActivation(QWidget* form);

    std::function<void()> OnActivate;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusWindowChanged(QWindow* window);

    QWidget* FForm;
    bool FActivatedBefore = false;
    bool FOtherWindowActivated = false;
};
