#pragma once

#include "platform/http/HttpResult.h"

#include <QObject>
#include <QStringList>

#include <optional>

class HttpClient;

// The update check without its window: fetches the update information file
// from the server, reads the newest version from its first line and compares
// it with the running one. It only reports; it never downloads anything.
// Versions are on the program's scale, the version times ten (20191 is 2019.1).
class VersionCheck : public QObject
{
    Q_OBJECT
public:
    // The update information file's path on the server.
    static QString infoPath() { return QStringLiteral("/VDR/vdrNewVersInfo.txt"); }

    struct Result
    {
        enum Outcome {
            Newer,  // the server offers a version above the running one
            Same,   // it offers the running version (or an older one)
            Failed, // no usable reply: see failure
        };
        enum Failure {
            NoFailure,
            RequestFailed, // no reply, or one other than 2xx: http says which
            NotAVersion,   // a reply whose first line is no version number that fits
        };
        // code() of a reply that holds no version number.
        static constexpr int kNotAVersionCode = 2000;

        Outcome outcome = Failed;
        Failure failure = RequestFailed;
        quint16 newest = 0; // the version the server offers, when one was read
        QStringList lines;  // the reply's lines (line ends removed), line 0 included
        HttpResult http;    // the request's own outcome, with its status

        // The number a report of a failure shows: the HTTP status, the network
        // error, or kNotAVersionCode; 0 when nothing failed.
        int code() const;
        // The failure in the program's words ("The server answered with status 500.").
        QString describe() const;
        // True when the server's name could not be resolved (most often: no connection at all).
        bool noConnection() const { return http.error == HttpResult::HostNotFound; }
    };

    // A check of running against the configured server.
    explicit VersionCheck(quint16 running, QObject *parent = nullptr);
    // A check of running through client (not owned).
    VersionCheck(quint16 running, HttpClient *client, QObject *parent = nullptr);
    ~VersionCheck() override;

    // Sends the request; finished follows through the event loop.
    void start();

    // What reply means for running.
    static Result evaluate(const HttpResult &reply, quint16 running);
    // The version a line holds: digits alone, or digits then a blank and anything;
    // nothing for any other line or a number too large for a version.
    static std::optional<quint16> parseVersion(const QString &line);

Q_SIGNALS:
    // The outcome of a check begun with start.
    void finished(const VersionCheck::Result &result);

private:
    quint16 m_running;
    HttpClient *m_client;
};

Q_DECLARE_METATYPE(VersionCheck::Result)
