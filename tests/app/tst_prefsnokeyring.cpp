// ctest: busy
// The preferences when no keyring answers: nothing asks it at start-up, the administrator
// password still guards the program from the file's hash, and the clear passwords are kept
// in memory only, never written to the file.

#include "PrefsFixture.h"
#include "app/QuizLockPassword.h"
#include "support/TestBase.h"

using namespace PrefsFixture;

namespace {
const QString kKeyringLine = QStringLiteral("The desktop's keyring did not answer");
}

class TestPrefsNoKeyring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A session bus that is not there: no keyring can answer.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vendrel-bus");
        CredentialStore::instance().setTimeout(5000);
        wipe();
        QVERIFY(!keyringAnswers());
    }
    void init() { wipe(); }

    void passwordSetWithoutKeyringGuardsTheNextStart()
    {
        TestEnvironment env;
        {
            vdrPrefs p;
            const QString msg = App::instance().GetStartUpMsg();
            QVERIFY2(msg.startsWith("A new Preferences file was created.\n"), qPrintable(msg));
            QVERIFY(msg.contains("A new <VDR_Data> folder was successfully created\n"));
            QVERIFY2(!msg.contains(kKeyringLine), qPrintable(msg)); // the keyring was not asked
            QVERIFY(!p.hasAdminPassword());

            p.setAdminPassword("Only-In-Memory");
            p.setEmailPassword("Mail-In-Memory");
            p.saveLocalSettingsFile();
            p.saveLocalSettingsFile();
            // Said once, when the keyring was first needed.
            QCOMPARE(env.prompter.messages(), QStringList{"The desktop's keyring did not answer."});
            QVERIFY(env.prompter.shown().first().caution);
        }
        const QByteArray file = readBytes(vdrPrefs::settingsFilePath());
        QVERIFY(!file.isEmpty());
        for (const QByteArray &secret : {QByteArray("Only-In-Memory"), QByteArray("Mail-In-Memory")})
            QVERIFY(!file.contains(secret) && !file.contains(secret.toBase64()));

        // The next start, still without a keyring: the gate is closed.
        CredentialStore::instance().clearMemory();
        App::instance().SetStartUpMsg(QString(), true);
        vdrPrefs next;
        QVERIFY(!App::instance().GetStartUpMsg().contains(kKeyringLine));
        QVERIFY(next.hasAdminPassword());
        QVERIFY(QuizLockPassword::isHash(next.prPassWord));
        QVERIFY(!next.checkAdminPassword(QString()));
        QVERIFY(!next.checkAdminPassword("only-in-memory"));
        // Only the hash is known: the clear password cannot be had in this run until it is typed.
        QCOMPARE(next.clearAdminPassword(), QString());
        QVERIFY(next.checkAdminPassword("Only-In-Memory"));
        QCOMPARE(next.clearAdminPassword(), QStringLiteral("Only-In-Memory"));
        QString mail;
        QCOMPARE(next.emailPassword(mail), CredentialStore::Status::Unavailable);
        QVERIFY(mail.isEmpty());
    }

    void unreachableKeyringLosesNothing()
    {
        // An older file's clear passwords: the administrator's is hashed into the file, the
        // e-mail password the keyring cannot take stays where it was.
        TestEnvironment env;
        Fields f;
        f.passWord = QByteArray("Keep-Me").toBase64();
        f.emailPW = QByteArray("Mail-Keep").toBase64();
        writeBytes(vdrPrefs::settingsFilePath(), build(f));
        {
            vdrPrefs p;
            QVERIFY(p.checkAdminPassword("Keep-Me"));
            QVERIFY(App::instance().GetStartUpMsg().contains(kKeyringLine));
            QVERIFY(!p.prefFileDirty);
        }
        const QByteArray file = readBytes(vdrPrefs::settingsFilePath());
        QVERIFY(!file.contains("Keep-Me") && !file.contains(QByteArray("Keep-Me").toBase64()));
        CredentialStore::instance().clearMemory();
        vdrPrefs next;
        QVERIFY(next.checkAdminPassword("Keep-Me") && !next.checkAdminPassword("Mail-Keep"));
        QString mail;
        QCOMPARE(next.emailPassword(mail), CredentialStore::Status::Ok);
        QCOMPARE(mail, QStringLiteral("Mail-Keep"));
        QVERIFY(env.prompter.shown().isEmpty());
    }
};

VENDREL_TEST_MAIN(TestPrefsNoKeyring, QCoreApplication)
#include "tst_prefsnokeyring.moc"
