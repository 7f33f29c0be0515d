// ctest: busy cost 10
// The HTTP layer against a real `python3 -m http.server`, and against sockets
// of the test's own for the failures a real server does not make on demand.

#include "WebServers.h"
#include "platform/FileModes.h"
#include "platform/http/HttpClient.h"
#include "support/HttpWait.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace WebServers;

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}

// The names in folder, so a test sees that no temporary file was left behind.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

class TestHttp : public QObject
{
    Q_OBJECT
private:
    PythonServer web;
    QTemporaryDir downloads;
    QString target; // the file a download replaces
    const QByteArray oldBytes = "the old file, whole";

private Q_SLOTS:
    void initTestCase()
    {
        web.put(QStringLiteral("VDR/vdrNewVersInfo.txt"), "20200\nNew: pictures\n");
        web.put(QStringLiteral("samples/big.vdr2"), QByteArray(300000, 'q'));
        QVERIFY2(web.start(), "python3 -m http.server did not start");
    }
    void cleanupTestCase() { web.stop(); }
    void init()
    {
        target = downloads.path() + QStringLiteral("/sample.vdr2");
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(oldBytes);
    }

    void textGet()
    {
        HttpClient client(web.url());
        const HttpResult r = HttpWait::get(client, QUrl(QStringLiteral("/VDR/vdrNewVersInfo.txt")));
        QVERIFY2(r.ok(), qPrintable(r.errorString));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.text(), QStringLiteral("20200\nNew: pictures\n"));

