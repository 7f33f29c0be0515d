#pragma once

class SmtpClient;
class vdrPrefs;

// The outgoing e-mail settings of the preferences, as the SMTP client takes them.
namespace EmailSettings {

// Sets the client's server and port from prefs, and its login: prEmailUser and
// prEmailPW with prEmailAuth on; with it off an empty user name, so that no login
// is tried whatever user name and password are stored.
void applyTo(const vdrPrefs &prefs, SmtpClient &client);

} // namespace EmailSettings
