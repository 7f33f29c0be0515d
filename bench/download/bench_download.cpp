// The HTTP layer's downloads from a server on 127.0.0.1 (tests/platform/hostile_http.py)
// that sends as fast as the connection takes: a 1.5 GB file whose length is announced,
// and an endless reply that the media ceiling (2 GiB) stops. Each is timed, and the
// most resident memory it took above the process's own is set beside a floor: a bare
// socket read of the same bytes into a file through a one-megabyte buffer, synced to the
// disk as a download is. The files
// land in a temporary folder and are removed at the end.

#include "../BenchCore.h"
#include "platform/http/HttpClient.h"
// The tests' wait for a request's outcome.
#include "../../tests/support/HttpWait.h"
// The hostile server of the HTTP layer's tests.
#include "../../tests/platform/WebServers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qint64 kAnnounced = 1500000000;
constexpr double kGoalMB = 200;

// The resident memory now, in megabytes: the peak, started again from here.
double residentMB()
{
    Bench::resetPeakMemory();
    return Bench::peakMemoryMB();
}

struct Figures
{
    double ms = 0;
    double peakMB = 0; // above the resident memory at the start
    qint64 bytes = 0;
    QString outcome;
};

// The floor: a GET on a plain socket, the reply read into one buffer and written to the
// file until the connection ends or limit bytes have come.
Figures bareRead(quint16 port, const QString &path, qint64 limit)
{
    Figures f;
    const double base = residentMB();
    f.ms = Bench::msOf([&] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QFile out(path);
        if (s < 0 || ::connect(s, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0 ||
            !out.open(QIODevice::WriteOnly)) {
            f.outcome = QStringLiteral("no connection");
            return;
        }
        const char request[] = "GET /Media/lecture.mp4 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        ::send(s, request, sizeof request - 1, 0);
        std::vector<char> buffer(1 << 20);
        bool headers = true;
        ssize_t n;
        while (f.bytes < limit && (n = ::recv(s, buffer.data(), buffer.size(), 0)) > 0) {
            qsizetype from = 0;
            if (headers) {
                const QByteArray seen = QByteArray::fromRawData(buffer.data(), n);
                const qsizetype end = seen.indexOf("\r\n\r\n");
                if (end < 0)
                    continue;
                headers = false;
                from = end + 4;
            }
            out.write(buffer.data() + from, n - from);
            f.bytes += n - from;
        }
        ::close(s);
        f.outcome = f.bytes >= limit ? QStringLiteral("stopped at the limit") : QStringLiteral("whole");
        // A whole file on the disk, as a download is before it takes the place of the old one.
        out.flush();
        if (f.bytes < limit)
            ::fdatasync(out.handle());
    });
    f.peakMB = Bench::peakMemoryMB() - base;
    QFile::remove(path);
    return f;
}

// The HTTP layer's download of the same reply, with its ceiling.
Figures layerDownload(quint16 port, const QString &path)
{
    Figures f;
    HttpClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    const double base = residentMB();
    HttpResult result;
    f.ms = Bench::msOf([&] { result = HttpWait::download(client, QUrl(QStringLiteral("/Media/lecture.mp4")), path); });
    f.peakMB = Bench::peakMemoryMB() - base;
    f.bytes = QFileInfo(path).size();
    f.outcome = result.ok() ? QStringLiteral("whole") : result.describe();
    QFile::remove(path);
    return f;
}

void report(const char *what, const Figures &ours, const Figures &floor)
{
    std::printf("%-30s %8.0f ms %7.1f MB held   floor %8.0f ms %7.1f MB   goal < %.0f MB  %s   (%s)\n", what, ours.ms,
                ours.peakMB, floor.ms, floor.peakMB, kGoalMB, ours.peakMB < kGoalMB ? "goal met" : "GOAL MISSED",
                qPrintable(ours.outcome));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lecture.mp4"));
    std::printf("a 1.5 GB file and an endless reply, from 127.0.0.1\n");

    {
        WebServers::HostileServer sized(QStringLiteral("sized"));
        if (!sized.port()) {
            std::printf("hostile_http.py did not start\n");
            return 1;
        }
        const Figures floor = bareRead(sized.port(), path, kAnnounced);
        const Figures ours = layerDownload(sized.port(), path);
        report("1.5 GB, length announced", ours, floor);
        if (ours.outcome != QLatin1String("whole"))
            return 1;
    }
    {
        WebServers::HostileServer endless(QStringLiteral("endless"));
        const Figures floor = bareRead(endless.port(), path, HttpRequest::kMediaCeiling);
        const Figures ours = layerDownload(endless.port(), path);
        report("endless, to the 2 GiB ceiling", ours, floor);
    }
    return 0;
}
