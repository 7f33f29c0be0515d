// ctest: half-busy
// The results window's result e-mail against a real SMTP server (aiosmtpd) on
// 127.0.0.1: what arrives, and each way the send can end.

#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "model/TakeQuiz.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "platform/SmtpPeer.h"
#include "platform/Speaker.h"
#include "platform/WebServers.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/mail/SmtpClient.h"
#include "taking/resultsScrn.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Globals;

namespace {
const QString kTeacher = QStringLiteral("mary.teacher@school.example.org");
const QString kResults = QStringLiteral("results@school.example.org");
const QString kPassword = QStringLiteral("Mail-Secret-5");
const QString kSaved = QStringLiteral("Your scores were successfully saved to the database");
const QString kSending = QStringLiteral("Sending email...");
const QString kCompleted = QStringLiteral("Your test is completed.");

// Ann Lee's graded take of a quiz of three questions of which she missed the
// second; the quiz sends its results to address.
void gradeTake(const QString &fileName, const QString &address)
{
    auto quiz = TakeQuiz::make(QStringLiteral("000"), fileName);
    quiz->setBooleanParams(3, true); // review after grading
    quiz->setBooleanParams(4, true); // see the score
    for (qData &q : quiz->getMyData())
        q.setCorAns(QStringLiteral("1,0"));
    quiz->setEmailDest(address);
    quiz->initForTake();
    quiz->setTakeOrder({0, 1, 2});
    for (int p = 0; p < 3; ++p) {
        quiz->takeCurNum = p;
        quiz->setStudentAns(p == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    gCurQuiz = quiz;
    TakeQuiz::takeAs(quiz->quizName);
    gCurTester->quizTotalQs = quiz->getTotalQs();
    quiz->gradeTheTest();
}

QString header(const QJsonObject &message, const QString &name)
{
    for (const QJsonValue &h : message.value(QStringLiteral("headers")).toArray()) {
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString();
    }
    return QString();
}

QStringList notices(resultsScrn *w)
{
    return w->noticeFld()->toPlainText().split(u'\n');
}

// What was spoken, each phrase without the pause after it.
QStringList spokenPhrases()
{
    QStringList phrases;
    for (const QString &s : Speaker::instance().spoken())
        phrases += QString(s).remove(gPause);
    return phrases;
}

// The buttons of the results; none shows while the e-mail is on its way.
QList<QWidget *> resultButtons(resultsScrn *w)
{
    return {w->printBtn(), w->copyBtn(), w->reviewBtn(), w->revAllQsBtn(), w->createTestBtn(), w->closeBtn()};
}
} // namespace

class TestResultsEmail : public WindowTest
{
    Q_OBJECT

    SmtpTestCertificates m_certs;

    // The outgoing settings: the server on 127.0.0.1 at port, logging in as the
    // teacher when login is set.
    static void useServer(quint16 port, bool login)
    {
        gPrefs->prEmailServer = QStringLiteral("127.0.0.1");
        gPrefs->prEmailPort = port;
        gPrefs->prEmailUser = kTeacher;
        gPrefs->setEmailPassword(login ? kPassword : QString());
        gPrefs->prEmailAuth = login;
    }

    // The results window's first showing, its client trusting the test authority
    // and giving up after waitMs; steps run once the window is up.
    int showResults(const std::function<void(resultsScrn *)> &steps, int waitMs = 40000)
    {
        SmtpClient *client = resultsScrn::instance()->Socket1();
        client->setCaFile(m_certs.caFile());
        client->setConnectTimeout(waitMs);
        client->setSendTimeout(waitMs);
        expectModal(QStringLiteral("resultsScrn"), [steps](QWidget *w) {
            auto *r = qobject_cast<resultsScrn *>(w);
            QVERIFY(r);
            steps(r);
        });
        return resultsScrn::instance()->setUpResults(true);
    }

    // A graded take whose results go, without a login, to the server of peer.
    static void takeMailedTo(const SmtpPeer &peer)
    {
        useServer(peer.port(), false);
        gradeTake(QStringLiteral("Unit 3.vdr2"), kResults);
    }

protected:
    void setUpTest() override
    {
        // The keyring outlives the test's home: start without a stored password.
        CredentialStore::instance().remove(vdrPrefs::emailPasswordEntry());
        Speaker::instance().clearSpoken();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_certs.ok(), "the test certificates could not be made: is openssl installed?"); }
    void sentOverStartTls();
    void endings_data();
    void endings();
    void cancelled();
    void closedDuringSend();
    void keyringOutOfReach();
};

// The whole road: the password saved to the keyring, read back with the
// settings, a login over STARTTLS and the message as the server's parser reads it.
void TestResultsEmail::sentOverStartTls()
{
    SmtpPeer peer(m_certs.peerArguments("starttls") +
                  QStringList{QStringLiteral("--user"), kTeacher, QStringLiteral("--password"), kPassword});
    QVERIFY2(peer.port(), "the SMTP test server did not start: is python3-aiosmtpd installed?");
    useServer(peer.port(), true);
    gPrefs->saveLocalSettingsFile();
    gPrefs = std::make_shared<vdrPrefs>(); // the settings as the next run reads them
    QCOMPARE(emailPassword(), kPassword);
    gradeTake(QStringLiteral("Unit 3.vdr2"), QStringLiteral("  ") + kResults + QStringLiteral(" "));
    gSpeechOn = true;

    QString body;
    const int choice = showResults([&](resultsScrn *w) {
        VTRY_VERIFY(notices(w).contains(kCompleted));
        QCOMPARE(notices(w), QStringList({QStringLiteral("Saving your score..."), kSaved, kSending,
                                          QStringLiteral("Email sent"), kCompleted}));
        QVERIFY(!w->cancelEmailBtn()->isVisible());
        QVERIFY(!w->wasServerErr);
        QCOMPARE(w->rawFld()->text(), QStringLiteral("2 of 3"));
        QVERIFY(w->missedList()->isVisible());
        for (QWidget *b : resultButtons(w))
            QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        body = gCurTester->getEmailBody(w->missOrigNumList);
        screenshot(w, QStringLiteral("resultsEmail-sent"));
        click(w->revAllQsBtn());
    });
    QCOMPARE(choice, int(resultsScrn::ReviewAll));
    QVERIFY(spokenPhrases().contains(QStringLiteral("Sending email")));
    QVERIFY(spokenPhrases().contains(QStringLiteral("Email sent")));

    const QList<QJsonObject> messages = peer.records(QStringLiteral("message"));
    QCOMPARE(messages.size(), 1);
    const QJsonObject &m = messages.first();
    QVERIFY(m.value(QStringLiteral("tls")).toBool());
    QCOMPARE(m.value(QStringLiteral("login")).toString(), kTeacher);
    QCOMPARE(m.value(QStringLiteral("mail_from")).toString(), kTeacher);
    QCOMPARE(m.value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{kResults});
    QCOMPARE(m.value(QStringLiteral("subject")).toString(), QStringLiteral("Unit 3 results"));
    QCOMPARE(header(m, QStringLiteral("X-Mailer")), QStringLiteral("Vendrel Notification"));
    QCOMPARE(header(m, QStringLiteral("To")), kResults);
    QVERIFY(body.contains(QStringLiteral("Student: Ann Lee")));
    QVERIFY(body.contains(QStringLiteral("Missed Questions from original order: 2")));
    QCOMPARE(m.value(QStringLiteral("body")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
             QString(body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY(!m.value(QStringLiteral("raw")).toString().contains(kPassword));

    // Back from the review: shown as it was, nothing sent again.
    expectModal(QStringLiteral("resultsScrn"), [](QWidget *w) {
        auto *r = qobject_cast<resultsScrn *>(w);
        QCOMPARE(notices(r).count(QStringLiteral("Email sent")), 1);
        click(r->closeBtn());
    });
    QCOMPARE(resultsScrn::instance()->setUpResults(false), int(resultsScrn::CloseResults));
    QTest::qWait(100); // no second message comes in this time
    QCOMPARE(peer.records(QStringLiteral("message")).size(), 1);
}

// Every ending other than "sent" says "Error: " and why, then shows the results.
void TestResultsEmail::endings_data()
{
    QTest::addColumn<QString>("server"); // peer (plain), starttls, dead (nothing listens), silent
    QTest::addColumn<bool>("login");
    QTest::addColumn<QStringList>("peerArguments");
    QTest::addColumn<QString>("quizFile");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error");
    const QString unit = QStringLiteral("Unit 3.vdr2");
    QTest::newRow("server refuses the address")
        << "starttls" << false << QStringList{QStringLiteral("--reject-rcpt"), QStringLiteral("550 5.1.1 No such user")}
        << unit << kResults << QStringLiteral("Error: 5.1.1 No such user");
    QTest::newRow("login without a secure connection")
        << "peer" << true
        << QStringList{QStringLiteral("--user"), kTeacher, QStringLiteral("--password"), kPassword,
                       QStringLiteral("--auth-without-tls")}
        << unit << kResults
        << QStringLiteral("Error: The mail server offers no secure connection, so the password was not sent.");
    QTest::newRow("dead server") << "dead" << false << QStringList() << unit << kResults
                                 << QStringLiteral("Error: The mail server could not be reached.");
    QTest::newRow("time-out") << "silent" << false << QStringList{QStringLiteral("--silent")} << unit << kResults
                              << QStringLiteral("Error: The mail server did not answer in time.");
    QTest::newRow("subject with a line break")
        << "peer" << false << QStringList() << QStringLiteral("Unit 3\r\nBcc: eve@example.org.vdr2") << kResults
        << QStringLiteral("Error: The subject cannot contain a line break or a null character.");
    QTest::newRow("address adding a recipient")
        << "peer" << false << QStringList() << unit << kResults + QStringLiteral(">\r\nRCPT TO:<eve@example.org")
        << QStringLiteral("Error: The quiz's results address is not a valid e-mail address.");
    QTest::newRow("address without a domain")
        << "peer" << false << QStringList() << unit << QStringLiteral("results")
        << QStringLiteral("Error: The quiz's results address is not a valid e-mail address.");
}

void TestResultsEmail::endings()
{
    QFETCH(QString, server);
    QFETCH(bool, login);
    QFETCH(QStringList, peerArguments);
    QFETCH(QString, quizFile);
    QFETCH(QString, address);
    QFETCH(QString, error);
    if (server == QStringLiteral("starttls"))
        peerArguments += m_certs.peerArguments("starttls");
    SmtpPeer peer(peerArguments);
    QVERIFY(peer.port());
    useServer(server == QStringLiteral("dead") ? WebServers::freePort() : peer.port(), login);
    gradeTake(quizFile, address);
    gSpeechOn = true;

    QElapsedTimer t;
    t.start();
    showResults(
        [&](resultsScrn *w) {
            VTRY_VERIFY(notices(w).contains(kCompleted));
            QCOMPARE(notices(w),
                     QStringList({QStringLiteral("Saving your score..."), kSaved, kSending, error, kCompleted}));
            QVERIFY(w->wasServerErr);
            QVERIFY(!w->cancelEmailBtn()->isVisible());
            QVERIFY(w->closeBtn()->isVisible());
            QCOMPARE(w->rawFld()->text(), QStringLiteral("2 of 3"));
            if (QTest::currentDataTag() == QLatin1String("server refuses the address"))
                screenshot(w, QStringLiteral("resultsEmail-error"));
            click(w->closeBtn());
        },
        server == QStringLiteral("silent") ? 300 : 40000);
    if (server == QStringLiteral("silent"))
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(spokenPhrases().contains(error));
    QVERIFY(peer.records(QStringLiteral("message")).isEmpty());
    QVERIFY(peer.records(QStringLiteral("login")).isEmpty());
}

// "Cancel Email" ends a send the server never answers: the one notice, unspoken,
// and the results.
void TestResultsEmail::cancelled()
{
    SmtpPeer peer({QStringLiteral("--silent")});
    QVERIFY(peer.port());
    takeMailedTo(peer);
    gSpeechOn = true;
    showResults([&](resultsScrn *w) {
        VTRY_VERIFY(notices(w).endsWith(kSending));
        QVERIFY(w->Socket1()->isSending());
        QVERIFY(w->cancelEmailBtn()->isVisible());
        for (QWidget *b : resultButtons(w))
            QVERIFY2(!b->isVisible(), qPrintable(b->objectName()));
        QVERIFY(!w->missedList()->isVisible());
        QVERIFY(w->rawFld()->text().isEmpty());
        screenshot(w, QStringLiteral("resultsEmail-sending"));
        Speaker::instance().clearSpoken();

        click(w->cancelEmailBtn());
        QCOMPARE(notices(w), QStringList({QStringLiteral("Saving your score..."), kSaved, kSending,
                                          QStringLiteral("Email transmission cancelled."), kCompleted}));
        QVERIFY(!w->cancelEmailBtn()->isVisible());
        QVERIFY(w->closeBtn()->isVisible());
        QVERIFY(w->stlFocus()->hasFocus());
        VTRY_VERIFY(!w->Socket1()->isSending());
        QTest::qWait(100);              // no report comes in this time
        QCOMPARE(notices(w).size(), 5); // no report follows the cancel
        QVERIFY(!spokenPhrases().join(u'|').contains(QStringLiteral("cancelled")));
        click(w->closeBtn());
    });
    QVERIFY(peer.records(QStringLiteral("message")).isEmpty());
}

// Return closes the results even while the e-mail goes: the send is given up and
// the window goes at once, with its client and the client's worker.
void TestResultsEmail::closedDuringSend()
{
    SmtpPeer peer({QStringLiteral("--silent")});
    QVERIFY(peer.port());
    takeMailedTo(peer);
    QPointer<resultsScrn> window;
    QPointer<SmtpClient> client;
    QElapsedTimer t;
    const int choice = showResults([&](resultsScrn *w) {
        window = w;
        client = w->Socket1();
        VTRY_VERIFY(notices(w).endsWith(kSending));
        QVERIFY(client->isSending());
        t.start();
        QTest::keyClick(w->stlFocus(), Qt::Key_Return);
    });
    QCOMPARE(choice, int(resultsScrn::CloseResults));
    VTRY_VERIFY(!window && !client);
    QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
    QVERIFY(peer.records(QStringLiteral("message")).isEmpty());
}

VENDREL_WINDOW_TEST_MAIN(TestResultsEmail)
// A login whose password the keyring cannot give: no one is asked for it, nothing is sent,
// and the notice sends the student to the administrator. Runs on a session without a
// keyring: taking/tst_resultsEmail_nokeyring.
void TestResultsEmail::keyringOutOfReach()
{
    if (keyringAnswers())
        QSKIP("a keyring answers on this session");
    SmtpPeer peer(m_certs.peerArguments("starttls"));
    QVERIFY(peer.port());
    useServer(peer.port(), true);
    gPrefs->saveLocalSettingsFile();
    CredentialStore::instance().clearMemory();
    gPrefs = std::make_shared<vdrPrefs>(); // the next run: the password only in a keyring out of reach
    env->prompter.clear();
    gradeTake(QStringLiteral("Unit 3.vdr2"), kResults);
    const QString unable = QStringLiteral("Unable to send email. Please notify your test administrator.");
    showResults([&](resultsScrn *w) {
        VTRY_VERIFY(notices(w).contains(kCompleted));
        QCOMPARE(notices(w), QStringList({QStringLiteral("Saving your score..."), kSaved, unable, kCompleted}));
        QVERIFY(!w->cancelEmailBtn()->isVisible());
        QCOMPARE(w->rawFld()->text(), QStringLiteral("2 of 3"));
        click(w->closeBtn());
    });
    QVERIFY(env->prompter.shown().isEmpty());
    QVERIFY(peer.records(QStringLiteral("login")).isEmpty() && peer.records(QStringLiteral("message")).isEmpty());
}

#include "tst_resultsEmail.moc"
