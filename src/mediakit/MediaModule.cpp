// The media module: Qt Multimedia, Qt Pdf and the speech synthesisers behind
// the plain classes of platform/media/MediaKit.h, loaded on first use.
#include "platform/OnDemandModule.h"
#include "platform/media/MediaKit.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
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
#include <QThread>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <libspeechd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
class SoundEffectImpl : public MediaKit::SoundEffect
{
public:
    explicit SoundEffectImpl(const QUrl &source) : m_source(source), m_audible(audibleLength(source)) {}
    void setVolume(double volume) override { m_volume = float(volume); }
    void play() override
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
    bool isBusy() const override
    {
        if (m_busy->load() == 0)
            return false;
        // A file of unknown make counts as busy for as long as it plays.
        return m_audible.count() == 0 || m_sinceLastPlay.elapsed() < (m_audible + kToTheSpeaker).count();
    }

private:
    // Far past the longest cue.
    static constexpr std::chrono::seconds kLongestPlay{10};
    // From the play to the sound coming out: the stream made and started, and the sound
    // card's latency.
    static constexpr std::chrono::milliseconds kToTheSpeaker{120};

    QUrl m_source;
    std::chrono::milliseconds m_audible;
    float m_volume = 1.0f;
    // The plays of this cue begun and not yet ended, counted on both threads.
    std::shared_ptr<std::atomic<int>> m_busy = std::make_shared<std::atomic<int>>(0);
    QElapsedTimer m_sinceLastPlay;
};

// A phrase as the speech markup speech-dispatcher hands espeak-ng: each line a part,
// a pause of its own between each two. Read as plain text, "Answer A. Chloroplast" is one
// run, "A." taken for an initial; and line breaks cannot carry the pause, for espeak-ng
// handed a phrase with line breaks just after a cancel goes on with the cancelled one.
QByteArray speechMarkup(const QString &text)
{
    static const QString kPause = QStringLiteral("<break time=\"350ms\"/>");
    QString markup = QStringLiteral("<speak>");
    const QStringList parts = text.split(u'\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            markup += kPause;
        // The text is the quiz's: it is read, never taken for markup.
        markup += parts[i].toHtmlEscaped();
    }
    markup += QStringLiteral("</speak>");
    return markup.toUtf8();
}

// speech-dispatcher through libspeechd. Qt's speechd backend lists every voice of the
// synthesiser when it is made (seconds with espeak-ng's thousands of variants) and speaks
// its next phrase the moment it has sent a cancel; here the next phrase waits for
// speech-dispatcher's report that the cancelled one has stopped.
//
// libspeechd waits for each of speech-dispatcher's answers without a time limit, and a
// speech-dispatcher may be slow to start on a loaded machine or take connections and
// never answer (one stuck shutting down). So every call to it runs on a thread of the
// engine's own, in the order asked; the GUI thread hands jobs over without waiting and
// hears back through queued calls on the context object.
class DispatcherEngine : public MediaKit::SpeechEngine
{
public:
    explicit DispatcherEngine(QObject *context) : m_link(std::make_shared<Link>()), m_state(std::make_shared<State>())
    {
        m_link->context = context;
        m_link->state = m_state;
        m_state->engine = this;
        m_state->link = m_link;
        std::thread(&DispatcherEngine::run, m_link).detach();
        // Past the limit the program is silent; a connection that comes later is closed.
        QTimer::singleShot(kConnectLimit, context, [state = std::weak_ptr<State>(m_state)] {
            if (auto s = state.lock(); s && !s->connected)
                s->fail();
        });
    }

    ~DispatcherEngine() override
    {
        {
            std::lock_guard lock(m_link->mutex);
            m_link->ending = true;
            m_link->jobs.clear();
        }
        m_link->wake.notify_all();
        std::lock_guard lock(s_listenerMutex);
        if (s_listener.lock() == m_link)
            s_listener.reset();
    }

    bool speak(const QString &text) override
    {
        State &s = *m_state;
        if (s.failed)
            return false;
        s.token = ++s.lastToken;
        s.id = -1;
        s.endedEarly.clear();
        {
            std::lock_guard lock(m_link->mutex);
            m_link->jobs.push_back({false, speechMarkup(text), s.token});
        }
        m_link->wake.notify_all();
        return true;
    }

