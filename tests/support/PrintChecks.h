#pragma once

// What the printing tests share: a known page setup, and the tools that read
// a printed PDF back.

#include "platform/PageSetup.h"

#include <QPageLayout>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace PrintChecks {

// A letter page with half-inch margins: the printable area is 540 x 720 points.
inline QString letterSetup()
{
    PageSetup::Setup s;
    s.layout =
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    return PageSetup::toText(s);
}

// Runs a tool on a file; its standard output, or empty when it failed. It runs in a
// folder of its own, as some leave files where they run (unrtf writes out the pictures).
inline QString toolOutput(const QString &tool, const QStringList &args)
{
    QTemporaryDir scratch;
    QProcess p;
    p.setWorkingDirectory(scratch.path());
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace PrintChecks
