#include "platform/credentials/CredentialStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>

#include <qt6keychain/keychain.h>

namespace {

enum class KeyringOutcome { Done, NotFound, Failed };

// Runs job to its end in a local event loop, then done when it ended in time. A job
// that outlives the timeout is left to finish (and delete itself) on its own, and
// nothing of this call hears from it any more.
KeyringOutcome runKeychainJob(QKeychain::Job *job, int timeoutMs, QString &error,
                              const std::function<void(QKeychain::Job *)> &done = {})
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    bool finished = false;
    QKeychain::Error code = QKeychain::NoError;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *j) {
        finished = true;
        code = j->error();
        error = j->errorString();
        if (done)
            done(j);
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        error = QStringLiteral("the keyring did not answer in time");
        return KeyringOutcome::Failed;
    }
    switch (code) {
    case QKeychain::NoError:
        error.clear();
        return KeyringOutcome::Done;
    case QKeychain::EntryNotFound:
        error.clear();
        return KeyringOutcome::NotFound;
    default:
        return KeyringOutcome::Failed;
    }
}

enum class KeyringJob { Write, Read, Delete };

// Runs one job of the keyring for key under service to its end, for at most timeoutMs:
// Write stores text, Read sets it. error gets the keyring's words when it failed, and is
// emptied otherwise; Failed, with why in error, without an application object.
KeyringOutcome runKeyring(KeyringJob kind, const QString &service, const QString &key, QString &text, int timeoutMs,
                          QString &error)
{
    if (!QCoreApplication::instance()) {
        error = QStringLiteral("no application object");
        return KeyringOutcome::Failed;
    }
    switch (kind) {
    case KeyringJob::Write: {
        auto *job = new QKeychain::WritePasswordJob(service);
        job->setKey(key);
        job->setTextData(text);
        return runKeychainJob(job, timeoutMs, error);
    }
    case KeyringJob::Read: {
        auto *job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        QString secret;
        const KeyringOutcome outcome = runKeychainJob(job, timeoutMs, error, [&secret](QKeychain::Job *j) {
            secret = static_cast<QKeychain::ReadPasswordJob *>(j)->textData();
        });
        if (outcome == KeyringOutcome::Done)
            text = secret;
        return outcome;
    }
    case KeyringJob::Delete: {
        auto *job = new QKeychain::DeletePasswordJob(service);
        job->setKey(key);
        return runKeychainJob(job, timeoutMs, error);
    }
    }
    return KeyringOutcome::Failed;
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
    if (runKeyring(KeyringJob::Write, m_service, entry, data, m_timeoutMs, m_lastError) == KeyringOutcome::Done) {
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
    switch (runKeyring(KeyringJob::Read, m_service, entry, secret, m_timeoutMs, m_lastError)) {
    case KeyringOutcome::Done:
        text = secret;
        return Status::Ok;
    case KeyringOutcome::NotFound:
        return Status::NotFound;
    case KeyringOutcome::Failed:
        break;
    }
    return Status::Unavailable;
}

CredentialStore::Status CredentialStore::remove(const QString &entry)
{
    QString none;
    if (runKeyring(KeyringJob::Delete, m_service, entry, none, m_timeoutMs, m_lastError) != KeyringOutcome::Failed) {
        m_memory.remove(entry);
        return Status::Ok;
    }
    m_memory.insert(entry, std::nullopt);
    return Status::Unavailable;
}
