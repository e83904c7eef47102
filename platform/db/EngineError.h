// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

// What went wrong in the engine, for the callers that answer some failures themselves: a
// refused write that another writer caused, a link to the server that can be mended.
enum class TEngineFailure {
    General,
    Unreachable,
    ConnectionLost,
    PermissionDenied,
    UniqueViolation,
    ExclusionViolation,
    CheckViolation,
    // The engine gave up one of two concurrent transactions (serialization failure, deadlock).
    Conflict,
};

class EEngineError : public EDatabaseError {
public:
    EEngineError(TEngineFailure failure, const QString& text, const QString& constraint = {})
        : EDatabaseError(text), FFailure(failure), FConstraint(constraint) {}
    TEngineFailure Failure() const { return FFailure; }
    // The name of the constraint that refused the write, when the engine gives it.
    const QString& Constraint() const { return FConstraint; }

private:
    TEngineFailure FFailure;
    QString FConstraint;
};
