// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/EngineError.h"

#include <QByteArray>
#include <QString>

// The kind of failure that a five-character SQLSTATE code reports.
TEngineFailure PgFailureFromSqlState(const QByteArray& sqlState);

// What the server said about one failure, and who asked.
struct TPgFailure {
    TEngineFailure Failure = TEngineFailure::General;
    QString ServerWords;
    QString Constraint;
    QString ServerName;
    QString UserName;
};

// The French text shown to the user, with the server's own words after it.
QString PgFailureText(const TPgFailure& failure);
