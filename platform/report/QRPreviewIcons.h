// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The icons of the preview's zoom and print buttons: the desktop theme's when it has them,
// otherwise drawn here, so that no button falls back to its text and the tool bar keeps its width.
namespace QRPreviewIcons {

QIcon ZoomIn();
QIcon ZoomOut();
QIcon FitWidth();
QIcon FitPage();
QIcon Print();

} // namespace QRPreviewIcons
