// ctest: half-busy
// The SMTP client against a real SMTP server (aiosmtpd) on 127.0.0.1, with a
// certificate authority and server certificate made by openssl for the test.

#include "platform/SmtpPeer.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpClient.h"
#include "support/DamagedCurl.h"
#include "support/EventLimit.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using Outcome = SmtpResult::Outcome;

namespace {

// The sender is also the login name that clientFor sets, and its domain is the one the Message-ID
// check in sendsOverStartTlsWithLogin expects. Changing the domain means changing that check too.
const QString kSender = QStringLiteral("mary.teacher@school.example.org");
const QString kRecipient = QStringLiteral("results@school.example.org");
// The umlauts and the blank are part of the test: a login succeeds if the client and the server
// turn the same text into the same bytes.
const QString kPassword = QStringLiteral("Pässwört 42");
// Set in a copy of this program that runs beside a damaged libcurl: the folder that holds it.
const char *const kDamagedFolder = "VENDREL_DAMAGED_CURL";
// Compared whole with SmtpResult::text, so a change in the client's wording has to be made here as
// well.
const QString kNoTlsReason =
    QStringLiteral("The mail server offers no secure connection, so the password was not sent.");

// Looks a header up in a record of the test server, which keeps headers as an array of [name,
// value] pairs. Names are compared without regard to case, the first match wins, and a header that
// is absent gives an empty string, just as an empty header does.
QString header(const QJsonObject &message, const QString &name)
{
    for (const QJsonValue &h : message.value(QStringLiteral("headers")).toArray()) {
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString();
    }
    return QString();
}

// Every message built here has one recipient and an X-Mailer header already. Tests that call
// addRecipient or appendHeader on the result add to these, while setSubject and setSender replace.
MailMessage resultsMessage(const QString &subject, const QString &body)
{
    MailMessage m;
    m.setSender(kSender);
    m.setSubject(subject);
    m.setBody(body);
    m.appendHeader(QStringLiteral("X-Mailer"), QStringLiteral("Vendrel Notification"));
    m.addRecipient(kRecipient);
    return m;
}

MailMessage unitResults()
{
    return resultsMessage(QStringLiteral("Unit 3 results"), QStringLiteral("Percent: 90%"));
}

// Waits for the client's report; fails the test when none or more than one comes.
SmtpResult waitForResult(SmtpClient &client, int milliseconds = 60000)
{
    // The spy is attached after the caller's send() or cancel(), so this relies on the client
    // reporting later through the event loop, not from inside those calls. A test that runs the
    // event loop in between must be sure that no report can come in that time, or it is missed
    // here.
    QSignalSpy spy(&client, &SmtpClient::finished);
    if (!spy.wait(milliseconds)) {
        qWarning("no report from the SMTP client");
        return SmtpResult();
    }
    QTest::qWait(50); // a second report would arrive now
    if (spy.count() != 1)
        qWarning("more than one report from the SMTP client");
    // The first index picks the emission, the second its argument: finished carries the SmtpResult
    // as its first parameter.
    return spy.first().first().value<SmtpResult>();
}

// Sends unitResults() alone and waits for the report.
SmtpResult sendUnitResults(SmtpClient &client)
{
    client.appendMessage(unitResults());
    client.send();
    return waitForResult(client);
}

} // namespace