        // The same asynchronously: one finished signal, after get returned.
        HttpRequest *request = client.get(QUrl(QStringLiteral("/VDR/vdrNewVersInfo.txt")));
        QSignalSpy done(request, &HttpRequest::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().value<HttpResult>().body, QByteArray("20200\nNew: pictures\n"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("status");
        QTest::newRow("404") << "/VDR/missing.txt" << int(HttpResult::HttpStatus) << 404;
        QTest::newRow("too large for a text") << "/samples/big.vdr2" << int(HttpResult::TooLarge) << 0;
    }
    void failures()
    {
        QFETCH(QString, path);
        QFETCH(int, error);
        QFETCH(int, status);
        HttpClient client(web.url());
        const HttpResult r = HttpWait::get(client, QUrl(path));
        QCOMPARE(int(r.error), error);
        QCOMPARE(r.status, status);
        QVERIFY(r.body.isEmpty());
        QVERIFY(r.code() != 0);
        if (status)
            QCOMPARE(r.code(), status);
    }

    void noServer()
    {
        HttpClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(freePort())));
        const HttpResult r = HttpWait::get(client, QUrl(QStringLiteral("/VDR/vdrNewVersInfo.txt")));
        QCOMPARE(r.error, HttpResult::ConnectionRefused);
        QCOMPARE(r.status, 0);
    }

    void silentServerTimesOut()
    {
        RawServer silent; // accepts, reads, never answers
        HttpClient client(silent.url());
        client.setTransferTimeout(300);
        QElapsedTimer clock;
        clock.start();
        const HttpResult r = HttpWait::get(client, QUrl(QStringLiteral("/VDR/vdrNewVersInfo.txt")));
        QCOMPARE(r.error, HttpResult::TimedOut);
        QCOMPARE(silent.connections(), 1);
        QVERIFY(clock.elapsed() < 5000);
        // A download from it ends alike once its window passes without a byte.
        QTemporaryDir folder;
        const HttpResult d =
            HttpWait::download(client, QUrl(QStringLiteral("/Media/mars.png")), folder.filePath("mars.png"));
        QVERIFY2(d.error == HttpResult::TimedOut, qPrintable(d.errorString));
        QCOMPARE(d.describe(), QStringLiteral("The server did not answer in time."));
        QCOMPARE(filesIn(folder.path()), QStringList());
        QVERIFY(clock.elapsed() < 10000);
    }

    void hostileServersAreBounded_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("download");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("words");
        const QString large = QStringLiteral("The reply was too large.");
        const QString slow = QStringLiteral("The server sent the reply too slowly.");
        // A quiz fetched as text, and a category set downloaded, both under the quiz ceiling.
        QTest::newRow("text, endless") << "endless" << false << int(HttpResult::TooLarge) << large;
        QTest::newRow("text, dripping") << "drip" << false << int(HttpResult::TooSlow) << slow;
        QTest::newRow("text, announced too long") << "length" << false << int(HttpResult::TooLarge) << large;
        QTest::newRow("download, endless") << "endless" << true << int(HttpResult::TooLarge) << large;
        QTest::newRow("download, dripping") << "drip" << true << int(HttpResult::TooSlow) << slow;
        // Media and installers: 3 GB announced is above even their ceiling.
        QTest::newRow("download, announced too long") << "length" << true << int(HttpResult::TooLarge) << large;
    }
    void hostileServersAreBounded()
    {
        QFETCH(QString, mode);
        QFETCH(bool, download);
        QFETCH(int, error);
        QFETCH(QString, words);
        HostileServer server(mode);
        QVERIFY2(server.port() != 0, "hostile_http.py did not start");
        // The times shortened for the test: 1.5 s for a whole text reply, and 16 KB a
        // second for a download (30 s and 60 s in the program).
        const ShortTimes times(1000, 1500);
        HttpClient client(server.url());
        client.setMaxTextBytes(HttpRequest::kQuizCeiling);
        if (mode == QLatin1String("endless"))
            client.setMaxFileBytes(HttpRequest::kQuizCeiling);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sample.png"));
        MemoryWatch memory;
        QElapsedTimer clock;
        clock.start();
        HttpRequest *request = download ? client.download(QUrl(QStringLiteral("/Media/sample.png")), path)
                                        : client.get(QUrl(QStringLiteral("/App/sample.vdr2")));
        QSignalSpy done(request, &HttpRequest::finished);
        QVERIFY2(done.wait(20000), "the request never ended");
        const HttpResult r = done.first().first().value<HttpResult>();
        QCOMPARE(int(r.error), error);
        QCOMPARE(r.describe(), words);
        QVERIFY(r.body.isEmpty());
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        if (mode == QLatin1String("drip"))
            QVERIFY(clock.elapsed() >= 900); // a whole window was given
        const qint64 grown = memory.peakGrowth();
        QVERIFY2(grown < 200 * 1024 * 1024, qPrintable(QString::number(grown >> 20) + " MB"));
        QCOMPARE(filesIn(folder.path()), QStringList());
    }

    // A download streams to its file with a few megabytes in hand, whatever the server
    // sends and however slowly the program takes it in: a 1.5 GB file whose length is
    // announced lands whole, and an endless reply runs into its ceiling (half a gigabyte
    // here, written but never held) while the program takes a millisecond over each piece,
    // as behind a slow disk.
    void downloadsStreamWithLittleInMemory_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("ceiling");
        QTest::addColumn<int>("pieceMs");
        QTest::addColumn<int>("error");
        QTest::newRow("1.5 GB announced") << "sized" << HttpRequest::kMediaCeiling << 0 << int(HttpResult::NoError);
        QTest::newRow("endless, taken in slowly") << "endless" << (qint64(512) << 20) << 1 << int(HttpResult::TooLarge);
    }
    void downloadsStreamWithLittleInMemory()
    {
        QFETCH(QString, mode);
        QFETCH(qint64, ceiling);
        QFETCH(int, pieceMs);
        QFETCH(int, error);
        HostileServer server(mode);
        QVERIFY2(server.port() != 0, "hostile_http.py did not start");
        HttpClient client(server.url());
        client.setMaxFileBytes(ceiling);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lecture.mp4"));
        MemoryWatch memory;
        HttpRequest *request = client.download(QUrl(QStringLiteral("/Media/lecture.mp4")), path);
        QSignalSpy done(request, &HttpRequest::finished);
        if (pieceMs > 0)
            connect(request, &HttpRequest::progress, request, [pieceMs] { QThread::msleep(pieceMs); });
        // Past a gigabyte held the fault is shown: the machine is spared the rest.
        qint64 heldAtStop = 0;
        QTimer guard;
        connect(&guard, &QTimer::timeout, request, [&] {
            if (memory.peakGrowth() > (qint64(1) << 30) && !heldAtStop) {
                heldAtStop = memory.peakGrowth();
                request->cancel();
            }
        });
        guard.start(5);
        QVERIFY2(done.wait(120000), "the download never ended");
        const qint64 grown = memory.peakGrowth();
        qInfo("%s: at most %lld MB held", qPrintable(mode), grown >> 20);
        QVERIFY2(!heldAtStop, qPrintable(QString::number(heldAtStop >> 20) + " MB held: stopped"));
        const HttpResult r = done.first().first().value<HttpResult>();
        QCOMPARE(int(r.error), error);
        // A few megabytes: the reply's bounded buffer and the request's own. Unbounded (a
        // bound that does not reach the reply), the network thread holds tens to hundreds.
        QVERIFY2(grown < 32 * 1024 * 1024, qPrintable(QString::number(grown >> 20) + " MB"));
        if (r.ok())
            QCOMPARE(QFileInfo(path).size(), qint64(1500000000));
        else
            QCOMPARE(r.describe(), QStringLiteral("The reply was too large."));
    }

    void otherAddressesAreRefusedUnsent_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("another host") << "http://localhost:{web}/VDR/vdrNewVersInfo.txt";
        QTest::newRow("another port") << "http://127.0.0.1:{other}/VDR/vdrNewVersInfo.txt";
        QTest::newRow("not http") << "ftp://127.0.0.1:{web}/VDR/vdrNewVersInfo.txt";
        QTest::newRow("a local file") << "file:///etc/hostname";
    }
    void otherAddressesAreRefusedUnsent()
    {
        QFETCH(QString, url);
        RawServer other;
        HttpClient client(web.url());
        const QUrl u(QString(url)
                         .replace(QStringLiteral("{web}"), QString::number(web.port()))
                         .replace(QStringLiteral("{other}"), QString::number(other.port())));
        QVERIFY(!client.isAllowed(u));
        const HttpResult r = HttpWait::get(client, u);
        QCOMPARE(r.error, HttpResult::Refused);
        QVERIFY(r.code() != 0);
        const HttpResult d = HttpWait::download(client, u, target);
        QCOMPARE(d.error, HttpResult::Refused);
        QCOMPARE(readAll(target), oldBytes);
        QTest::qWait(50); // no connection comes in this time
        QCOMPARE(other.connections(), 0);
    }

    void redirects()
    {
        HttpClient client(web.url());
        // http.server sends a folder without its slash to the folder: same host, followed.
        const HttpResult within = HttpWait::get(client, QUrl(QStringLiteral("/VDR")));
        QVERIFY2(within.ok(), qPrintable(within.errorString));
        QVERIFY(within.text().contains(QStringLiteral("vdrNewVersInfo.txt")));

        RawServer away("HTTP/1.1 302 Found\r\nLocation: http://localhost:" + QByteArray::number(web.port()) +
                       "/VDR/vdrNewVersInfo.txt\r\nContent-Length: 0\r\n\r\n");
        HttpClient toAway(away.url());
        const HttpResult r = HttpWait::download(toAway, QUrl(QStringLiteral("/sample.vdr2")), target);
        QCOMPARE(r.error, HttpResult::RedirectRefused);
        QCOMPARE(readAll(target), oldBytes);
    }

    void downloadReplacesTheFileWhenComplete()
    {
        HttpClient client(web.url());
        HttpRequest *request = client.download(QUrl(QStringLiteral("/samples/big.vdr2")), target);
        QSignalSpy progress(request, &HttpRequest::progress);
        QSignalSpy done(request, &HttpRequest::finished);
        QVERIFY(done.wait(10000));
        const HttpResult r = done.first().first().value<HttpResult>();
        QVERIFY2(r.ok(), qPrintable(r.errorString));
        QVERIFY(r.body.isEmpty()); // streamed to the file, not kept
        QCOMPARE(readAll(target), QByteArray(300000, 'q'));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toLongLong(), 300000);
        QCOMPARE(filesIn(downloads.path()), QStringList{"sample.vdr2"});
    }

    // A file for the data folder is the user's alone once in place, though the older one
    // was readable by all (FileModes makes it so from its creation).
    void privateDownload()
    {
        QVERIFY(
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        HttpClient client(web.url());
        const HttpResult r = HttpWait::download(client, QUrl(QStringLiteral("/samples/big.vdr2")), target);
        QVERIFY(r.ok());
        // Without permissions asked for, the file keeps the older one's.
        QCOMPARE(QFileInfo(target).permissions() & 0x0077, QFile::ReadGroup | QFile::ReadOther);
        HttpRequest *request = client.download(QUrl(QStringLiteral("/samples/big.vdr2")), target, FileModes::kPrivate);
        QSignalSpy done(request, &HttpRequest::finished);
        QVERIFY(done.wait(10000));
        QVERIFY(done.first().first().value<HttpResult>().ok());
        QCOMPARE(QFileInfo(target).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(readAll(target), QByteArray(300000, 'q'));
    }

    void failedDownloadsKeepTheOldFile_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("error");
        QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" +
                                                 QByteArray(100, 'x'))
                                   << int(HttpResult::Incomplete);
        QTest::newRow("404") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here.")
                             << int(HttpResult::HttpStatus);
    }
    void failedDownloadsKeepTheOldFile()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, error);
        RawServer server(reply);
        HttpClient client(server.url());
        const HttpResult r = HttpWait::download(client, QUrl(QStringLiteral("/sample.vdr2")), target);
        QCOMPARE(int(r.error), error);
        QCOMPARE(readAll(target), oldBytes);
        QCOMPARE(filesIn(downloads.path()), QStringList{"sample.vdr2"});
    }

    void cancelledDownloadKeepsTheOldFile()
    {
        // Half a reply, then silence: the download is cancelled while it waits.
        RawServer stalling("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(5000, 'x'), false);
        HttpClient client(stalling.url());
        HttpRequest *request = client.download(QUrl(QStringLiteral("/sample.vdr2")), target);
        QSignalSpy done(request, &HttpRequest::finished);
        connect(request, &HttpRequest::progress, request, [request](qint64 received, qint64) {
            if (received > 0)
                request->cancel();
        });
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().value<HttpResult>().error, HttpResult::Cancelled);
        QCOMPARE(readAll(target), oldBytes);
        QCOMPARE(filesIn(downloads.path()), QStringList{"sample.vdr2"});
    }

    void downloadIntoAFolderThatCannotBeWritten()
    {
        HttpClient client(web.url());
        const HttpResult r = HttpWait::download(client, QUrl(QStringLiteral("/samples/big.vdr2")),
                                                downloads.path() + QStringLiteral("/no such folder/big.vdr2"));
        QCOMPARE(r.error, HttpResult::FileError);
        QVERIFY(!r.errorString.isEmpty());
    }

    void serverComesFromTheEnvironment()
    {
        const QByteArray kept = qgetenv("VENDREL_SERVER_URL");
        qputenv("VENDREL_SERVER_URL", web.url().toString().toUtf8());
        QCOMPARE(HttpClient::serverUrl(), web.url());
        HttpClient client;
        QVERIFY(HttpWait::get(client, QUrl(QStringLiteral("/VDR/vdrNewVersInfo.txt"))).ok());
        qunsetenv("VENDREL_SERVER_URL");
        QVERIFY(HttpClient::serverUrl().isValid()); // the build's default
        QVERIFY(HttpClient::serverUrl() != web.url());
        if (!kept.isEmpty())
            qputenv("VENDREL_SERVER_URL", kept);
    }
};

VENDREL_TEST_MAIN(TestHttp, QCoreApplication)
#include "tst_http.moc"
