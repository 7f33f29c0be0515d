// The sound cues, played on a thread of their own.
#include "platform/media/CueSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

namespace {

// The thread the cues play on. A QSoundEffect feeds its sound to the server from the
// thread it lives on, 20 ms at a time: on the interface thread a cue waits out whatever
// holds that thread (the first media file a run opens holds it for most of a second),
// and a time-out's chime would come late.
class CueThread
{
public:
    // Where a cue's plays live; started on first use, stopped as the application ends.
    static QObject *home()
    {
        if (!s_cues) {
            s_cues = new CueThread;
            qAddPostRoutine([] {
                delete s_cues;
                s_cues = nullptr;
            });
        }
        return s_cues->m_home;
    }

private:
    CueThread()
    {
        m_thread.setObjectName(QStringLiteral("cues"));
        m_home = new QObject;
        m_home->moveToThread(&m_thread);
        m_thread.start();
    }
    ~CueThread()
    {
        // The plays under way go on the thread they live on, and so do the sinks they
        // let go later.
        QMetaObject::invokeMethod(
            m_home,
            [this] {
                delete m_home;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    static inline CueThread *s_cues = nullptr;
    QThread m_thread;
    QObject *m_home = nullptr;
};

// How long a cue file sounds before the silence it ends in: the last of its 16-bit PCM
// samples above -60 dB. Zero when the file is not such a WAV file.
std::chrono::milliseconds audibleLength(const QUrl &source)
{
    QFile file(source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path() : source.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wav = file.readAll();
    const auto word = [&](qsizetype at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | quint8(wav.at(at + i));
        return v;
    };
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return {};
    quint32 rate = 0, channels = 0, bits = 0;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const qsizetype size = word(at + 4, 4);
        const qsizetype body = at + 8;
        if (body + size > wav.size())
            return {};
        if (id == "fmt " && size >= 16) {
            if (word(body, 2) != 1) // PCM
                return {};
            channels = word(body + 2, 2);
            rate = word(body + 4, 4);
            bits = word(body + 14, 2);
        } else if (id == "data" && bits == 16 && channels > 0 && rate > 0) {
            qsizetype last = -1;
            for (qsizetype i = 0; i + 1 < size; i += 2)
                if (std::abs(qint16(word(body + i, 2))) > 32)
                    last = i / 2;
            return std::chrono::milliseconds((last + 1) / channels * 1000 / rate);
        }
        at = body + size + (size & 1);
    }
    return {};
}

// Far past the longest cue.
constexpr std::chrono::seconds kLongestPlay{10};
// From the play to the sound coming out: the stream made and started, and the sound
// card's latency.
constexpr std::chrono::milliseconds kToTheSpeaker{120};

} // namespace

// A cue, each play of it a QSoundEffect of its own on the cues' thread, let go once it
// has played.
//
// One QSoundEffect played again and again falls silent: it keeps the one QAudioSink it
// made, and Qt 6.4's PulseAudio sink, started again, asks the server for the buffer
// length its last stream was given, of which the server grants about two thirds. After
// a few plays (sooner when other streams play meanwhile: a countdown game's sounds, a
// question's own sound) the buffer holds less than the 20 ms the sink writes at a time
// plus the prebuffer the server waits for; the stream never starts, and the effect
// reports itself playing for good. A new one starts from the server's own buffer
// length. Qt's sample cache keeps the decoded sound, so a play decodes nothing.
//
// A QSoundEffect stops its stream as soon as it has handed over the last of its sound,
// and Qt's PulseAudio sink then drops what the server has not played yet: the server's
// buffer (about 150 ms) and what the sound card's latency holds (about 100 ms). So the
// cue files end in 400 ms of silence, and a cue counts as busy while its sound proper
// may still be coming out, not through that silence.
CueSound::CueSound(const QUrl &source) : m_source(source), m_audible(audibleLength(source)) {}

void CueSound::setVolume(double volume)
{
    m_volume = float(volume);
}

void CueSound::play()
{
    // Busy from here, before the cues' thread has begun it.
    m_busy->fetch_add(1);
    m_sinceLastPlay.start();
    QObject *home = CueThread::home();
    QMetaObject::invokeMethod(home, [home, source = m_source, volume = m_volume, busy = m_busy] {
        auto *voice = new QSoundEffect(home);
        auto done = std::make_shared<bool>(false);
        // Ends the play once, however it ends.
        const auto finish = [voice, done, busy] {
            if (*done)
                return;
            *done = true;
            busy->fetch_sub(1);
            voice->deleteLater();
        };
        // It stops playing once the whole sound, silence and all, is handed to the server.
        QObject::connect(voice, &QSoundEffect::playingChanged, voice, [voice, finish] {
            if (!voice->isPlaying())
                finish();
        });
        QObject::connect(voice, &QSoundEffect::statusChanged, voice, [voice, finish] {
            if (voice->status() == QSoundEffect::Error)
                finish();
        });
        // A play whose output never comes is not kept for good.
        QTimer::singleShot(kLongestPlay, voice, [voice, finish] {
            voice->stop();
            finish();
        });
        voice->setSource(source);
        voice->setVolume(volume);
        voice->play();
        if (!voice->isPlaying())
            finish();
    });
}

bool CueSound::isBusy() const
{
    if (m_busy->load() == 0)
        return false;
    // A file of unknown make counts as busy for as long as it plays.
    return m_audible.count() == 0 || m_sinceLastPlay.elapsed() < (m_audible + kToTheSpeaker).count();
}
