#include "platform/credentials/CredentialStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

enum class Outcome { Done, NotFound, Failed };

// Runs job to its end in a local event loop. A job that outlives the timeout
// is left to finish (and delete itself) on its own.
Outcome runJob(QKeychain::Job *job, int timeoutMs, QString &error)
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
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        error = QStringLiteral("the keyring did not answer in time");
        return Outcome::Failed;
    }
    switch (code) {
    case QKeychain::NoError:
        error.clear();
        return Outcome::Done;
    case QKeychain::EntryNotFound:
        error.clear();
        return Outcome::NotFound;
    default:
        return Outcome::Failed;
    }
}

} // namespace

CredentialStore &CredentialStore::instance()
{
    static CredentialStore store;
    return store;
}

CredentialStore::Status CredentialStore::store(const QString &entry, const QString &text)
{
    if (QCoreApplication::instance()) {
        auto *job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(entry);
        job->setTextData(text);
        if (runJob(job, m_timeoutMs, m_lastError) == Outcome::Done) {
            m_memory.remove(entry);
            return Status::Ok;
        }
    } else {
        m_lastError = QStringLiteral("no application object");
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
    if (!QCoreApplication::instance()) {
        m_lastError = QStringLiteral("no application object");
        return Status::Unavailable;
    }
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(entry);
    QString secret;
    QObject::connect(job, &QKeychain::Job::finished, job, [&secret](QKeychain::Job *j) {
        secret = static_cast<QKeychain::ReadPasswordJob *>(j)->textData();
    });
    switch (runJob(job, m_timeoutMs, m_lastError)) {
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
    if (QCoreApplication::instance()) {
        auto *job = new QKeychain::DeletePasswordJob(m_service);
        job->setKey(entry);
        const Outcome outcome = runJob(job, m_timeoutMs, m_lastError);
        if (outcome != Outcome::Failed) {
            m_memory.remove(entry);
            return Status::Ok;
        }
    } else {
        m_lastError = QStringLiteral("no application object");
    }
    m_memory.insert(entry, std::nullopt);
    return Status::Unavailable;
}
