#pragma once

#include "platform/mail/CurlLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

// A libcurl that will not load, first on the library path of a copy of this test
// program. The loader reads its path once, at the start of a process, so the copy
// is a process of its own: it runs a function of this program again and the test
// reads how it ended.
namespace DamagedCurl {

enum class Damage {
    CutShort,  // the system's own libcurl with only its start (a copy cut short)
    NoLibrary, // a text under libcurl's name
};

// The system's libcurl as the loader's cache names it; empty when it has none.
inline QString systemFile()
{
    const QString ldconfig = QStandardPaths::findExecutable(QStringLiteral("ldconfig"),
                                                            {QStringLiteral("/sbin"), QStringLiteral("/usr/sbin")});
    QProcess p;
    p.start(ldconfig, {QStringLiteral("-p")});
    if (!p.waitForFinished(20000))
        return QString();
    const QRegularExpression line(QStringLiteral("^\\s*%1 \\(.*\\) => (\\S+)$")
                                      .arg(QRegularExpression::escape(QLatin1String(CurlLibrary::kFileName))),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLocal8Bit(p.readAllStandardOutput())).captured(1);
}

// Writes the damaged file into folder under libcurl's system name; false when it cannot.
inline bool write(const QString &folder, Damage damage)
{
    QByteArray bytes;
    if (damage == Damage::CutShort) {
        QFile system(systemFile());
        // The ELF and program headers whole, so the loader maps the file and reads past its end.
        if (!system.open(QIODevice::ReadOnly))
            return false;
        bytes = system.read(64 * 1024);
        if (bytes.size() < 64 * 1024)
            return false;
    } else {
        // Longer than an ELF header, so the loader reads one and finds none.
        bytes = QByteArray("These are the notes of a teacher, not a library.\n").repeated(8);
    }
    QFile f(QDir(folder).filePath(QLatin1String(CurlLibrary::kFileName)));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Runs this test program's function (with ":row", one row) again in a process whose
// library path starts at folder, with role set in the variable named when one is;
// returns once it has ended, its output and errors together in process.
inline void rerun(QProcess &process, const QString &folder, const QString &function, const char *roleVariable = nullptr,
                  const QString &role = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString path = env.value(QStringLiteral("LD_LIBRARY_PATH"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), path.isEmpty() ? folder : folder + QLatin1Char(':') + path);
    if (roleVariable)
        env.insert(QString::fromLatin1(roleVariable), role);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {function});
    process.waitForFinished(300000);
}

} // namespace DamagedCurl

Q_DECLARE_METATYPE(DamagedCurl::Damage)
