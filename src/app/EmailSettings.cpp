#include "app/EmailSettings.h"

#include "app/vdrPrefs.h"
#include "platform/mail/SmtpClient.h"

void EmailSettings::applyTo(const vdrPrefs &prefs, SmtpClient &client)
{
    client.setServer(prefs.prEmailServer);
    client.setPort(prefs.prEmailPort);
    if (prefs.prEmailAuth) {
        client.setUserName(prefs.prEmailUser);
        client.setPassword(prefs.prEmailPW);
    } else {
        client.setUserName(QString());
        client.setPassword(QString());
    }
}
