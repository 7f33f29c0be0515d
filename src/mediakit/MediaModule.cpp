// The media module: Qt Multimedia, Qt Pdf and the speech synthesisers behind
// the plain classes of platform/media/MediaKit.h, loaded on first use.
#include "platform/OnDemandModule.h"
#include "platform/media/MediaKit.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QScopeGuard>
#include <QSoundEffect>
#include <QTextToSpeech>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Every player that plays a media file gets it this way rather than through
// QMediaPlayer::setSource.
void setPlayerFile(QMediaPlayer &player, const QString &path)
{
    // Given a file URL, the framework's streaming thread starts reading, and connecting the
    // decoded stream to the player's output, while setSource is still seeking on this
    // thread; the two take the same two locks in opposite order and can hang the program
    // for good. A device is read only from this thread's event loop, so no data flows, and
    // no output is connected, before setSource has returned.
    static const QString kFileName = QStringLiteral("vendrelPlayerFile");
    QFile *previous = player.findChild<QFile *>(kFileName, Qt::FindDirectChildrenOnly);
    if (path.isEmpty()) {
        player.setSource(QUrl());
    } else {
        auto *file = new QFile(path, &player);
        file->setObjectName(kFileName);
        if (file->open(QIODevice::ReadOnly)) {
            player.setSourceDevice(file, QUrl::fromLocalFile(path));
        } else {
            // Nothing to read, so no stream to connect: the framework reports the failure
            // for the file itself, as it always has.
            delete file;
            player.setSource(QUrl::fromLocalFile(path));
        }
    }
    // Only now does the player no longer read the previous file.
    delete previous;
}

class PlayerImpl : public MediaKit::Player
{
public:
    explicit PlayerImpl(MediaKit::PlayerEvents *events)
    {
        m_player.setAudioOutput(&m_audio);
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_player,
                         [events](qint64 ms) { events->onDuration(ms); });
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_player,
                         [events](qint64 ms) { events->onPosition(ms); });
        QObject::connect(
            &m_player, &QMediaPlayer::playbackStateChanged, &m_player,
            [events](QMediaPlayer::PlaybackState s) { events->onPlaybackState(MediaKit::PlaybackState(s)); });
        QObject::connect(
            &m_player, &QMediaPlayer::errorOccurred, &m_player,
            [events](QMediaPlayer::Error e, const QString &text) { events->onError(MediaKit::PlayerError(e), text); });
    }

    ~PlayerImpl() override
    {
        // Destroyed with a file still loaded, the framework's player can be called back about
        // its decoder's streams while half torn down and crash; emptied first, it has none.
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_player.stop();
        setPlayerFile(m_player, QString());
    }

    void setFile(const QString &path) override { setPlayerFile(m_player, path); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setPosition(qint64 ms) override { m_player.setPosition(ms); }
    qint64 position() const override { return m_player.position(); }
    qint64 duration() const override { return m_player.duration(); }
    MediaKit::PlaybackState playbackState() const override { return MediaKit::PlaybackState(m_player.playbackState()); }
    MediaKit::PlayerError error() const override { return MediaKit::PlayerError(m_player.error()); }
    void setLoops(int loops) override { m_player.setLoops(loops); }
    void setVolume(float volume) override { m_audio.setVolume(volume); }
    QWidget *createVideoOutput(QWidget *parent) override
    {
        auto *video = new QVideoWidget(parent);
        m_player.setVideoOutput(video);
        return video;
    }

private:
    // The output is destroyed after the player that plays into it.
    QAudioOutput m_audio;
    QMediaPlayer m_player;
};

