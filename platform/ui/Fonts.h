// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows name the fonts of the system they were drawn for, "MS Sans Serif" and "Arial", and
// their places were measured in them. Where they are missing, Liberation Sans stands in: it has
// Arial's widths, and comes closest to the narrow system font, where the default sans-serif face
// is much wider and would cut or overlap texts. Called once, before any window is made.
void SubstituteWindowsFonts();
