// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdbToolsJudge.h"

#include <QProcess>

// If the tool cannot start or does not end within 120 seconds, ExitCode stays -1, Out stays empty
// and Err says why. A crash also gives -1 but keeps whatever output was captured.
TMdbToolsOutput RunMdbTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    TMdbToolsOutput output;
    if (!process.waitForFinished(120000)) {
        output.Err = QStringLiteral("%1 did not finish: %2").arg(tool, process.errorString());
        return output;
    }
    output.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    output.Out = QString::fromUtf8(process.readAllStandardOutput());
    output.Err = QString::fromUtf8(process.readAllStandardError());
    return output;
}

// "-1" asks for one table per line, and blank lines are dropped. Only Out is used, so a failing
// run gives an empty list.
QStringList MdbTables(const QString& path) {
    return RunMdbTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path})
        .Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString MdbExport(const QString& path, const QString& table) {
    // Dates and times are both given the same format, so exported values compare as plain text.
    return RunMdbTool(QStringLiteral("mdb-export"),
                      {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"),
                       QStringLiteral("%Y-%m-%d %H:%M:%S"), path, table})
        .Out;
}

QString MdbSchema(const QString& path, const QString& table) {
    return RunMdbTool(QStringLiteral("mdb-schema"),
                      {QStringLiteral("-T"), table, path, QStringLiteral("access")})
        .Out;
}
