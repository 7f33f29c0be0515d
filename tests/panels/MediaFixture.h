#pragma once

// A media folder of the test's own making, with the preferences and a one-question
// quiz that the question panel parts read and write.

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/vdrQuiz.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include "support/TestBase.h"

#include <cmath>

namespace MediaFixture {

// Fresh preferences, an empty media folder and a quiz whose current question is
// a choice question with the given media names list. Returns the media folder.
inline QString reset(const QString &mediaNames = QString(), quint8 kind = 0)
{
    Globals::gPrefs = std::make_shared<vdrPrefs>(vdrPrefs::NoLoad{});
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/NWS";
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/Pictures_Movies_Sounds");
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Test.vdr2"));
    quiz->getMyData().append(qData(kind));
    quiz->curQNum = 0;
    quiz->setMediaNames(mediaNames);
    Globals::gCurQuiz = quiz;
    return Globals::gPrefs->getDefaultLocations(1);
}

inline QString mediaFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/NWS/Pictures_Movies_Sounds";
}

inline QString pathOf(const QString &name)
{
    return mediaFolder() + u'/' + name;
}

// A picture of size with a red left half and a blue right half.
inline QString writePicture(const QString &name, QSize size = QSize(200, 100), const char *format = nullptr)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QPainter(&img).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    img.save(pathOf(name), format);
    return pathOf(name);
}

// A one-page PDF with a filled black square on white.
inline QString writePdf(const QString &name)
{
    QPdfWriter pdf(pathOf(name));
    pdf.setPageSize(QPageSize(QPageSize::A6));
    QPainter g(&pdf);
    g.fillRect(QRect(0, 0, pdf.width() / 2, pdf.height() / 2), Qt::black);
    g.end();
    return pathOf(name);
}

// Half a second of a quiet 440 Hz tone, 8 kHz mono 16-bit PCM.
inline QString writeWav(const QString &name)
{
    const int rate = 8000, n = rate / 2;
    QByteArray pcm;
    for (int i = 0; i < n; ++i) {
        const qint16 v = qint16(2000 * std::sin(2 * M_PI * 440 * i / rate));
        pcm.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    QFile f(pathOf(name));
    f.open(QIODevice::WriteOnly);
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    f.write("RIFF");
    s << quint32(36 + pcm.size());
    f.write("WAVEfmt ");
    s << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    f.write("data");
    s << quint32(pcm.size());
    f.write(pcm);
    return pathOf(name);
}

// Two seconds of a 160 x 120 test picture as Motion-JPEG in AVI, made by GStreamer's
// command-line tool; empty when the tool is not installed.
inline QString writeMovie(const QString &name)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (tool.isEmpty())
        return QString();
    const QString args = QStringLiteral("-q videotestsrc num-buffers=30 ! video/x-raw,width=160,height=120,"
                                        "framerate=15/1 ! jpegenc ! avimux ! filesink location=") +
                         pathOf(name);
    if (QProcess::execute(tool, QProcess::splitCommand(args)) != 0)
        return QString();
    return pathOf(name);
}

inline QString writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile f(pathOf(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return pathOf(name);
}

} // namespace MediaFixture

// The panel parts' tests: every test function starts from a fresh environment,
// fresh preferences and an empty media folder, and fails on unexpected dialogs.
class PanelTest : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<TestEnvironment> env;
    // Runs after the fresh start of each test function.
    virtual void prepare() {}

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        Globals::gIsTesting = false;
        Globals::gSpeechOn = false;
        MediaFixture::reset();
        env->prompter.clear(); // the quiz's note that it has no category folder here
        prepare();
    }
    void cleanup()
    {
        env->checkNoUnexpectedDialogs();
        env.reset();
    }
};
