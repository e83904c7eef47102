// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

// A calendar feed that cannot be read, or that is not a well-formed calendar; the text says why,
// in French, for the user.
class EFeedError : public EQuimbelsError {
    using EQuimbelsError::EQuimbelsError;
};
