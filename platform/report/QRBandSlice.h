// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/report/QRPageModel.h"

// A band taller than a page is printed in slices, one a page, cut between lines of text.
// Positions are band heights, in millimetres from the band's top.

// Where the slice that begins at `from` ends: as low as the room allows without cutting through a
// line of text, or past the first line below `from` when not even that line fits.
double NextSliceEnd(const QList<TQRItem>& bandItems, double bandHeight, double from, double room);

// Adds to a page the marks of a band that fall within [from, to], moved so that `from` stands at
// `top`: texts by where they begin, horizontal lines by their height (the band's bottom edge goes
// with its last slice), vertical lines cut to the slice.
void AppendSlice(QList<TQRItem>& pageItems, const QList<TQRItem>& bandItems, double bandHeight, double from,
                 double to, double top);
