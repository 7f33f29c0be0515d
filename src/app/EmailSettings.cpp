/*
 * Hands the stored mail settings to the SMTP client, getting the password before the first setter
 * runs; the empty login strings replace whatever an earlier call left in a reused client.
 */
#include "app/EmailSettings.h"

#include "app/vdrPrefs.h"
#include "platform/mail/SmtpClient.h"

bool EmailSettings::applyTo(vdrPrefs &prefs, SmtpClient &client)
{
    QString password;
    if (prefs.prEmailAuth && prefs.emailPassword(password) != CredentialStore::Status::Ok)
        return false;
    client.setServer(prefs.prEmailServer);
    client.setPort(prefs.prEmailPort);
    if (prefs.prEmailAuth) {
        client.setUserName(prefs.prEmailUser);
        client.setPassword(password);
    } else {
        client.setUserName(QString());
        client.setPassword(QString());
    }
    return true;
}
