/*
 * Finds where help pages are read from and builds the addresses for them. baseAddress() prefers
 * the web server when server() accepts the configured address and otherwise takes the first
 * candidate folder that exists, while localPage() looks on the disk whether a server is set or
 * not. No answer is kept here, so each call looks at the folders again.
 */
#include "help/HelpPages.h"
#include "platform/http/HttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace HelpPages {

QStringList candidateFolders()
{
    const QString name = QStringLiteral("VDR_Help");
    const QString program = QCoreApplication::applicationDirPath();
    // A program in /opt/vendrel/bin gives /opt/vendrel/bin/VDR_Help, then
    // /opt/vendrel/share/vendrel/VDR_Help. cleanPath() removes the "..", so removeDuplicates() can
    // match the second with a system data folder.
    QStringList out{program + u'/' + name, QDir::cleanPath(program + QStringLiteral("/../share/vendrel/") + name)};
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        out << data + QStringLiteral("/vendrel/") + name;
    out.removeDuplicates();
    return out;
}

QString localFolder()
{
    for (const QString &folder : candidateFolders())
        if (QFileInfo(folder).isDir())
            return folder;
    return {};
}

QString localPage(const QString &page)
{
    const QString folder = localFolder();
    if (folder.isEmpty() || !isSafePageName(page))
        return {};
    const QString path = folder + u'/' + page;
    return QFileInfo(path).isFile() ? path : QString();
}

QUrl server()
{
    const QUrl url = HttpClient::serverUrl();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    // The reserved top-level domain can never resolve: it marks a build without a server.
    const QString host = url.host().toLower();
    if (host == u"invalid" || host.endsWith(QLatin1String(".invalid")))
        return {};
    return url;
}

QUrl baseAddress()
{
    const QUrl web = server();
    // The leading "/" replaces whatever path the server address has, and callers append a page
    // name straight after the closing "/".
    if (!web.isEmpty())
        return web.resolved(QUrl(QStringLiteral("/VDR_Help/")));
    const QString folder = localFolder();
    return folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder + u'/');
}

QUrl productAddress()
{
    const QUrl web = server();
    return web.isEmpty() ? QUrl() : web.resolved(QUrl(QStringLiteral("/VDR/")));
}

QString baseForDisplay()
{
    const QUrl base = baseAddress();
    if (base.isEmpty())
        return QStringLiteral("the folder \"VDR_Help\" beside the program");
    return base.isLocalFile() ? QDir::toNativeSeparators(base.toLocalFile()) : base.toDisplayString();
}

bool isSafePageName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\'))
        return false;
    // Format characters are invisible, and some reverse the text around them, so a shown name
    // could differ from the real one.
    for (QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    return true;
}

QString pageNameOf(const QUrl &address)
{
    const QString path = address.path();
    // "/VDR_Help/a.html" gives "a.html"; a path ending in "/" gives an empty name, which
    // isSafePageName() rejects.
    return path.section(u'/', -1);
}

bool isPicture(const QString &name)
{
    for (const char *end : {".png", ".jpg", ".jpeg"})
        if (name.endsWith(QLatin1String(end), Qt::CaseInsensitive))
            return true;
    return false;
}

bool opensInBrowser(const QString &page)
{
    return page.contains(QLatin1String("FAQ"), Qt::CaseInsensitive);
}

} // namespace HelpPages
