#include "platform/credentials/CredentialStore.h"

#include "platform/credentials/KeyringKit.h"

#include <QCoreApplication>

namespace {

using KeyringKit::Outcome;

// Runs one job of the keyring module; Failed, with why in error, without an
// application object or the module.
Outcome runJob(KeyringKit::Job job, const QString &service, const QString &key, QString &text, int timeoutMs,
               QString &error)
{
    if (!QCoreApplication::instance()) {
        error = QStringLiteral("no application object");
        return Outcome::Failed;
    }
    KeyringKit::Kit *kit = KeyringKit::kit();
    if (!kit) {
        error = QStringLiteral("the keyring module is missing or damaged");
        return Outcome::Failed;
    }
    return kit->run(job, service, key, text, timeoutMs, error);
}

} // namespace

CredentialStore &CredentialStore::instance()
{
    static CredentialStore store;
    return store;
}

CredentialStore::Status CredentialStore::store(const QString &entry, const QString &text)
{
    QString data = text;
    if (runJob(KeyringKit::Job::Write, m_service, entry, data, m_timeoutMs, m_lastError) == Outcome::Done) {
        m_memory.remove(entry);
        return Status::Ok;
    }
    m_memory.insert(entry, text);
    return Status::Unavailable;
}

CredentialStore::Status CredentialStore::fetch(const QString &entry, QString &text)
{
    text.clear();
    const auto kept = m_memory.constFind(entry);
    if (kept != m_memory.constEnd()) {
        text = kept->value_or(QString());
        return kept->has_value() ? Status::Ok : Status::NotFound;
    }
    QString secret;
    switch (runJob(KeyringKit::Job::Read, m_service, entry, secret, m_timeoutMs, m_lastError)) {
    case Outcome::Done:
        text = secret;
        return Status::Ok;
    case Outcome::NotFound:
        return Status::NotFound;
    case Outcome::Failed:
        break;
    }
    return Status::Unavailable;
}

CredentialStore::Status CredentialStore::remove(const QString &entry)
{
    QString none;
    if (runJob(KeyringKit::Job::Delete, m_service, entry, none, m_timeoutMs, m_lastError) != Outcome::Failed) {
        m_memory.remove(entry);
        return Status::Ok;
    }
    m_memory.insert(entry, std::nullopt);
    return Status::Unavailable;
}
