// ctest: busy
// The outgoing e-mail settings of the preferences, handed to the SMTP client.

#include "app/EmailSettings.h"
#include "app/vdrPrefs.h"
#include "platform/mail/SmtpClient.h"
#include "support/TestBase.h"

class TestEmailSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A login only with authentication on; a stored user name stays out of it otherwise.
    void logsInOnlyWithAuthentication_data()
    {
        QTest::addColumn<bool>("auth");
        QTest::addColumn<QString>("user");
        QTest::newRow("authentication on") << true << QStringLiteral("mary@school.example.org");
        QTest::newRow("authentication off") << false << QString();
    }
    void logsInOnlyWithAuthentication()
    {
        QFETCH(bool, auth);
        QFETCH(QString, user);
        vdrPrefs prefs{vdrPrefs::NoLoad()};
        prefs.prEmailServer = QStringLiteral("smtp.school.example.org");
        prefs.prEmailPort = 587;
        prefs.prEmailUser = QStringLiteral("mary@school.example.org");
        prefs.setEmailPassword(QStringLiteral("secret"));
        prefs.prEmailAuth = auth;
        SmtpClient client;
        client.setUserName(QStringLiteral("left from before"));
        QVERIFY(EmailSettings::applyTo(prefs, client));
        QCOMPARE(client.server(), QStringLiteral("smtp.school.example.org"));
        QCOMPARE(client.port(), quint16(587));
        QCOMPARE(client.userName(), user);
    }
};

VENDREL_TEST_MAIN(TestEmailSettings, QCoreApplication)
#include "tst_emailSettings.moc"
