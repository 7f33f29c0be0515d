// Prints how long the media window's drop area takes to paint a 6000 x 4000 JPEG,
// the first time (decoding and scaling it) and on every later paint, beside a bare
// draw of a picture of the drawn size; then how long bringing a 1 GB movie into
// the media folder takes, beside cp of the same file. A later paint's goal, whose
// bare draw is a small part of its work, is a frame at 60 Hz; the movie's is a
// ratio to cp. Everything is made in a temporary folder and removed at the end.
#include "../BenchCore.h"
#include "app/widgets/Application.h"
#include "editor/MediaStore.h"
#include "editor/PicCtr.h"
#include "panels/mediaPicture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPaints = 50;
constexpr qint64 kMovieMB = 1024;

// A photograph-like JPEG: smooth colour with fine noise, so it compresses as photos do.
bool makePhoto(const QString &path)
{
    QImage img(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int n = int(random.bounded(24));
            line[x] = qRgb((x / 24 + n) & 0xff, (y / 16 + n) & 0xff, ((x + y) / 40 + n) & 0xff);
        }
    }
    return img.save(path, "jpeg", 90);
}

void benchPaint(const QTemporaryDir &work)
{
    const QString path = work.filePath(QStringLiteral("Photo.jpg"));
    std::printf("making a 6000 x 4000 JPEG...\n");
    if (!makePhoto(path)) {
        std::printf("  could not write the picture\n");
        return;
    }
    mediaPicture picture = mediaPicture::open(path);
    PicCtr area;
    area.setPictureSource(&picture);
    QImage target(380, 380, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        target.fill(Qt::transparent);
        area.showPic()->render(&target);
    };
    const double first = Bench::msOf(paint);
    QList<double> later;
    for (int i = 0; i < kPaints; ++i)
        later << Bench::msOf(paint);
    const QSize drawn = PicCtr::SetPicSize(picture.size());
    QImage scaled(drawn, QImage::Format_RGB32);
    scaled.fill(Qt::gray);
    QList<double> floor;
    for (int i = 0; i < kPaints; ++i)
        floor << Bench::msOf([&] {
            target.fill(Qt::transparent);
            QPainter g(&target);
            g.drawImage(QPoint(0, 0), scaled);
        });
    const double decode = Bench::msOf([&] { picture.imageStretched(drawn); });
    std::printf("drop area, 6000 x 4000 JPEG drawn at %d x %d (%d paints):\n", drawn.width(), drawn.height(), kPaints);
    std::printf("  first paint (decode and scale)   %8.2f ms\n", first);
    Bench::reportPerceived("  later paints, median", Bench::median(later), Bench::median(floor), 16,
                           "a frame at 60 Hz: a repaint within it is never seen to stutter", 34);
    std::printf("  (the floor: a bare draw of the drawn size)\n");
    std::printf("  decoding again, as without cache %8.2f ms\n", decode);
    std::printf("  pictures scaled                  %8d     (1 expected)\n", area.scaleCount());
}

void benchCopy(const QTemporaryDir &work)
{
    const QString source = work.filePath(QStringLiteral("Movie.mov"));
    const QString media = work.filePath(QStringLiteral("Pictures_Movies_Sounds"));
    const QString plain = work.filePath(QStringLiteral("plain"));
    std::printf("making a %lld MB movie file...\n", kMovieMB);
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly)) {
            std::printf("  could not write the file\n");
            return;
        }
        QRandomGenerator random(5);
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 mb = 0; mb < kMovieMB; ++mb) {
            random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
            if (f.write(block) != block.size()) {
                std::printf("  could not write the file\n");
                return;
            }
        }
    }
    Bench::runTool(QStringLiteral("sync"), {});
    const auto clear = [&] {
        QDir(media).removeRecursively();
        QDir(plain).removeRecursively();
        QDir().mkpath(media);
        QDir().mkpath(plain);
        Bench::runTool(QStringLiteral("sync"), {});
    };
    double cp = 1e30, ours = 1e30;
    bool ok = true;
    // Alternating runs, so that both meet the same page cache.
    for (int round = 0; round < 3; ++round) {
        clear();
        cp = std::min(cp, Bench::msOf([&] { ok &= Bench::runTool(QStringLiteral("cp"), {source, plain}); }));
        clear();
        ours = std::min(ours, Bench::msOf([&] { ok &= MediaStore::importFile(source, media).copied; }));
    }
    QDir(media).removeRecursively();
    QDir(plain).removeRecursively();
    QFile::remove(source);
    if (!ok)
        std::printf("  a copy failed\n");
    std::printf("bringing a %lld MB movie into the media folder:\n", kMovieMB);
    std::printf("  cp (floor)           %8.1f ms  %7.1f MB/s\n", cp, kMovieMB / (cp / 1000));
    std::printf("  MediaStore::importFile %6.1f ms  %7.1f MB/s  = %.2f x the time of cp (goal <= 1.5 x: %s)\n", ours,
                kMovieMB / (ours / 1000), ours / cp, Bench::verdict(Bench::ratioMet(ours, cp, 1.5)));
}

} // namespace

int main(int argc, char **argv)
{
    Bench::offscreenUnlessNamed();
    Application app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        std::printf("no temporary folder\n");
        return 1;
    }
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (what.isEmpty() || what == QLatin1String("paint"))
        benchPaint(work);
    if (what.isEmpty() || what == QLatin1String("copy"))
        benchCopy(work);
    return 0;
}
