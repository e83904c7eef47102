// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <utility>

// A placeholder of an SQL template (with its quotes or '#') and the text that takes its place.
using TPlaceholderValue = std::pair<QString, QString>;

// Fills every placeholder of a template in one pass from left to right: at each place the
// longest placeholder written there is replaced by its value, and a value once inserted is
// never searched again. Filling the placeholders one after another instead would let a name
// holding the text of a later placeholder ("B#d#", "X'IDPERIODE'") be rewritten by it.
QString FillPlaceholders(const QString& templateText, const QList<TPlaceholderValue>& values);
