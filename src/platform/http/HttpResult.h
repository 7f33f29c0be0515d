#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// The outcome of one request of the HTTP layer: success, or why it failed.
struct HttpResult
{
    enum Error {
        NoError,
        Refused,           // not http or https, or not on the configured server: never sent
        RedirectRefused,   // the server redirected off its own host (or from https to http)
        HostNotFound,      // the server's name could not be resolved
        ConnectionRefused, // nothing listens at the server's address
        TimedOut,          // no connection, or no data, within the time allowed
        HttpStatus,        // the server answered with a status other than 2xx (status holds it)
        TooLarge,          // a text reply longer than the caller allows
        Incomplete,        // the connection ended before the whole reply arrived
        FileError,         // the downloaded file could not be written
        Cancelled,         // the caller cancelled
        NetworkError,      // any other failure of the connection (networkError holds it)
        TooSlow,           // a text reply not whole in the time allowed, or a download too slow to go on
    };

    Error error = NoError;
    int status = 0;       // the HTTP status when a reply came; 0 when none did
    int networkError = 0; // QNetworkReply::NetworkError of the failure, 0 when none
    QString errorString;  // the network layer's own words, for logs and reports
    QByteArray body;      // a text request's reply

    bool ok() const { return error == NoError; }
    // The failure in the program's own words, one sentence ("The server answered with
    // status 500."); empty after success.
    QString describe() const;
    // The reply as text (UTF-8).
    QString text() const { return QString::fromUtf8(body); }
    // The number a report shows for a failure: the HTTP status when the server
    // answered, else the network layer's error number, else 1000 + error; 0 after success.
    int code() const
    {
        if (error == NoError)
            return 0;
        if (error == HttpStatus)
            return status;
        return networkError != 0 ? networkError : 1000 + int(error);
    }
};

Q_DECLARE_METATYPE(HttpResult)
