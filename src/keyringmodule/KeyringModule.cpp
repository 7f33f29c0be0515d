// The keyring module: qtkeychain's jobs behind the plain class of
// platform/credentials/KeyringKit.h, loaded with the first secret asked for.
#include "platform/OnDemandModule.h"
#include "platform/credentials/KeyringKit.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>

#include <qt6keychain/keychain.h>

namespace {

using KeyringKit::Outcome;

// Runs job to its end in a local event loop, then done when it ended in time. A job
// that outlives the timeout is left to finish (and delete itself) on its own, and
// nothing of this call hears from it any more.
Outcome runJob(QKeychain::Job *job, int timeoutMs, QString &error,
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

class ModuleKit : public KeyringKit::Kit
{
public:
    Outcome run(KeyringKit::Job kind, const QString &service, const QString &key, QString &text, int timeoutMs,
                QString &error) override
    {
        switch (kind) {
        case KeyringKit::Job::Write: {
            auto *job = new QKeychain::WritePasswordJob(service);
            job->setKey(key);
            job->setTextData(text);
            return runJob(job, timeoutMs, error);
        }
        case KeyringKit::Job::Read: {
            auto *job = new QKeychain::ReadPasswordJob(service);
            job->setKey(key);
            QString secret;
            const Outcome outcome = runJob(job, timeoutMs, error, [&secret](QKeychain::Job *j) {
                secret = static_cast<QKeychain::ReadPasswordJob *>(j)->textData();
            });
            if (outcome == Outcome::Done)
                text = secret;
            return outcome;
        }
        case KeyringKit::Job::Delete: {
            auto *job = new QKeychain::DeletePasswordJob(service);
            job->setKey(key);
            return runJob(job, timeoutMs, error);
        }
        }
        return Outcome::Failed;
    }
};

} // namespace

VENDREL_MODULE_KIT(KeyringKit::Kit, ModuleKit)
