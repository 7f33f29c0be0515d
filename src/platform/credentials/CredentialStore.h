#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The desktop's keyring (the Secret Service, through qtkeychain), used
// synchronously: each call runs its job in a local event loop. There is never a
// plaintext fallback. When no keyring answers, secrets stored in this run are
// kept in memory until the program quits.
class CredentialStore
{
public:
    enum class Status {
        Ok,          // the keyring did what was asked
        NotFound,    // fetch: the keyring holds no such entry
        Unavailable, // no keyring answered; a stored secret lives in memory for this run
    };

    static CredentialStore &instance();

    // Stores text under entry, replacing what is there.
    Status store(const QString &entry, const QString &text);
    // The text of entry; empty with NotFound or Unavailable when there is none.
    Status fetch(const QString &entry, QString &text);
    // Removes entry; removing an absent entry is Ok.
    Status remove(const QString &entry);

    // The keyring's name for the program's entries ("Vendrel"); tests use their own.
    QString serviceName() const { return m_service; }
    void setServiceName(const QString &service) { m_service = service; }
    // How long a keyring call may take before the keyring counts as unavailable.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // The keyring's own words on the last call that failed; empty after a success.
    QString lastError() const { return m_lastError; }
    // Forgets the secrets kept in memory (tests).
    void clearMemory() { m_memory.clear(); }

private:
    CredentialStore() = default;

    QString m_service = QStringLiteral("Vendrel");
    int m_timeoutMs = 15000;
    QString m_lastError;
    // Secrets the keyring could not take; a value of nullopt marks one removed in this run.
    QHash<QString, std::optional<QString>> m_memory;
};
