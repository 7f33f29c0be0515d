// ctest: busy
// The update check's reading of the version file, against a real `python3 -m http.server`.

#include "WebServers.h"
#include "platform/http/HttpClient.h"
#include "platform/http/VersionCheck.h"
#include "support/HttpWait.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QSignalSpy>

using namespace WebServers;
using Result = VersionCheck::Result;

// Serves small version files from one local web server, runs a check against each, and compares
// the outcome, failure kind, newest version and code with the row's expectations. The server is
// started once and shared by the rows, so each row first clears what the last one left. Two cases
// go without it: one asks a port where nothing listens, the other hands single lines straight to
// the parser.
class TestVersionCheck : public QObject
{
    Q_OBJECT
private:
    PythonServer web;
    // The version the check takes as its own: 20200 counts as newer, while 20191 and 20180 both
    // come out as Same.
    static constexpr quint16 kRunning = 20191;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(web.start(), "python3 -m http.server did not start"); }
    void cleanupTestCase() { web.stop(); }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file on the server
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("newest");
        QTest::addColumn<int>("code");
        QTest::newRow("newer") << QByteArray("20200\r\nBetter pictures\r\nhttp://x/get\r\n") << int(Result::Newer)
                               << int(Result::NoFailure) << 20200 << 0;
        QTest::newRow("same") << QByteArray("20191\n") << int(Result::Same) << int(Result::NoFailure) << 20191 << 0;
        // An older file is no failure, and newest still reports the 20180 it read; the missing
        // line end does no harm.
        QTest::newRow("older") << QByteArray("20180") << int(Result::Same) << int(Result::NoFailure) << 20180 << 0;
        QTest::newRow("not a number") << QByteArray("<html>Moved</html>\n") << int(Result::Failed)
                                      << int(Result::NotAVersion) << 0 << Result::kNotAVersionCode;
        // 85727 would wrap onto 20191 in sixteen bits.
        QTest::newRow("too large") << QByteArray("85727\n") << int(Result::Failed) << int(Result::NotAVersion) << 0
                                   << Result::kNotAVersionCode;
        // With no file written, the code is the HTTP status itself, unlike the rows above, where
        // the request succeeds and the content is refused.
        QTest::newRow("404") << QByteArray() << int(Result::Failed) << int(Result::RequestFailed) << 0 << 404;
    }
    void replies()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, outcome);
        QFETCH(int, failure);
        QFETCH(int, newest);
        QFETCH(int, code);
        // Without this the 404 row would be served the previous row's file. The path's leading
        // slash joins it to the root here, and mid(1) drops it for put.
        QFile::remove(web.root() + VersionCheck::infoPath());
        if (!file.isEmpty())
            web.put(VersionCheck::infoPath().mid(1), file);
        HttpClient client(web.url());
        VersionCheck check(kRunning, &client);
        const Result r = HttpWait::check(check);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(int(r.failure), failure);
        QCOMPARE(int(r.newest), newest);
        QCOMPARE(r.code(), code);
        QCOMPARE(r.http.status, file.isEmpty() ? 404 : 200);
        if (outcome == Result::Newer)
            QCOMPARE(r.lines, (QStringList{"20200", "Better pictures", "http://x/get", ""}));
    }

    void noServer()
    {
        HttpClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(freePort())));
        VersionCheck check(kRunning, &client);
        QSignalSpy done(&check, &VersionCheck::finished);
        check.start();
        // The spy's wait counts only signals that arrive while it runs, so finished has to come
        // through the event loop and not from within start().
        QVERIFY(done.wait(10000));
        const Result r = done.first().first().value<Result>();
        QCOMPARE(r.outcome, Result::Failed);
        QCOMPARE(r.failure, Result::RequestFailed);
        QCOMPARE(r.http.error, HttpResult::ConnectionRefused);
        QVERIFY(r.code() != 0);
        // A refused connection is a failed request, but is not reported as having no connection.
        QVERIFY(!r.noConnection());
        QCOMPARE(done.count(), 1);
    }

    void versionLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("version"); // -1: refused
        QTest::newRow("digits") << "20200" << 20200;
        QTest::newRow("then text") << "20200 New in this version" << 20200;
        QTest::newRow("padded") << "  20200\t" << 20200;
        QTest::newRow("largest") << "65535" << 65535;
        // 65536 is the first value a quint16 cannot hold; it must be refused, not wrapped to 0.
        QTest::newRow("one past") << "65536" << -1;
        QTest::newRow("huge") << "99999999999999999999" << -1;
        // Text may follow the number only after a space, as "20200 New in this version" does
        // above.
        QTest::newRow("glued text") << "20200abc" << -1;
        QTest::newRow("negative") << "-20200" << -1;
        QTest::newRow("decimal point") << "2020.0" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void versionLines()
    {
        QFETCH(QString, line);
        QFETCH(int, version);
        const std::optional<quint16> v = VersionCheck::parseVersion(line);
        // A refused line gives an empty optional, not a zero, so the value is compared only when
        // there is one.
        QCOMPARE(v.has_value(), version >= 0);
        if (v)
            QCOMPARE(int(*v), version);
    }
};

VENDREL_TEST_MAIN(TestVersionCheck, QCoreApplication)
#include "tst_versionCheck.moc"
