#pragma once

class SmtpClient;
class vdrPrefs;

// The outgoing e-mail settings of the preferences, as the SMTP client takes them.
namespace EmailSettings {

// Sets the client's server and port from prefs, and its login: prEmailUser and the
// e-mail password (read from the keyring now, unless this run knows it) with prEmailAuth
// on; with it off an empty user name, so that no login is tried whatever is stored.
// False, with the client untouched, when the login needs a password that cannot be had.
bool applyTo(vdrPrefs &prefs, SmtpClient &client);

} // namespace EmailSettings
