#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace Bench {

// Runs the program offscreen in home: its settings and storage folders are made
// there and go with it, never touching the user's own.
inline void useTemporaryHome(const QTemporaryDir &home)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace Bench
