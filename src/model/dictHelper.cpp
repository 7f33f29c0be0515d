#include "model/dictHelper.h"

#include "app/Globals.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace {
const QByteArray kScheme = QByteArrayLiteral("x-scheme-handler/dict=");

// A desktop entry's list of handlers names one for "dict:" addresses.
bool namesHandler(const QString &path)
{
    QFile f(path);
    // A list that cannot be opened counts as naming no handler, so hasDictionary can pass paths
    // that may not exist.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine(64 * 1024).trimmed();
        // The size test refuses a key with nothing after it: "x-scheme-handler/dict=" alone does
        // not count, "x-scheme-handler/dict=a.desktop" does.
        if (line.startsWith(kScheme) && line.size() > kScheme.size())
            return true;
    }
    return false;
}

void sayNoDictionary()
{
    Globals::gShowMsg(true, QStringLiteral("Unable to find a dictionary"),
                      QStringLiteral("No dictionary application is set up to look up words on this computer."));
}

// Opens the address through the desktop, never through a shell.
void open(const QUrl &address)
{
    if (!dictHelper::hasDictionary() || !QDesktopServices::openUrl(address))
        sayNoDictionary();
}
} // namespace

namespace dictHelper {

bool hasDictionary()
{
    QStringList lists;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"))
              << QDir(dir).filePath(QStringLiteral("defaults.list"))
              << QDir(dir).filePath(QStringLiteral("mimeinfo.cache"));
    for (const QString &path : std::as_const(lists))
        if (namesHandler(path))
            return true;
    return false;
}

void lookupWord(const QString &word)
{
    if (word.isEmpty()) {
        openDict();
        return;
    }
    open(QUrl::fromEncoded(QByteArrayLiteral("dict:///") + QUrl::toPercentEncoding(word), QUrl::StrictMode));
}

void openDict()
{
    open(QUrl(QStringLiteral("dict:///")));
}

} // namespace dictHelper