MediaKit::ClipFacts openClip(const QString &path, int timeoutMs)
{
    QMediaPlayer player;
    // Destroyed with a file still loaded, the framework's player can be called back about
    // its decoder's streams while half torn down and crash; emptied first, it has none.
    const auto unload = qScopeGuard([&player] { setPlayerFile(player, QString()); });
    QEventLoop wait;
    // This player has no sound output, so the framework leaves a sound's decoded stream
    // unconnected and calls that a stream error as soon as data flows; whether the error
    // or the loaded state arrives first depends on the machine's speed. A sound track
    // found by then means the file itself opened. (An output is no cure: the framework
    // can deadlock connecting it while setSource seeks.)
    const auto soundOpened = [&] { return player.hasAudio() && !player.hasVideo(); };
    bool failed = false;
    auto settle = [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::InvalidMedia && !soundOpened())
            failed = true;
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia || s == QMediaPlayer::BufferedMedia)
            wait.quit();
    };
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &wait, settle);
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &wait, [&](QMediaPlayer::Error e, const QString &) {
        if (e != QMediaPlayer::NoError) {
            if (!soundOpened())
                failed = true;
            wait.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &wait, [&] {
        failed = true;
        wait.quit();
    });
    setPlayerFile(player, path);
    const auto status = player.mediaStatus();
    if (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::InvalidMedia && !failed)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    else
        settle(status);
    if (failed || (player.error() != QMediaPlayer::NoError && !soundOpened()))
        return {};

    MediaKit::ClipFacts clip;
    clip.opened = true;
    clip.hasVideo = player.hasVideo();
    clip.durationMs = player.duration();
    if (clip.hasVideo) {
        // The framework tells a movie's picture size only with a frame: show the first one, paused.
        QVideoSink sink;
        QEventLoop frame;
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &frame, [&](const QVideoFrame &f) {
            if (f.size().isValid()) {
                clip.videoSize = f.size();
                frame.quit();
            }
        });
        QTimer::singleShot(qMin(timeoutMs, 3000), &frame, &QEventLoop::quit);
        player.setVideoSink(&sink);
        player.pause();
        frame.exec(QEventLoop::ExcludeUserInputEvents);
        player.stop();
        player.setVideoSink(nullptr);
    }
    return clip;
}

class SoundEffectImpl : public MediaKit::SoundEffect
{
public:
    explicit SoundEffectImpl(const QUrl &source) { m_effect.setSource(source); }
    void setVolume(double volume) override { m_effect.setVolume(volume); }
    void play() override { m_effect.play(); }
    bool isBusy() const override { return m_effect.isPlaying() || m_effect.status() == QSoundEffect::Loading; }

private:
    QSoundEffect m_effect;
};

// speech-dispatcher through libspeechd. Qt's speechd backend cancels the same way,
// but it lists every voice of the synthesiser when it is made (seconds with
// espeak-ng's thousands of variants, the window frozen meanwhile) and speaks its
// next phrase the moment it has sent the cancel; here the next phrase waits for
// speech-dispatcher's report that the cancelled one has stopped.
class DispatcherEngine : public MediaKit::SpeechEngine
{
public:
    static std::unique_ptr<MediaKit::SpeechEngine> open(QObject *context)
    {
        SPDConnection *conn = connectWithin(kConnectLimit);
        if (!conn)
            return nullptr;
        auto engine = std::make_unique<DispatcherEngine>(conn, context);
        s_live = engine.get();
        return engine;
    }

    DispatcherEngine(SPDConnection *conn, QObject *context) : m_conn(conn), m_context(context) {}

    ~DispatcherEngine() override
    {
        if (s_live == this)
            s_live = nullptr;
        spd_close(m_conn);
    }

    bool speak(const QString &text) override
    {
        const int id = spd_say(m_conn, SPD_MESSAGE, text.toUtf8().constData());
        m_current = id;
        return id >= 0;
    }

    void cancel() override { spd_cancel(m_conn); }

private:
    // Long enough for speech-dispatcher to be started on a loaded machine.
    static constexpr std::chrono::seconds kConnectLimit{5};

