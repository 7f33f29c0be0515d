/*
 * Turns addresses into running requests and keeps them on one server. Both get and download go
 * through startRequest, which makes the address absolute, builds an HttpRequest with a copy of the
 * client's limits, and either sends it or has it fail as Refused. Changing a limit therefore
 * affects only requests started later.
 */
#include "platform/http/HttpClient.h"
#include "platform/http/ServerDefault.h"

namespace {
// The port a URL reaches: its own, or its scheme's when none is written.
int effectivePort(const QUrl &u)
{
    // An https address without a port and one ending in :443 both give 443, so they compare equal.
    return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}
} // namespace

HttpClient::HttpClient(QObject *parent) : HttpClient(serverUrl(), parent) {}

HttpClient::HttpClient(const QUrl &server, QObject *parent)
    : QObject(parent), m_server(server), m_limits(defaultLimits())
{
}

HttpRequest::Limits &HttpClient::defaultLimits()
{
    static HttpRequest::Limits limits;
    return limits;
}

HttpClient::~HttpClient() = default;

QUrl HttpClient::serverUrl()
{
    // A variable holding only blanks counts as unset.
    const QString configured = qEnvironmentVariable("VENDREL_SERVER_URL").trimmed();
    return QUrl(configured.isEmpty() ? QString::fromUtf8(vendrelDefaultServerUrl()) : configured);
}

QUrl HttpClient::resolve(const QUrl &url) const
{
    return url.isRelative() ? m_server.resolved(url) : url;
}

bool HttpClient::isOnServer(const QUrl &url, const QUrl &server)
{
    const QString scheme = url.scheme().toLower();
    const QString serverScheme = server.scheme().toLower();
    const auto web = [](const QString &s) { return s == QLatin1String("http") || s == QLatin1String("https"); };
    if (!url.isValid() || !server.isValid() || !web(scheme) || !web(serverScheme))
        return false;
    if (url.host().isEmpty() || url.host().compare(server.host(), Qt::CaseInsensitive) != 0)
        return false;
    return effectivePort(url) == effectivePort(server);
}

HttpRequest *HttpClient::startRequest(const QUrl &url, const QString &path, QFileDevice::Permissions permissions)
{
    const QUrl target = resolve(url);
    auto *request = new HttpRequest(target, m_server, path, m_limits, this);
    // Must be set before start, which reads them when it opens the file.
    request->m_permissions = permissions;
    // The refusal is queued, because the caller has no request to connect to until this returns.
    if (!isOnServer(target, m_server))
        request->finishLater(HttpResult::Refused,
                             QStringLiteral("not a web address on the server: ") + target.toDisplayString());
    else
        request->start(m_manager);
    return request;
}

HttpRequest *HttpClient::get(const QUrl &url)
{
    return startRequest(url, QString(), {});
}

HttpRequest *HttpClient::download(const QUrl &url, const QString &path, QFileDevice::Permissions permissions)
{
    return startRequest(url, path, permissions);
}