    void cancel() override
    {
        State &s = *m_state;
        if (s.token == 0)
            return;
        bool unsent = false;
        {
            std::lock_guard lock(m_link->mutex);
            unsent = dropPhrases();
            if (!unsent)
                m_link->jobs.push_back({true, {}, 0});
        }
        m_link->wake.notify_all();
        // A phrase that never reached speech-dispatcher has ended here; the caller hears so
        // as it would from speech-dispatcher, after it has returned.
        if (unsent)
            QMetaObject::invokeMethod(
                m_link->context,
                [state = std::weak_ptr<State>(m_state), token = s.token] {
                    if (auto st = state.lock(); st && st->token == token)
                        st->finish();
                },
                Qt::QueuedConnection);
    }

    void cancelAndWait(std::chrono::milliseconds limit) override
    {
        State &s = *m_state;
        s.token = 0;
        std::unique_lock lock(m_link->mutex);
        dropPhrases();
        // Not connected, nothing of ours is with speech-dispatcher. Connected, a phrase
        // may be, also one whose end was never reported.
        if (!s.connected || s.failed)
            return;
        m_link->jobs.push_back({true, {}, 0});
        const quint64 asked = ++m_link->cancelsAsked;
        m_link->wake.notify_all();
        m_link->cancelled.wait_for(lock, limit, [&] { return m_link->cancelsDone >= asked || m_link->ending; });
    }

private:
    // Long enough for speech-dispatcher to be started on a loaded machine.
    static constexpr std::chrono::seconds kConnectLimit{5};

    struct State;
    struct Job
    {
        bool cancel = false;
        QByteArray markup;
        quint64 token = 0;
    };
    // What the engine's thread, libspeechd's listening thread and the GUI thread share.
    struct Link
    {
        std::mutex mutex;                  // guards the fields below it
        std::condition_variable wake;      // a job came, or the end
        std::condition_variable cancelled; // a cancel has reached speech-dispatcher
        std::deque<Job> jobs;
        quint64 cancelsAsked = 0;
        quint64 cancelsDone = 0;
        bool ending = false;
        // Set before the thread starts and never changed.
        QObject *context = nullptr;
        std::weak_ptr<State> state;
    };
    // The GUI thread's side, touched in the GUI thread only.
    struct State
    {
        DispatcherEngine *engine = nullptr;
        std::shared_ptr<Link> link;
        bool connected = false;
        bool failed = false;
        quint64 lastToken = 0;
        quint64 token = 0;              // the phrase handed over and not yet ended, 0 when none
        int id = -1;                    // its message, once speech-dispatcher has taken it
        std::vector<size_t> endedEarly; // ends reported before the phrase's message was known

        void fail()
        {
            if (failed)
                return;
            failed = true;
            token = 0;
            {
                std::lock_guard lock(link->mutex);
                link->ending = true;
                link->jobs.clear();
            }
            link->wake.notify_all();
            link->cancelled.notify_all();
            if (engine->lost)
                engine->lost();
        }
        void started(quint64 phrase, int message)
        {
            if (phrase != token)
                return;
            if (message < 0 || std::find(endedEarly.begin(), endedEarly.end(), size_t(message)) != endedEarly.end()) {
                finish();
                return;
            }
            id = message;
            endedEarly.clear();
        }
        void ended(size_t message)
        {
            if (token == 0)
                return;
            if (id < 0)
                endedEarly.push_back(message);
            else if (size_t(id) == message)
                finish();
        }
        void finish()
        {
            token = 0;
            id = -1;
            if (engine->done)
                engine->done();
        }
    };

    // Drops the phrases not yet sent, with the mutex held; true when one was dropped.
    bool dropPhrases()
    {
        const auto before = m_link->jobs.size();
        std::erase_if(m_link->jobs, [](const Job &j) { return !j.cancel; });
        return m_link->jobs.size() != before;
    }

    // Runs f with the GUI thread's side, later, in the GUI thread; never once the engine is gone.
    static void post(const std::shared_ptr<Link> &link, std::function<void(State &)> f)
    {
        std::lock_guard lock(link->mutex);
        if (link->ending)
            return;
        QMetaObject::invokeMethod(
            link->context,
            [state = link->state, f = std::move(f)] {
                if (auto s = state.lock())
                    f(*s);
            },
            Qt::QueuedConnection);
    }