    // A connection that reports the end of each phrase, or null. Made on a thread of its
    // own: libspeechd waits for speech-dispatcher's every answer without a time limit, and
    // a speech-dispatcher that accepts connections but no longer answers (one stuck
    // shutting down) would freeze the window for good. Past the limit the program is
    // silent; the connection, should it come, is closed.
    static SPDConnection *connectWithin(std::chrono::milliseconds limit)
    {
        struct Attempt
        {
            std::mutex mutex;
            std::condition_variable finished;
            bool done = false;
            bool abandoned = false;
            SPDConnection *conn = nullptr;
        };
        auto attempt = std::make_shared<Attempt>();
        std::thread([attempt] {
            char *error = nullptr;
            // The address comes from SPEECHD_ADDRESS or the user's default socket; a
            // speech-dispatcher that is installed but not running is started, as for every client.
            SPDConnection *conn = spd_open2("vendrel", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
            free(error);
            if (conn) {
                conn->callback_end = &DispatcherEngine::onEvent;
                conn->callback_cancel = &DispatcherEngine::onEvent;
                if (spd_set_notification_on(conn, SPD_END) != 0 || spd_set_notification_on(conn, SPD_CANCEL) != 0) {
                    spd_close(conn);
                    conn = nullptr;
                }
            }
            std::lock_guard lock(attempt->mutex);
            if (attempt->abandoned) {
                if (conn)
                    spd_close(conn);
                return;
            }
            attempt->conn = conn;
            attempt->done = true;
            attempt->finished.notify_all();
        }).detach();
        std::unique_lock lock(attempt->mutex);
        if (!attempt->finished.wait_for(lock, limit, [&] { return attempt->done; })) {
            attempt->abandoned = true;
            return nullptr;
        }
        return attempt->conn;
    }

    // Runs in libspeechd's listening thread.
    static void onEvent(size_t msgId, size_t, SPDNotificationType)
    {
        DispatcherEngine *engine = s_live;
        if (!engine)
            return;
        QPointer<QObject> context = engine->m_context;
        QMetaObject::invokeMethod(
            engine->m_context,
            [context, msgId] {
                // The message id is set before this runs: spd_say returns it in
                // the GUI thread before the GUI thread handles queued calls.
                DispatcherEngine *live = s_live;
                if (!context || !live || live->m_current < 0 || size_t(live->m_current) != msgId)
                    return;
                live->m_current = -1;
                if (live->done)
                    live->done();
            },
            Qt::QueuedConnection);
    }

    static inline DispatcherEngine *s_live = nullptr;
    SPDConnection *m_conn;
    QObject *m_context;
    int m_current = -1; // the message being spoken, read and written in the GUI thread only
};

// Qt's default synthesiser, on systems whose Qt speaks through something other than speech-dispatcher.
class QtEngine : public MediaKit::SpeechEngine
{
public:
    static std::unique_ptr<MediaKit::SpeechEngine> open(QObject *context)
    {
        // Qt's speechd backend is its default here: it would only try the
        // speech-dispatcher just found unreachable, seconds more of waiting.
        if (QTextToSpeech::availableEngines().contains(QLatin1String("speechd")))
            return nullptr;
        auto *tts = new QTextToSpeech(context);
        if (tts->state() == QTextToSpeech::Error) {
            delete tts;
            return nullptr;
        }
        return std::make_unique<QtEngine>(tts);
    }

    explicit QtEngine(QTextToSpeech *tts) : m_tts(tts)
    {
        QObject::connect(m_tts, &QTextToSpeech::stateChanged, m_tts, [this](QTextToSpeech::State st) {
            if ((st == QTextToSpeech::Ready || st == QTextToSpeech::Error) && m_speaking) {
                m_speaking = false;
                if (done)
                    done();
            }
        });
    }

    ~QtEngine() override { delete m_tts; }

    bool speak(const QString &text) override
    {
        m_speaking = true;
        m_tts->say(text);
        return m_tts->state() != QTextToSpeech::Error;
    }

    void cancel() override { m_tts->stop(); }

private:
    QTextToSpeech *m_tts;
    bool m_speaking = false;
};

class KitImpl : public MediaKit::Kit
{
public:
    std::unique_ptr<MediaKit::Player> newPlayer(MediaKit::PlayerEvents *events) override
    {
        return std::make_unique<PlayerImpl>(events);
    }
    MediaKit::ClipFacts openClip(const QString &path, int timeoutMs) override { return ::openClip(path, timeoutMs); }
    std::unique_ptr<MediaKit::SoundEffect> newSoundEffect(const QUrl &source) override
    {
        return std::make_unique<SoundEffectImpl>(source);
    }
    bool hasSoundOutput() override { return !QMediaDevices::audioOutputs().isEmpty(); }
    QSizeF pdfPageSize(const QString &path) override
    {
        QPdfDocument doc;
        if (doc.load(path) != QPdfDocument::Error::None || doc.pageCount() < 1)
            return {};
        return doc.pagePointSize(0);
    }
    QImage pdfPage(const QString &path, QSize size) override
    {
        QPdfDocument doc;
        if (doc.load(path) != QPdfDocument::Error::None || doc.pageCount() < 1 || size.isEmpty())
            return {};
        const QImage page = doc.render(0, size);
        if (page.isNull())
            return {};
        // PDF pages have no background of their own.
        QImage out(page.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter g(&out);
        g.drawImage(0, 0, page);
        return out;
    }
    std::unique_ptr<MediaKit::SpeechEngine> openSpeechEngine(QObject *context) override
    {
        if (auto engine = DispatcherEngine::open(context))
            return engine;
        return QtEngine::open(context);
    }
};

} // namespace

VENDREL_MODULE_ENTRIES(vendrelMediaKit, MediaKit::Kit, MediaKit::kVersion, KitImpl)
