// ctest: busy
// The keyring wrapper against the desktop's real Secret Service.

#include "platform/credentials/CredentialStore.h"
#include "support/TestBase.h"

#include <QProcess>
#include <QStandardPaths>

using Status = CredentialStore::Status;

class TestCredentials : public QObject
{
    Q_OBJECT

private:
    CredentialStore &store = CredentialStore::instance();

    // What an independent client of the Secret Service finds under the entry.
    static QString lookUpWithSecretTool(const QString &service, const QString &entry)
    {
        QProcess p;
        p.start(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("server"), service, QStringLiteral("user"), entry});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        store.setServiceName(QStringLiteral("vendrel-test-credentials"));
        if (store.store(QStringLiteral("probe"), QStringLiteral("x")) != Status::Ok)
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        store.remove(QStringLiteral("probe"));
    }

    void roundTrip()
    {
        const QString entry = QStringLiteral("round trip");
        QString text = QStringLiteral("stale");
        QCOMPARE(store.remove(entry), Status::Ok); // removing an absent entry is fine
        QCOMPARE(store.fetch(entry, text), Status::NotFound);
        QCOMPARE(text, QString());

        QCOMPARE(store.store(entry, QStringLiteral("first")), Status::Ok);
        QCOMPARE(store.store(entry, QStringLiteral("Pässwört ✓ 2")), Status::Ok); // replaces
        QCOMPARE(store.fetch(entry, text), Status::Ok);
        QCOMPARE(text, QStringLiteral("Pässwört ✓ 2"));
        if (!QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
            QCOMPARE(lookUpWithSecretTool(store.serviceName(), entry), QStringLiteral("Pässwört ✓ 2"));

        QCOMPARE(store.remove(entry), Status::Ok);
        QCOMPARE(store.fetch(entry, text), Status::NotFound);
    }

    void entriesAreSeparate()
    {
        QCOMPARE(store.store(QStringLiteral("one"), QStringLiteral("1")), Status::Ok);
        QCOMPARE(store.store(QStringLiteral("two"), QStringLiteral("2")), Status::Ok);
        QCOMPARE(store.remove(QStringLiteral("one")), Status::Ok);
        QString text;
        QCOMPARE(store.fetch(QStringLiteral("two"), text), Status::Ok);
        QCOMPARE(text, QStringLiteral("2"));
        store.setServiceName(QStringLiteral("vendrel-test-credentials-other"));
        QCOMPARE(store.fetch(QStringLiteral("two"), text), Status::NotFound);
        store.setServiceName(QStringLiteral("vendrel-test-credentials"));
        store.remove(QStringLiteral("two"));
    }

    // A fetch the keyring answers only after its time ran out counts as unavailable, and
    // the late answer touches nothing of that call (run with the sanitizer's check of
    // stacks used after return, as platform/tst_credentials_lateAnswer).
    void lateAnswerIsDropped()
    {
        // The whole test and platform/tst_credentials_lateAnswer may run side by side
        // on one keyring: each process keeps its own entry.
        const QString entry = QStringLiteral("late-%1").arg(QCoreApplication::applicationPid());
        QCOMPARE(store.store(entry, QStringLiteral("kept")), Status::Ok);
        QString text;
        store.setTimeout(0);
        QCOMPARE(store.fetch(entry, text), Status::Unavailable);
        QCOMPARE(text, QString());
        QTest::qWait(
            300); // the late answer comes about now, with nobody waiting: whenever it comes, no call is its own
        store.setTimeout(15000);
        QCOMPARE(store.fetch(entry, text), Status::Ok);
        QCOMPARE(text, QStringLiteral("kept"));
        store.remove(entry);
    }
};

VENDREL_TEST_MAIN(TestCredentials, QCoreApplication)
#include "tst_credentials.moc"
