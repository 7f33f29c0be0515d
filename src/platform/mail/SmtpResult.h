#pragma once

#include <QMetaType>
#include <QString>

// How one send of an SmtpClient ended.
struct SmtpResult
{
    enum class Outcome {
        Sent,        // the server accepted every message
        ServerError, // the server refused: serverCode and its own text
        Failed,      // no server refused, but the mail did not go: the reason in text
        Cancelled,   // cancel() was called; no other ending is reported for this send
    };

    Outcome outcome = Outcome::Failed;
    // The server's reply code with ServerError; 0 otherwise.
    int serverCode = 0;
    // ServerError: the server's text (control characters removed). Failed: the
    // reason in the program's words. Empty for Sent and Cancelled.
    QString text;

    bool sent() const { return outcome == Outcome::Sent; }
};

Q_DECLARE_METATYPE(SmtpResult)
