// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When the database file of the current folder is an Access file, offers to convert it. "Oui"
// converts it, keeping the original beside it, and shows what the conversion found; the start-up
// then opens the new file. "Non" changes nothing: the start-up meets the Access file and reports
// it as before. Returns false when the conversion was chosen and failed, its error shown: the
// start-up then ends.
bool OfferAccessConversion();