// Each test that needs a server starts its own SmtpPeer, points a client at that peer's port, and
// compares two things: what the client reported and what the server recorded. Qt Test runs a slot
// once for each row of the slot named like it with _data added. QVERIFY and QCOMPARE leave the
// current function when they fail, so they stand in the void slots, while the helpers hand results
// back for checking.
class TestSmtp : public QObject
{
    Q_OBJECT

private:
    // One set of certificates serves the whole run. It lives as long as the test object, so the
    // paths given to peers and clients stay good in every test; initTestCase checks that it was
    // made.
    SmtpTestCertificates m_certs;
    QString caFile() const { return m_certs.caFile(); }
    QStringList tlsArguments(const char *mode) const { return m_certs.peerArguments(mode); }
    // The name and password the peer is told to accept are the same two that clientFor sets when
    // login is true, so a test using both gets a login that matches.
    static QStringList loginArguments()
    {
        return {QStringLiteral("--user"), kSender, QStringLiteral("--password"), kPassword};
    }
    // A client for the peer; it logs in when login is set.
    // The time-outs leave room for a TLS handshake that loads the system's
    // certificates in an instrumented build on a busy machine, and end before
    // waitForResult gives up.
    std::unique_ptr<SmtpClient> clientFor(const SmtpPeer &peer, bool login) const
    {
        // The security mode stays at the client's default, which the STARTTLS tests and the plain
        // ones use; a test with an implicit TLS peer must call setSecurity itself. The port is
        // read once, so the peer has to be running already, and a client meant for another peer
        // needs setPort again.
        auto client = std::make_unique<SmtpClient>();
        client->setServer(QStringLiteral("127.0.0.1"));
        client->setPort(peer.port());
        client->setCaFile(caFile());
        client->setConnectTimeout(40000);
        client->setSendTimeout(40000);
        if (login) {
            client->setUserName(kSender);
            client->setPassword(kPassword);
        }
        return client;
    }
    // A client with a message for a server that never answers, 30 s from either time-out.
    std::unique_ptr<SmtpClient> messageForSilent(const SmtpPeer &peer) const
    {
        auto client = clientFor(peer, false);
        // These replace the 40 s of clientFor. They are far beyond the limits of the tests that
        // use this client, 500 ms to 5 s, so a send that ends within those limits was ended by the
        // cancel, the destructor or the quit and not by a time-out.
        client->setConnectTimeout(30000);
        client->setSendTimeout(30000);
        client->appendMessage(unitResults());
        return client;
    }

private Q_SLOTS:
    // Qt Test runs this slot first and skips the test functions when it fails, so a missing tool
    // gives one clear message instead of a failure in every test.
    void initTestCase()
    {
        QVERIFY2(m_certs.ok(), "the test certificates could not be made: is openssl installed?");
        SmtpPeer probe({});
        QVERIFY2(probe.port() != 0, "the SMTP test server did not start: is python3-aiosmtpd installed?");
    }

    // The whole road: STARTTLS, login, two messages in one send, read back by
    // Python's own e-mail parser.
    void sendsOverStartTlsWithLogin()
    {
        SmtpPeer peer(tlsArguments("starttls") + loginArguments());
        QVERIFY(peer.port());
        auto client = clientFor(peer, true);
        // Each part of the body tries a different rule: letters outside ASCII, an empty line, LF
        // mixed with CRLF, a blank at the end of a line, and a line holding a single dot, which
        // ends the message in SMTP unless the sender doubles the dot. The question list is one
        // line of 38 + 150 * 3 + 1 = 489 characters, so it has to be encoded to stay within the 78
        // checked below.
        const QString body = QStringLiteral("Student: Zoë Ángel\nStudent ID: 7\n\nRaw Score: 9/10\r\n.\n"
                                            "Missed Questions from original order: ") +
                             QStringLiteral("12,").repeated(150) + QStringLiteral("3\ntrailing blank \n");
        // Over 100 UTF-16 units, so the subject has to be split over several lines. The clef sign
        // lies outside the basic plane and takes two units, so a split between them would spoil
        // the character.
        const QString longSubject = QStringLiteral("Ünïcode quiz — ✓ 𝄞 ").repeated(5) + QStringLiteral("results");
        client->appendMessage(resultsMessage(QStringLiteral("Unit 3 results"), body));
        client->appendMessage(resultsMessage(longSubject, QString()));
        // Attached before send() so that no signal is missed. The count of 1 checked below shows
        // that both messages went over one connection.
        QSignalSpy greeted(client.get(), &SmtpClient::connectionEstablished);
        const QDateTime before = QDateTime::currentDateTime();
        client->send();
        // send() returns while the work is still going on; the result comes later through
        // finished.
        QVERIFY(client->isSending());
        const SmtpResult result = waitForResult(*client);
        QCOMPARE(result.outcome, Outcome::Sent);
        QCOMPARE(greeted.count(), 1);
        QVERIFY(!client->isSending());
        QCOMPARE(client->pendingMessages(), 0);

        // Read after the report, when the server has both messages. The records come in the order
        // of sending, which the checks on first() and at(1) depend on.
        const QList<QJsonObject> messages = peer.records(QStringLiteral("message"));
        QCOMPARE(messages.size(), 2);
        const QJsonObject m = messages.first();
        QCOMPARE(m.value(QStringLiteral("mail_from")).toString(), kSender);
        // This is the recipient of the SMTP envelope, which decides the delivery; the To header
        // checked further down is a separate text inside the message.
        QCOMPARE(m.value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{kRecipient});
        QVERIFY(m.value(QStringLiteral("tls")).toBool());
        QCOMPARE(m.value(QStringLiteral("login")).toString(), kSender);
        QCOMPARE(m.value(QStringLiteral("subject")).toString(), QStringLiteral("Unit 3 results"));
        QCOMPARE(header(m, QStringLiteral("X-Mailer")), QStringLiteral("Vendrel Notification"));
        QCOMPARE(header(m, QStringLiteral("From")), kSender);
        QCOMPARE(header(m, QStringLiteral("To")), kRecipient);
        QCOMPARE(header(m, QStringLiteral("MIME-Version")), QStringLiteral("1.0"));
        QVERIFY(header(m, QStringLiteral("Message-ID")).endsWith(QStringLiteral("@school.example.org>")));
        QCOMPARE(m.value(QStringLiteral("content_type")).toString(), QStringLiteral("text/plain"));
        QCOMPARE(m.value(QStringLiteral("charset")).toString(), QStringLiteral("utf-8"));
        // The server gives the parsed Date header as seconds since the epoch. It may differ by up
        // to two minutes from the time taken before send(), which leaves room for a slow handshake
        // but still shows a wrong time zone offset.
        const qint64 date = qint64(m.value(QStringLiteral("date")).toDouble());
        QVERIFY2(qAbs(date - before.toSecsSinceEpoch()) < 120, qPrintable(header(m, QStringLiteral("Date"))));
        // Two steps, because replacing LF directly would turn an existing CRLF into CR CR LF.
        // "9/10\r\n.\n" first becomes "9/10\n.\n" and then "9/10\r\n.\r\n".
        QString expected = body;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QCOMPARE(m.value(QStringLiteral("body")).toString(), expected);
        // Short lines on the wire, and CRLF as the only line end.
        QVERIFY(m.value(QStringLiteral("longest_line")).toInt() <= 78);
        QCOMPARE(m.value(QStringLiteral("bare_line_feeds")).toInt(), 0);

        // The parser's decoded subject must equal the original, while the raw message must not
        // contain the word itself: together they show that the subject travelled encoded.
        QCOMPARE(messages.at(1).value(QStringLiteral("subject")).toString(), longSubject);
        QVERIFY(messages.at(1).value(QStringLiteral("longest_line")).toInt() <= 78);
        QVERIFY(!messages.at(1).value(QStringLiteral("raw")).toString().contains(QStringLiteral("Ünïcode")));
    }

