// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The connection text that a server description file holds: its first line that is neither
// empty nor a comment (#), a libpq connection string ("host=... dbname=...") or URI
// ("postgresql://..."). Refuses with an EDatabaseError a file that cannot be read, that names
// no server, that libpq cannot read, or that holds a password: passwords live in libpq's own
// password file or service file, never in a file beside the data.
QString ReadServerConnectionFile(const QString& path);
