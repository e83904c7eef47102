// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Asks the window system to make the window active, as a click on it would, and waits until it is
// the program's focus window. QTest's own wait may count a dialog as active through its parent
// before the window system has answered.
[[nodiscard]] inline bool ActivateAndWait(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
}
