// The preferences when no keyring answers: said once, kept in memory, never written to the file.

#include "PrefsFixture.h"
#include "support/TestBase.h"

using namespace PrefsFixture;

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

    void secretsStayInMemory()
    {
        TestEnvironment env;
        const QString keyringLine = QStringLiteral("The desktop's keyring did not answer: the administrator and "
                                                   "e-mail passwords are kept only until Vendrel quits.\n");
        vdrPrefs p;
        const QString msg = App::instance().GetStartUpMsg();
        QVERIFY2(msg.startsWith("A new Preferences file was created.\n"), qPrintable(msg));
        QCOMPARE(msg.count(keyringLine), 1);
        QVERIFY(msg.contains("A new <VDR_Data> folder was successfully created\n"));

        p.prPassWord = "Only-In-Memory";
        p.prEmailPW = "Mail-In-Memory";
        p.saveLocalSettingsFile();
        p.saveLocalSettingsFile();
        QVERIFY(env.prompter.shown().isEmpty()); // said once already, at start-up
        const QByteArray file = readBytes(vdrPrefs::settingsFilePath());
        QVERIFY(!file.isEmpty());
        QVERIFY(!file.contains("Only-In-Memory") && !file.contains(QByteArray("Only-In-Memory").toBase64()));
        QVERIFY(!file.contains("Mail-In-Memory") && !file.contains(QByteArray("Mail-In-Memory").toBase64()));

        // Later in the same run the secret is still known; an object made after
        // start-up says so once, in a message box.
        App::instance().SetStartUpMsg(QString(), true);
        vdrPrefs later{vdrPrefs::NoLoad{}};
        later.initPrefs();
        later.prPassWord = "Another";
        later.saveLocalSettingsFile();
        later.saveLocalSettingsFile();
        QCOMPARE(env.prompter.messages(), QStringList{"The desktop's keyring did not answer."});
        QString text;
        QCOMPARE(CredentialStore::instance().fetch(vdrPrefs::adminPasswordEntry(), text), CredentialStore::Status::Ok);
        QCOMPARE(text, QStringLiteral("Another"));
    }

    void unreadableKeyringRemovesNothing()
    {
        // A password the file still holds stays there when the keyring cannot take it.
        wipe();
        TestEnvironment env;
        Fields f;
        f.passWord = QByteArray("Keep-Me").toBase64();
        const QByteArray bytes = build(f);
        writeBytes(vdrPrefs::settingsFilePath(), bytes);
        vdrPrefs p;
        QCOMPARE(p.prPassWord, QStringLiteral("Keep-Me"));
        QVERIFY(!p.prefFileDirty);
        QCOMPARE(readBytes(vdrPrefs::settingsFilePath()), bytes);
    }
};

VENDREL_TEST_MAIN(TestPrefsNoKeyring, QCoreApplication)
#include "tst_prefsnokeyring.moc"
