// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TJetDatabase;

// The steps of a conversion that touch the file system, so that tests can make each one fail.
// Link and Rename return 0 or an errno.
struct TConversionSteps {
    std::function<std::unique_ptr<TJetDatabase>(const QString& path)> Open;
    // Gives an existing file a second name, never replacing a file (EEXIST when the name is taken).
    // Where the file system knows no hard links, the original is copied under that name instead.
    std::function<int(const QByteArray& existing, const QByteArray& newName)> Link;
    // Moves a file onto a name in one step, replacing what bore it.
    std::function<int(const QByteArray& from, const QByteArray& to)> Rename;
};
TConversionSteps SystemConversionSteps();

struct TAccessConversion {
    QString Report;
    // Where the Access file is kept when the new database took its name; empty otherwise.
    QString KeptAs;
};

// Imports the Access file source into a new database target. When target names the source
// itself, the new database is written under a temporary name first, then the Access file also
// takes the first free name among NAME-access.mdb, NAME-access-2.mdb, ... beside it, and only
// then does the new database take the name, in one rename. Until that last step the Access file
// keeps its name, untouched; a failure at any step removes what the conversion made and throws
// EQuimbelsError.
TAccessConversion ConvertAccessDatabase(const QString& source, const QString& target,
                                        const TConversionSteps& steps = SystemConversionSteps());
