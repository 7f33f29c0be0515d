#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A copy of the program that a test runs in a process of its own (the test itself,
// calling runVendrel): its home and folders in home, no session bus, no reachable web
// server, and a desktop's screen (the offscreen platform's own is too small, and says so first).
namespace ProgramCopy {

// Makes the copy's runtime folder (private to the user) and writes the screen's
// description into home; false when it cannot.
inline bool prepareHome(const QTemporaryDir &home)
{
    const QString run = home.filePath(QStringLiteral("run"));
    if (!QDir().mkpath(run) || !QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    QFile screen(home.filePath(QStringLiteral("screen.json")));
    return screen.open(QIODevice::WriteOnly) &&
           screen.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1600, "height": 1000,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") > 0;
}

// This process's environment with the copy's; with a roleVariable, role set in it.
inline QProcessEnvironment environment(const QTemporaryDir &home, const char *roleVariable = nullptr,
                                       const QString &role = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (roleVariable)
        env.insert(QString::fromLatin1(roleVariable), role);
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.insert(QStringLiteral("VENDREL_SERVER_URL"), QStringLiteral("http://127.0.0.1:9"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + home.filePath(QStringLiteral("screen.json")));
    return env;
}

} // namespace ProgramCopy
