/*
 * Picks the sentence that tells a user how a request ended: fixed words for the failures named
 * here, the network layer's own words for the rest.
 */
#include "platform/http/HttpResult.h"

QString HttpResult::describe() const
{
    switch (error) {
    case NoError:
        return QString();
    case Refused:
        return QStringLiteral("The address is not on the program's web server, so it was not fetched.");
    case RedirectRefused:
        return QStringLiteral("The server sent the request to another address.");
    case HostNotFound:
        return QStringLiteral("The server could not be found.");
    case ConnectionRefused:
        return QStringLiteral("The server did not accept the connection.");
    case TimedOut:
        return QStringLiteral("The server did not answer in time.");
    case HttpStatus:
        return QStringLiteral("The server answered with status %1.").arg(status);
    case TooLarge:
        return QStringLiteral("The reply was too large.");
    case Incomplete:
        return QStringLiteral("The connection ended before the whole file arrived.");
    case FileError:
        return QStringLiteral("The file could not be written.");
    case Cancelled:
        return QStringLiteral("The transfer was cancelled.");
    case TooSlow:
        return QStringLiteral("The server sent the reply too slowly.");
    case NetworkError:
        break;
    }
    // Without words from the network layer only the number is left: a networkError of 99 gives
    // "Error 99.", and one of 0 gives "Error 1011.", as NetworkError has the value 11.
    return errorString.isEmpty() ? QStringLiteral("Error %1.").arg(code()) : errorString;
}
