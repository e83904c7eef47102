// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabWidget>

// A page control whose tabs all have one fixed size, the toolkit's tab width and height, whatever
// their caption. (A style sheet would size them too, but under a style sheet the pages no longer
// inherit the fonts their window gives them.)
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    void SetTabSize(const QSize& size);
};
