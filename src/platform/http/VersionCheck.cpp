/*
 * Asks the server for its version text and compares the number on the first line with the running
 * version. start sends the request, and its reply passes through evaluate and parseVersion before
 * finished goes out with the result.
 */
#include "platform/http/VersionCheck.h"
#include "platform/http/HttpClient.h"

#include <QRegularExpression>

int VersionCheck::Result::code() const
{
    switch (failure) {
    case NoFailure:
        return 0;
    case RequestFailed:
        return http.code();
    case NotAVersion:
        return kNotAVersionCode;
    }
    return 0;
}

QString VersionCheck::Result::describe() const
{
    if (failure == NotAVersion)
        return QStringLiteral("The reply holds no version number.");
    return http.describe();
}

VersionCheck::VersionCheck(quint16 running, QObject *parent)
    : QObject(parent), m_running(running), m_client(new HttpClient(this))
{
}

// The client stays the caller's; destroying it during a request deletes the request too, and
// finished then never comes.
VersionCheck::VersionCheck(quint16 running, HttpClient *client, QObject *parent)
    : QObject(parent), m_running(running), m_client(client)
{
}

VersionCheck::~VersionCheck() = default;

void VersionCheck::start()
{
    HttpRequest *request = m_client->get(QUrl(infoPath()));
    connect(request, &HttpRequest::finished, this,
            [this](const HttpResult &reply) { Q_EMIT finished(evaluate(reply, m_running)); });
}

std::optional<quint16> VersionCheck::parseVersion(const QString &line)
{
    // The digits must be followed by white space or the end: "12 beta" gives 12, while "12.1" and
    // "v12" are no version.
    static const QRegularExpression version(QStringLiteral("^\\s*(\\d+)(?:\\s.*)?$"));
    const QRegularExpressionMatch m = version.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    // 70000 fits a uint but not 16 bits, where it would wrap to 4464.
    const uint n = m.captured(1).toUInt(&ok);
    // A number past the field's range is refused, not wrapped onto a smaller version.
    if (!ok || n > 0xFFFF)
        return std::nullopt;
    return quint16(n);
}

VersionCheck::Result VersionCheck::evaluate(const HttpResult &reply, quint16 running)
{
    Result r;
    r.http = reply;
    if (!reply.ok())
        return r;
    for (QString line : reply.text().split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        r.lines << line;
    }
    // An empty reply gives one empty line, which ends as NotAVersion.
    const std::optional<quint16> newest = parseVersion(r.lines.value(0));
    if (!newest) {
        r.failure = Result::NotAVersion;
        return r;
    }
    r.failure = Result::NoFailure;
    r.newest = *newest;
    // An older number on the server also counts as Same: 11 against a running 12 offers nothing.
    r.outcome = *newest > running ? Result::Newer : Result::Same;
    return r;
}
