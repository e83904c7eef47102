// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandOutput.h"

#include <QTextStream>

// Runs a command with two text streams writing into the returned strings, flushing both afterwards
// so buffered text reaches Out and Err.
TCommandOutput Capture(const std::function<int(QTextStream& out, QTextStream& err)>& command) {
    TCommandOutput output;
    QTextStream out(&output.Out);
    QTextStream err(&output.Err);
    output.ExitCode = command(out, err);
    out.flush();
    err.flush();
    return output;
}
