#include "help/HelpViewer.h"
#include "help/HelpPages.h"
#include "platform/http/HttpClient.h"

#include <QDesktopServices>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <algorithm>

namespace {
// The longest help page taken from the server.
constexpr qint64 kHelpPageBytes = 8 * 1024 * 1024;

// The reason an HTTP failure gives, in the program's words.
QString httpReason(const HttpResult &r)
{
    switch (r.error) {
    case HttpResult::HttpStatus:
        return QStringLiteral("the help server answered with status %1").arg(r.status);
    case HttpResult::HostNotFound:
    case HttpResult::ConnectionRefused:
    case HttpResult::NetworkError:
        return QStringLiteral("the help server could not be reached");
    case HttpResult::TimedOut:
        return QStringLiteral("the help server did not answer in time");
    case HttpResult::TooLarge:
        return QStringLiteral("the page is too large");
    case HttpResult::Refused:
    case HttpResult::RedirectRefused:
        return QStringLiteral("the page is not on the help server");
    default:
        return QStringLiteral("the connection failed");
    }
}

QString pageLabel(const QUrl &address)
{
    const QString name = HelpPages::pageNameOf(address);
    return name.isEmpty() ? QStringLiteral("The help page") : QStringLiteral("The help page \"%1\"").arg(name);
}
} // namespace

HelpViewer::HelpViewer(QWidget *parent) : HTMLField(parent)
{
    connect(this, &HTMLField::LinkClicked, this, &HelpViewer::linkClicked);
}

void HelpViewer::LoadURL(const QUrl &address)
{
    const quint64 serial = ++m_serial;
    if (m_request)
        m_request->cancel();
    m_loading = true;
    if (address.isLocalFile()) {
        // Only a file of the local help folder, named by one safe name.
        const QString path = address.toLocalFile();
        const QString folder = HelpPages::localFolder();
        const QString name = QFileInfo(path).fileName();
        const bool inFolder = !folder.isEmpty() && HelpPages::isSafePageName(name) &&
                              QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(folder);
        QTimer::singleShot(0, this, [this, serial, address, path, inFolder] {
            if (serial != m_serial)
                return;
            QFile f(path);
            if (!inFolder || !f.open(QIODevice::ReadOnly))
                return fail(404, pageLabel(address) + QStringLiteral(" could not be found."));
            showPage(address, f.readAll());
        });
        return;
    }
    if (!m_http) {
        m_http = new HttpClient(HelpPages::server(), this);
        m_http->setMaxTextBytes(kHelpPageBytes);
    }
    HttpRequest *request = m_http->get(address);
    m_request = request;
    connect(request, &HttpRequest::finished, this, [this, serial, address](const HttpResult &r) {
        if (serial != m_serial)
            return;
        if (!r.ok())
            return fail(r.code(), pageLabel(address) + QStringLiteral(" could not be loaded: ") + httpReason(r) + u'.');
        showPage(address, r.body);
    });
}

void HelpViewer::showPage(const QUrl &address, const QByteArray &bytes)
{
    m_loading = false;
    m_request = nullptr;
    Render(QString::fromUtf8(bytes));
    if (address.isLocalFile())
        showLocalPictures();
    m_current = address;
    Q_EMIT DocumentComplete(address.toString());
}

void HelpViewer::showLocalPictures()
{
    // Pictures are read from the local help folder only, by their safe names;
    // from the last to the first, so each insertion leaves the places before it as they are.
    const QStringList links = this->links();
    // Beside the text a picture stays a picture in a page: never wider than 720 pixels.
    const int width = std::min(720, viewport()->width() - 2 * int(document()->documentMargin()) - 8);
    for (qsizetype i = links.size() - 1; i >= 0; --i) {
        const QStringList f = links.at(i).split(u'\t');
        const QString target = f.value(2).trimmed();
        if (!HelpPages::isPicture(target) || !toPlainText().mid(f.value(0).toInt()).startsWith(u"[IMAGE"))
            continue;
        const QString path = HelpPages::localPage(target);
        if (!path.isEmpty())
            insertPicture(f.value(1).toInt(), QImage(path), width);
    }
}

void HelpViewer::fail(int number, const QString &message)
{
    m_loading = false;
    m_request = nullptr;
    Q_EMIT Error(number, message);
}

void HelpViewer::linkClicked(const QString &target)
{
    const QUrl base = m_current.isEmpty() ? HelpPages::baseAddress() : m_current;
    const QUrl link = base.resolved(QUrl(target.trimmed()));
    const QString scheme = link.scheme().toLower();
    const QUrl helpBase = HelpPages::baseAddress();
    const QString folder = HelpPages::localFolder();
    const QUrl localBase = folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder + u'/');
    // Another page of the help: beside the page shown, on the server or in the folder (where
    // a page comes from when the server did not give it).
    const QString page = HelpPages::pageNameOf(link);
    const QUrl beside = link.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const bool besideBase =
        (!helpBase.isEmpty() && beside == helpBase) || (!localBase.isEmpty() && beside == localBase);
    if (besideBase && HelpPages::isSafePageName(page)) {
        // The page shows a picture as its placeholder; a click on it opens the
        // picture itself in the system's viewer, never as a page.
        if (HelpPages::isPicture(page))
            QDesktopServices::openUrl(link);
        else
            Q_EMIT PageRequested(page);
        return;
    }
    // Anything else on the web (or a mail address) is the system browser's; no
    // other kind of address is opened.
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        QDesktopServices::openUrl(link);
}
