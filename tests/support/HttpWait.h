#pragma once

#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/VersionCheck.h"

#include <QEventLoop>

// The HTTP layer's requests waited for in a local event loop, for the tests and
// benchmarks that need the outcome before they go on; the program itself waits
// for none of them. Header-only, so that the benchmarks, built without the tests,
// take it too.
namespace HttpWait {

// The outcome of request, once it has reported.
inline HttpResult outcome(HttpRequest *request)
{
    if (request->isFinished())
        return request->result();
    HttpResult out;
    QEventLoop loop;
    QObject::connect(request, &HttpRequest::finished, &loop, [&](const HttpResult &r) {
        out = r;
        loop.quit();
    });
    loop.exec();
    return out;
}

// client's get of url, waited for.
inline HttpResult get(HttpClient &client, const QUrl &url)
{
    return outcome(client.get(url));
}

// client's download of url into the file at path, waited for.
inline HttpResult download(HttpClient &client, const QUrl &url, const QString &path)
{
    return outcome(client.download(url, path));
}

// check started and waited for.
inline VersionCheck::Result check(VersionCheck &check)
{
    VersionCheck::Result out;
    QEventLoop loop;
    QObject::connect(&check, &VersionCheck::finished, &loop, [&](const VersionCheck::Result &r) {
        out = r;
        loop.quit();
    });
    check.start();
    loop.exec();
    return out;
}

} // namespace HttpWait
