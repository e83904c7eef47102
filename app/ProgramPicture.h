// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's own picture, drawn once as a vector image: the icon of every window, the about
// dialog's picture and the monogram of the main window, sharp at any scale.
QIcon ProgramPicture();