    void sendsOverImplicitTls()
    {
        SmtpPeer peer(tlsArguments("implicit") + loginArguments());
        QVERIFY(peer.port());
        auto client = clientFor(peer, true);
        // With implicit TLS the handshake comes before the server's greeting, so a client left
        // waiting for a plain greeting would get nowhere; its mode must match the peer's.
        client->setSecurity(SmtpClient::Security::ImplicitTls);
        QCOMPARE(sendUnitResults(*client).outcome, Outcome::Sent);
        const QList<QJsonObject> messages = peer.records(QStringLiteral("message"));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().value(QStringLiteral("tls")).toBool());
        QCOMPARE(messages.first().value(QStringLiteral("login")).toString(), kSender);
    }

    // A message appended while a send is under way goes too, in that send or a
    // next one the client starts itself.
    void sendsMessageAppendedDuringSend()
    {
        SmtpPeer peer(tlsArguments("starttls"));
        QVERIFY(peer.port());
        auto client = clientFor(peer, false);
        // waitForResult does not fit here, as it accepts a single report. The second message may
        // go in the running send or in one after it, so one or two reports are both right, and
        // each must say Sent.
        QSignalSpy reports(client.get(), &SmtpClient::finished);
        client->appendMessage(unitResults());
        client->send();
        client->appendMessage(resultsMessage(QStringLiteral("Unit 4 results"), QString()));
        client->send();
        VTRY_VERIFY(!client->isSending() && !reports.isEmpty());
        for (const QList<QVariant> &report : std::as_const(reports))
            QCOMPARE(report.first().value<SmtpResult>().outcome, Outcome::Sent);
        const QList<QJsonObject> messages = peer.records(QStringLiteral("message"));
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(1).value(QStringLiteral("subject")).toString(), QStringLiteral("Unit 4 results"));
    }

    // Without a login the mail goes over a plain connection when the server has
    // no TLS, and no login is tried even with a password set.
    void sendsWithoutLoginOverPlainConnection()
    {
        // The peer knows a login and takes it without TLS, so the empty login record at the end
        // comes from the client's choice and not from a server that had no login to offer.
        SmtpPeer peer(loginArguments() + QStringList{QStringLiteral("--auth-without-tls")});
        QVERIFY(peer.port());
        auto client = clientFor(peer, false);
        // A password without a user name: clientFor was called with login false and set no name.
        client->setPassword(kPassword);
        QCOMPARE(sendUnitResults(*client).outcome, Outcome::Sent);
        const QList<QJsonObject> messages = peer.records(QStringLiteral("message"));
        QCOMPARE(messages.size(), 1);
        QVERIFY(!messages.first().value(QStringLiteral("tls")).toBool());
        QVERIFY(peer.records(QStringLiteral("login")).isEmpty());
    }

    // A login is never sent where TLS is missing or does not check out.
    void refusesLoginWithoutTrustedTls_data()
    {
        QTest::addColumn<QString>("tls");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("trustTestCa");
        QTest::addColumn<QString>("reason");
        QTest::newRow("server without TLS") << "none"
                                            << "127.0.0.1" << true << kNoTlsReason;
        QTest::newRow("certificate of an unknown authority")
            << "starttls"
            << "127.0.0.1" << false << QStringLiteral("The mail server's certificate could not be verified.");
        // The name localhost leads to the same peer, and the test authority is trusted in this
        // row, so the host name in the certificate is the one thing left that can fail.
        QTest::newRow("certificate for another host")
            << "starttls"
            << "localhost" << true << QStringLiteral("The mail server's certificate could not be verified.");
        QTest::newRow("SMTPS of an unknown authority")
            << "implicit"
            << "127.0.0.1" << false << QStringLiteral("The mail server's certificate could not be verified.");
    }
    void refusesLoginWithoutTrustedTls()
    {
        QFETCH(QString, tls);
        QFETCH(QString, host);
        QFETCH(bool, trustTestCa);
        QFETCH(QString, reason);
        // The peer would take the login even without TLS, so a refusal has to come from the
        // client.
        QStringList arguments = loginArguments() + QStringList{QStringLiteral("--auth-without-tls")};
        if (tls != QStringLiteral("none"))
            arguments += tlsArguments(tls.toLatin1().constData());
        SmtpPeer peer(arguments);
        QVERIFY(peer.port());
        auto client = clientFor(peer, true);
        client->setServer(host);
        // Without the test authority, the peer's certificate has no issuer that the client knows.
        if (!trustTestCa)
            client->setCaFile(QString());
        if (tls == QStringLiteral("implicit"))
            client->setSecurity(SmtpClient::Security::ImplicitTls);
        const SmtpResult result = sendUnitResults(*client);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.text, reason);
        // The report alone could say Failed after the password had gone out; the server's records
        // show that neither a login nor a message arrived.
        QVERIFY(peer.records(QStringLiteral("login")).isEmpty());
        QVERIFY(peer.records(QStringLiteral("message")).isEmpty());
    }

    // The server's refusal comes back with its code and its own text.
    void reportsServerErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // The option's value is the whole reply of the server. The client splits it after the
        // three-digit code: 550 goes to serverCode, and the text keeps the enhanced status 5.1.1
        // at its start.
        QTest::newRow("recipient refused")
            << QStringList{QStringLiteral("--reject-rcpt"), QStringLiteral("550 5.1.1 No such user here")} << kPassword
            << 550 << QStringLiteral("5.1.1 No such user here");
        QTest::newRow("message refused") << QStringList{QStringLiteral("--reject-data"),
                                                        QStringLiteral("554 5.6.0 Message refused")}
                                         << kPassword << 554 << QStringLiteral("5.6.0 Message refused");
        // This row gives the peer no reply of its own, so the expected text is aiosmtpd's standard
        // answer and changes if that library's wording does.
        QTest::newRow("wrong password") << QStringList() << QStringLiteral("wrong") << 535
                                        << QStringLiteral("5.7.8 Authentication credentials invalid");
    }
    void reportsServerErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(QString, text);
        SmtpPeer peer(tlsArguments("starttls") + loginArguments() + arguments);
        QVERIFY(peer.port());
        auto client = clientFor(peer, true);
        // Replaces the right password set by clientFor; in the other rows it is the same one
        // again.
        client->setPassword(password);
        client->appendMessage(unitResults());
        // The second message has nothing wrong with it. It is there to show that a refusal ends
        // the whole send and empties the queue.
        client->appendMessage(resultsMessage(QStringLiteral("Unit 4 results"), QStringLiteral("Percent: 80%")));
        client->send();
        const SmtpResult result = waitForResult(*client);
        QCOMPARE(result.outcome, Outcome::ServerError);
        QCOMPARE(result.serverCode, code);
        QCOMPARE(result.text, text);
        QCOMPARE(client->pendingMessages(), 0); // the rest is dropped, not sent with a later send
        QVERIFY(peer.records(QStringLiteral("message")).isEmpty());
    }

    // No answer: each time-out ends the send with a reason of its own words, in time.
    void timesOut_data()
    {
        QTest::addColumn<int>("connectMs");
        QTest::addColumn<int>("sendMs");
        // Each row makes one time-out short and leaves the other at 20 s. Ending in under 3 s
        // therefore proves that the short one worked, and that the connection time-out also covers
        // a server that is there but never answers.
        QTest::newRow("connection time-out") << 300 << 20000;
        QTest::newRow("whole-send time-out") << 20000 << 300;
    }
    void timesOut()
    {
        QFETCH(int, connectMs);
        QFETCH(int, sendMs);
        SmtpPeer peer({QStringLiteral("--silent")});
        QVERIFY(peer.port());
        auto client = clientFor(peer, false);
        client->setConnectTimeout(connectMs);
        client->setSendTimeout(sendMs);
        client->appendMessage(unitResults());
        QElapsedTimer t;
        t.start();
        client->send();
        const SmtpResult result = waitForResult(*client);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.text, QStringLiteral("The mail server did not answer in time."));
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    }

    void reportsDeadServer()
    {
        // Taking the port from a peer that has just stopped gives one where a connection is
        // refused at once, which the client words differently from a server that stays silent.
        quint16 port = 0;
        {
            SmtpPeer peer({});
            port = peer.port();
        } // stopped: nothing listens on the port now
        QVERIFY(port);
        SmtpClient client;
        client.setServer(QStringLiteral("127.0.0.1"));
        client.setPort(port);
        const SmtpResult result = sendUnitResults(client);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.text, QStringLiteral("The mail server could not be reached."));
    }

    // A libcurl that is there but is no library is told in the loader's words, not
    // as a file that is missing.
    void mailLibraryThatWillNotLoad()
    {
        // This test runs in two roles. Without the variable it writes the damaged library and
        // starts a copy of the program for this one test, with the variable set to the folder. The
        // copy finds the variable, skips this part and does the real check below, so it starts no
        // further copy.
        const QString folder = qEnvironmentVariable(kDamagedFolder);
        if (folder.isEmpty()) {
            QTemporaryDir damaged;
            QVERIFY(DamagedCurl::write(damaged.path(), DamagedCurl::Damage::NoLibrary));
            QProcess copy;
            DamagedCurl::rerun(copy, damaged.path(), QStringLiteral("mailLibraryThatWillNotLoad"), kDamagedFolder,
                               damaged.path());
            const QByteArray said = copy.readAll();
            QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0, said.constData());
            // An exit code of 0 could also come from a copy that ran no test, so its output must
            // name this one as passed. The class and slot names are spelled out here and in the
            // call above; a rename has to change both.
            QVERIFY2(said.contains("PASS   : TestSmtp::mailLibraryThatWillNotLoad()"), said.constData());
            return;
        }
        SmtpClient client;
        client.setServer(QStringLiteral("127.0.0.1"));
        client.setPort(9); // never reached: the library fails first
        const SmtpResult result = sendUnitResults(client);
        QCOMPARE(result.outcome, Outcome::Failed);
        // The middle part is the text of the dynamic loader on Linux: the full path of the file,
        // then its complaint. The path is built from the folder in the variable, so it must be the
        // path the client loads from.
        QCOMPARE(result.text, QStringLiteral("The mail could not be sent (%1: invalid ELF header).")
                                  .arg(QDir(folder).filePath(QLatin1String(CurlLibrary::kFileName))));
    }

    // A cancel ends a send that is waiting on the server at once, and is its only report.
    void cancelsPromptly()
    {
        SmtpPeer peer({QStringLiteral("--silent")});
        QVERIFY(peer.port());
        auto client = messageForSilent(peer);
        client->send();
        QTest::qWait(300); // the silent server answers nothing in this time
        QVERIFY(client->isSending());
        // Started right before cancel(), so the 500 ms cover the cancel, the worker's stop and the
        // report's way through the event loop, plus the 50 ms that waitForResult spends watching
        // for a second report.
        QElapsedTimer t;
        t.start();
        client->cancel();
        const SmtpResult result = waitForResult(*client, 5000);
        QCOMPARE(result.outcome, Outcome::Cancelled);
        QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(client->pendingMessages(), 0);

        // The client sends again afterwards.
        SmtpPeer second({});
        // The port is all that changes: the other settings stay with the client, while the
        // cancelled message is gone, so the second server gets exactly one.
        client->setPort(second.port());
        QCOMPARE(sendUnitResults(*client).outcome, Outcome::Sent);
        QCOMPARE(second.records(QStringLiteral("message")).size(), 1);
    }

    // Destroying the client during a send stops the worker and waits for it.
    void destroyingCancels()
    {
        SmtpPeer peer({QStringLiteral("--silent")});
        QVERIFY(peer.port());
        auto client = messageForSilent(peer);
        bool reported = false;
        connect(client.get(), &SmtpClient::finished, this, [&reported] { reported = true; });
        client->send();
        QTest::qWait(200); // the silent server answers nothing in this time
        QElapsedTimer t;
        t.start();
        // The destructor runs here on the test's thread, so the time measured includes its wait
        // for the worker.
        client.reset();
        QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));
        // Runs the event loop, so a report still queued when the client was destroyed would show
        // up now.
        QTest::qWait(100); // no report comes in this time
        QVERIFY(!reported);
    }

    // The program quitting during a send ends it and joins the worker, though the window
    // that owns the client is still there: the send's one report is Cancelled.
    void quitEndsTheSend()
    {
        SmtpPeer peer({QStringLiteral("--silent")});
        QVERIFY(peer.port());
        auto client = messageForSilent(peer);
        client->send();
        QTest::qWait(200); // the silent server answers nothing in this time
        QVERIFY(client->isSending());
        // The timer fires once exec() is running. A direct quit() before exec() would have no
        // effect, and the loop would never end.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        // Its worker ended with the quit: the report is already waiting in the queue.
        const SmtpResult result = waitForResult(*client, 500);
        QCOMPARE(result.outcome, Outcome::Cancelled);
    }

    // A message that would break out of its header lines never reaches a server.
    void refusesUnsafeMessages_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        // Written into a header unchanged, this would end the line and begin a Bcc header of its
        // own, adding a recipient.
        const QString bcc = QStringLiteral("\r\nBcc: eve@example.org");
        QTest::newRow("subject with CR LF")
            << "subject" << QStringLiteral("Unit 3") + bcc
            << QStringLiteral("The subject cannot contain a line break or a null character.");
        QTest::newRow("subject with LF") << "subject" << QStringLiteral("Unit 3\nresults")
                                         << QStringLiteral(
                                                "The subject cannot contain a line break or a null character.");
        QTest::newRow("subject with NUL")
            << "subject" << QStringLiteral("Unit 3") + QChar(0)
            << QStringLiteral("The subject cannot contain a line break or a null character.");
        QTest::newRow("sender with LF") << "sender" << kSender + QStringLiteral("\n")
                                        << QStringLiteral(
                                               "The sender's address cannot contain a line break or a null character.");
        QTest::newRow("sender not an address") << "sender" << QStringLiteral("mary")
                                               << QStringLiteral("The sender's address is not a valid e-mail address.");
        QTest::newRow("recipient with CR")
            << "recipient" << kRecipient + QStringLiteral("\r")
            << QStringLiteral("The recipient's address cannot contain a line break or a null character.");
        // Inside the angle brackets of an SMTP command, this text would close the first address
        // and add a second RCPT TO command.
        QTest::newRow("recipient with a second address")
            << "recipient" << kRecipient + QStringLiteral(">\r\nRCPT TO:<eve@example.org")
            << QStringLiteral("The recipient's address cannot contain a line break or a null character.");
        QTest::newRow("recipient not an address")
            << "recipient" << QStringLiteral("results@localhost")
            << QStringLiteral("The recipient's address is not a valid e-mail address.");
        // For a field that starts with "header ", the rest is the header's name: mid(7) cuts off
        // those seven characters and leaves X-Mailer.
        QTest::newRow("header value with LF")
            << "header X-Mailer" << QStringLiteral("Vendrel") + bcc
            << QStringLiteral("The \"X-Mailer\" header cannot contain a line break or a null character.");
        QTest::newRow("header adding recipients") << "header Bcc" << QStringLiteral("eve@example.org")
                                                  << QStringLiteral("The message writes its own \"Bcc\" header.");
        QTest::newRow("header name with a colon")
            << "header X-A: b" << QStringLiteral("c")
            << QStringLiteral("An extra header of the message has a name that is not valid.");
    }
    void refusesUnsafeMessages()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        // Starts from a message with no problem, so the reason comes from the one value changed. A
        // bad recipient or header is appended behind a good one, so problem() must look past the
        // first of each.
        MailMessage m = unitResults();
        if (field == QStringLiteral("subject"))
            m.setSubject(value);
        else if (field == QStringLiteral("sender"))
            m.setSender(value);
        else if (field == QStringLiteral("recipient"))
            m.addRecipient(value);
        else
            m.appendHeader(field.mid(7), value);
        QCOMPARE(m.problem(), reason);
    }
    // refusesUnsafeMessages asks the message itself; this one shows that the client asks too,
    // before it connects, and passes the message's reason on unchanged in its report.
    void unsafeMessageMakesNoConnection()
    {
        SmtpPeer peer({});
        QVERIFY(peer.port());
        auto client = clientFor(peer, false);
        client->appendMessage(resultsMessage(QStringLiteral("Unit 3\r\nBcc: eve@example.org"), QString()));
        QSignalSpy greeted(client.get(), &SmtpClient::connectionEstablished);
        client->send();
        const SmtpResult result = waitForResult(*client);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.text, QStringLiteral("The subject cannot contain a line break or a null character."));
        QCOMPARE(greeted.count(), 0);
        QVERIFY(peer.records(QStringLiteral("message")).isEmpty());
    }

    void checksAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QStringLiteral("mary.ann-lee@school-12.example.org") << true;
        QTest::newRow("no domain dot") << QStringLiteral("mary@localhost") << false;
        QTest::newRow("no local part") << QStringLiteral("@example.org") << false;
        QTest::newRow("blank inside") << QStringLiteral("a b@example.org") << false;
        QTest::newRow("angle bracket") << QStringLiteral("a@example.org>") << false;
        // In many regular expression dialects a closing $ also matches before a final line feed,
        // so a pattern that relies on it would accept this address.
        QTest::newRow("trailing line feed") << QStringLiteral("mary@example.org\n") << false;
        QTest::newRow("leading line feed") << QStringLiteral("\nmary@example.org") << false;
    }
    void checksAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(MailMessage::isValidAddress(address), valid);
    }

    // Settings that name no usable server end the send before any connection.
    void refusesServerSettings_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("reason");
        // A blank name and port 0 count as not set, while a name with characters that no host name
        // can have counts as not valid; the two give the user different advice.
        const QString notSet = QStringLiteral("The outgoing mail server is not set.");
        const QString notValid = QStringLiteral("The outgoing mail server's name is not valid.");
        QTest::newRow("no server") << QString() << 25 << notSet;
        QTest::newRow("blanks") << QStringLiteral("   ") << 25 << notSet;
        QTest::newRow("port 0") << QStringLiteral("mail.example.org") << 0 << notSet;
        // In a URL, the slash would start a path, the at sign would make the part before it a
        // login, and the colon would set another port, so none of them may be part of the name.
        QTest::newRow("with a path") << QStringLiteral("mail.example.org/x") << 25 << notValid;
        QTest::newRow("with a login") << QStringLiteral("eve@mail.example.org") << 25 << notValid;
        QTest::newRow("with a port") << QStringLiteral("mail.example.org:2525") << 25 << notValid;
        QTest::newRow("with a line break") << QStringLiteral("mail.example.org\r\nQUIT") << 25 << notValid;
    }
    void refusesServerSettings()
    {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, reason);
        // No peer is needed, since the send must end before any connection. The message is a good
        // one, so the reason comes from the settings alone.
        SmtpClient client;
        client.setServer(server);
        client.setPort(quint16(port));
        const SmtpResult result = sendUnitResults(client);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.text, reason);
    }
};

// A core application is enough, as these tests need an event loop but no window. The moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
VENDREL_TEST_MAIN(TestSmtp, QCoreApplication)
#include "tst_smtp.moc"