    static void run(std::shared_ptr<Link> link)
    {
        char *error = nullptr;
        // The address comes from SPEECHD_ADDRESS or the user's default socket; a
        // speech-dispatcher that is installed but not running is started, as for every client.
        SPDConnection *conn = spd_open2("vendrel", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        free(error);
        if (conn) {
            conn->callback_end = &DispatcherEngine::onEvent;
            conn->callback_cancel = &DispatcherEngine::onEvent;
            if (spd_set_data_mode(conn, SPD_DATA_SSML) != 0 || spd_set_notification_on(conn, SPD_END) != 0 ||
                spd_set_notification_on(conn, SPD_CANCEL) != 0) {
                spd_close(conn);
                conn = nullptr;
            }
        }
        if (conn) {
            std::lock_guard lock(s_listenerMutex);
            s_listener = link;
        }
        post(link, [ok = conn != nullptr](State &s) {
            if (!ok)
                s.fail();
            else if (!s.failed)
                s.connected = true;
        });
        if (!conn)
            return;
        for (;;) {
            std::unique_lock lock(link->mutex);
            link->wake.wait(lock, [&] { return link->ending || !link->jobs.empty(); });
            if (link->ending)
                break;
            const Job job = link->jobs.front();
            link->jobs.pop_front();
            lock.unlock();
            if (job.cancel) {
                spd_cancel(conn);
                lock.lock();
                ++link->cancelsDone;
                link->cancelled.notify_all();
            } else {
                const int id = spd_say(conn, SPD_MESSAGE, job.markup.constData());
                post(link, [token = job.token, id](State &s) { s.started(token, id); });
            }
        }
        {
            std::lock_guard lock(s_listenerMutex);
            if (s_listener.lock() == link)
                s_listener.reset();
        }
        spd_cancel(conn);
        spd_close(conn);
    }

    // Runs in libspeechd's listening thread, which gives no word of the connection:
    // the one engine that is connected hears it.
    static void onEvent(size_t msgId, size_t, SPDNotificationType)
    {
        std::lock_guard lock(s_listenerMutex);
        if (auto link = s_listener.lock())
            post(link, [msgId](State &s) { s.ended(msgId); });
    }

    static inline std::mutex s_listenerMutex;
    static inline std::weak_ptr<Link> s_listener; // guarded by s_listenerMutex

    std::shared_ptr<Link> m_link;
    std::shared_ptr<State> m_state;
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
    void cancelAndWait(std::chrono::milliseconds) override { m_tts->stop(); }

private:
    QTextToSpeech *m_tts;
    bool m_speaking = false;
};

// speech-dispatcher when it answers; otherwise Qt's default synthesiser, should that be
// another one, with the phrase that was waiting for speech-dispatcher.
class FirstReachableEngine : public MediaKit::SpeechEngine
{
public:
    explicit FirstReachableEngine(QObject *context) : m_context(context)
    {
        use(std::make_unique<DispatcherEngine>(context));
    }

    bool speak(const QString &text) override
    {
        if (!m_active || !m_active->speak(text))
            return false;
        m_waiting = text;
        return true;
    }
    void cancel() override
    {
        if (m_active)
            m_active->cancel();
    }
    void cancelAndWait(std::chrono::milliseconds limit) override
    {
        m_waiting.clear();
        if (m_active)
            m_active->cancelAndWait(limit);
    }

private:
    void use(std::unique_ptr<MediaKit::SpeechEngine> engine)
    {
        m_active = std::move(engine);
        m_active->done = [this] {
            m_waiting.clear();
            if (done)
                done();
        };
        m_active->lost = [this] { fallBack(); };
    }

    void fallBack()
    {
        // The engine that gave up is in the middle of telling so: it is kept, not destroyed.
        m_spent = std::move(m_active);
        if (auto qt = QtEngine::open(m_context)) {
            use(std::move(qt));
            if (!m_waiting.isEmpty() && !m_active->speak(m_waiting) && done)
                done();
            return;
        }
        if (lost)
            lost();
    }

    QObject *m_context;
    std::unique_ptr<MediaKit::SpeechEngine> m_active;
    std::unique_ptr<MediaKit::SpeechEngine> m_spent;
    QString m_waiting; // handed over and not yet ended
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
        return std::make_unique<FirstReachableEngine>(context);
    }
};

} // namespace

VENDREL_MODULE_ENTRIES(vendrelMediaKit, MediaKit::Kit, MediaKit::kVersion, KitImpl)
