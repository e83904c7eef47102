// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// How long a feed may take and how large it may be: a platform that does not answer, or answers
// without end, must not hold the program.
struct TFetchLimits {
    int TransferTimeoutMs = 30000; // with nothing received
    int TotalTimeoutMs = 120000;
    qint64 MaxBytes = 32 * 1024 * 1024;
};

// The source of a feed as it is kept: an http(s) address (a webcal one is read over https), or
// the absolute path of a file. Throws EFeedError for what is neither, or for a file that does
// not exist.
QString NormalizedFeedSource(const QString& source);

// Reads a whole feed from a file or over http(s), waiting in a local event loop; every failure
// (missing file, refused connection, error status, time out, too large, the user's cancel) throws
// EFeedError with a French text. While it waits, keepGoing is asked every tenth of a second
// whether the user still wants the feed.
QByteArray FetchFeed(const QString& source, const TFetchLimits& limits = {},
                     const std::function<bool()>& keepGoing = {});
