// The sound cues, played from the sound server's sample cache.
#include "platform/media/CueSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

// A cue's sound, read once from its WAV file, and what the sound server has of it.
struct CueSound::Sample
{
    // Its name in the sound server's sample cache.
    QByteArray name;
    // Its rate, sample type and channels, as the server is told them.
    pa_sample_spec format{};
    // Its samples; empty when the file is no 8- or 16-bit PCM WAV file.
    QByteArray pcm;
    // How long it sounds before the silence it ends in.
    std::chrono::milliseconds audible{};

    // Under the main loop's lock:
    bool cached = false;             // in the server's cache for this connection
    pa_stream *upload = nullptr;     // being put there
    qsizetype sent = 0;              // of pcm, by the upload
    std::vector<pa_volume_t> queued; // plays asked for before it was there

    // The plays asked for, and the last of them known not to sound: read by the
    // interface thread, counted on both.
    std::atomic<quint64> asked = 0;
    std::atomic<quint64> silent = 0;

    void silence() { silent.store(asked.load()); }
};

namespace {

using Sample = CueSound::Sample;

// Reads a cue file (from the resources when the URL says qrc:) as the server takes it.
std::shared_ptr<Sample> readCue(const QUrl &source)
{
    auto sound = std::make_shared<Sample>();
    sound->name = "vendrel-" + source.fileName().toUtf8();
    QFile file(source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path() : source.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return sound;
    const QByteArray wav = file.readAll();
    const auto word = [&](qsizetype at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | quint8(wav.at(at + i));
        return v;
    };
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return sound;
    quint32 rate = 0, channels = 0, bits = 0;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const qsizetype size = word(at + 4, 4);
        const qsizetype body = at + 8;
        if (body + size > wav.size())
            return sound;
        if (id == "fmt " && size >= 16) {
            if (word(body, 2) != 1) // PCM
                return sound;
            channels = word(body + 2, 2);
            rate = word(body + 4, 4);
            bits = word(body + 14, 2);
        } else if (id == "data" && (bits == 8 || bits == 16) && channels > 0 && channels <= PA_CHANNELS_MAX &&
                   rate > 0 && rate <= PA_RATE_MAX) {
            sound->format = {bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, rate, quint8(channels)};
            const int frame = int(channels * bits / 8);
            sound->pcm = wav.mid(body, size - size % frame);
            // The last sample above -60 dB.
            qsizetype last = -1;
            for (qsizetype i = 0; i * (bits / 8) < sound->pcm.size(); ++i) {
                const int s = bits == 8 ? (int(quint8(sound->pcm.at(i))) - 128) * 256 : qint16(word(body + 2 * i, 2));
                if (std::abs(s) > 32)
                    last = i;
            }
            sound->audible = std::chrono::milliseconds((last + 1) / channels * 1000 / rate);
            return sound;
        }
        at = body + size + (size & 1);
    }
    return sound;
}

// The one connection to the sound server that the cues play through, made with the
// first cue and ended as the application ends. Each cue's sound is put into the
// server's sample cache once; every play of it is then one request, which the server
// mixes in itself. No output of ours plays it, so none is left that the server could
// call back once gone: everything libpulse's thread is handed (the connection, the
// uploads, the sounds) lives until that thread is stopped and joined.
//
// Not Qt Multimedia's QSoundEffect: one reused falls silent on Qt 6.4's PulseAudio sink,
// and one made for each play crashes the program now and then. Its sink, when the
// server's buffer runs dry at the end of the sound (a busy machine), asks the server to
// drain the stream, with itself as the answer's receiver; closing the sink does not
// withdraw the request, so a play let go before the answer came has it delivered on
// libpulse's thread to a sink already freed.
class CueServer
{
public:
    // Null once the application has ended.
    static CueServer *instance()
    {
        if (!s_server && !s_ended && qApp) {
            s_server = new CueServer;
            qAddPostRoutine([] {
                delete s_server;
                s_server = nullptr;
                s_ended = true;
            });
        }
        return s_server;
    }

    // Keeps the sound for the run: libpulse's thread may name it until the end.
    void adopt(const std::shared_ptr<Sample> &sound)
    {
        pa_threaded_mainloop_lock(m_loop);
        m_sounds.push_back(sound);
        pa_threaded_mainloop_unlock(m_loop);
    }

    void play(Sample *sound, double volume)
    {
        const pa_volume_t v = volume <= 0 ? PA_VOLUME_MUTED : pa_sw_volume_from_linear(qMin(volume, 1.0));
        pa_threaded_mainloop_lock(m_loop);
        // A server that went away, or was not there, is looked for again now and then.
        if (!m_context || (m_failed && m_sinceFailure.elapsed() >= kRetryMs))
            connect();
        if (m_failed) {
            sound->silence();
        } else {
            sound->queued.push_back(v);
            if (m_ready)
                send(sound);
        }
        pa_threaded_mainloop_unlock(m_loop);
    }

private:
    // How long a server that could not be reached is left alone.
    static constexpr qint64 kRetryMs = 3000;

    CueServer() : m_loop(pa_threaded_mainloop_new())
    {
        pa_threaded_mainloop_set_name(m_loop, "cues");
        pa_threaded_mainloop_start(m_loop);
    }

    ~CueServer()
    {
        pa_threaded_mainloop_lock(m_loop);
        drop();
        pa_threaded_mainloop_unlock(m_loop);
        pa_threaded_mainloop_stop(m_loop); // joins its thread
        if (m_context)
            pa_context_unref(m_context);
        for (pa_stream *s : m_spentUploads)
            pa_stream_unref(s);
        pa_threaded_mainloop_free(m_loop);
    }

    // With the lock held.
    void connect()
    {
        drop();
        if (m_context)
            pa_context_unref(m_context);
        m_failed = false;
        m_ready = false;
        pa_proplist *props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Vendrel");
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "event");
        m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Vendrel", props);
        pa_proplist_free(props);
        pa_context_set_state_callback(m_context, &CueServer::contextChanged, this);
        // The desktop's sound server, never one started for the cues.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            fail();
    }

    // The connection is lost or ends: no play waits for it. With the lock held.
    void drop()
    {
        for (const auto &sound : m_sounds) {
            if (sound->upload) {
                pa_stream_set_state_callback(sound->upload, nullptr, nullptr);
                pa_stream_set_write_callback(sound->upload, nullptr, nullptr);
                pa_stream_disconnect(sound->upload);
                m_spentUploads.push_back(sound->upload);
                sound->upload = nullptr;
            }
            sound->cached = false;
            if (!sound->queued.empty()) {
                sound->queued.clear();
                sound->silence();
            }
        }
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
        }
    }

    void fail()
    {
        drop();
        m_failed = true;
        m_ready = false;
        m_sinceFailure.start();
    }

    // Plays what is queued for the sound, putting it into the cache first. With the lock held.
    void send(Sample *sound)
    {
        if (sound->pcm.isEmpty()) {
            sound->queued.clear();
            sound->silence();
            return;
        }
        if (!sound->cached) {
            if (!sound->upload)
                upload(sound);
            return;
        }
        for (const pa_volume_t v : sound->queued) {
            pa_operation *o =
                pa_context_play_sample(m_context, sound->name.constData(), nullptr, v, &CueServer::played, sound);
            if (o)
                pa_operation_unref(o);
            else
                sound->silence();
        }
        sound->queued.clear();
    }

    void upload(Sample *sound)
    {
        sound->sent = 0;
        sound->upload = pa_stream_new(m_context, sound->name.constData(), &sound->format, nullptr);
        if (!sound->upload) {
            sound->queued.clear();
            sound->silence();
            return;
        }
        pa_stream_set_state_callback(sound->upload, &CueServer::uploadChanged, this);
        pa_stream_set_write_callback(sound->upload, &CueServer::uploadWanted, sound);
        if (pa_stream_connect_upload(sound->upload, size_t(sound->pcm.size())) < 0) {
            pa_stream_set_state_callback(sound->upload, nullptr, nullptr);
            pa_stream_set_write_callback(sound->upload, nullptr, nullptr);
            pa_stream_unref(sound->upload);
            sound->upload = nullptr;
            sound->queued.clear();
            sound->silence();
        }
    }

    // libpulse's thread, with the lock held, from here on.
    static void contextChanged(pa_context *c, void *self)
    {
        auto *server = static_cast<CueServer *>(self);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            server->m_ready = true;
            for (const auto &sound : server->m_sounds)
                if (!sound->queued.empty())
                    server->send(sound.get());
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            server->fail();
            break;
        default:
            break;
        }
    }

    static void uploadWanted(pa_stream *s, size_t length, void *data)
    {
        auto *sound = static_cast<Sample *>(data);
        const size_t n = qMin(length, size_t(sound->pcm.size() - sound->sent));
        if (n > 0 && pa_stream_write(s, sound->pcm.constData() + sound->sent, n, nullptr, 0, PA_SEEK_RELATIVE) == 0)
            sound->sent += qsizetype(n);
        if (sound->sent == sound->pcm.size())
            pa_stream_finish_upload(s);
    }

    void uploadChanged(pa_stream *s)
    {
        Sample *sound = nullptr;
        for (const auto &each : m_sounds)
            if (each->upload == s)
                sound = each.get();
        if (!sound)
            return;
        const pa_stream_state_t state = pa_stream_get_state(s);
        if (state != PA_STREAM_TERMINATED && state != PA_STREAM_FAILED)
            return;
        // Finished, the upload's stream ends; the sound is in the cache.
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_set_write_callback(s, nullptr, nullptr);
        m_spentUploads.push_back(s);
        sound->upload = nullptr;
        sound->cached = state == PA_STREAM_TERMINATED && sound->sent == sound->pcm.size();
        if (sound->cached) {
            send(sound);
        } else {
            sound->queued.clear();
            sound->silence();
        }
    }
    static void uploadChanged(pa_stream *s, void *self) { static_cast<CueServer *>(self)->uploadChanged(s); }

    // The server's answer to a play: a sound it could not play (not in its cache after
    // all, or no output) is put there again with the next play.
    static void played(pa_context *, int success, void *data)
    {
        if (success)
            return;
        auto *sound = static_cast<Sample *>(data);
        sound->cached = false;
        sound->silence();
    }

    static inline CueServer *s_server = nullptr;
    static inline bool s_ended = false;

    pa_threaded_mainloop *m_loop;
    // Under the main loop's lock:
    pa_context *m_context = nullptr;
    bool m_ready = false;
    bool m_failed = false;
    QElapsedTimer m_sinceFailure;
    std::vector<std::shared_ptr<Sample>> m_sounds;
    // Upload streams libpulse may still hold; let go with the connection.
    std::vector<pa_stream *> m_spentUploads;
};

// From the play to the sound coming out: the server's request and the sound card's latency.
constexpr std::chrono::milliseconds kToTheSpeaker{120};

} // namespace

// A cue: its sound, played through the server's cache.
//
// The server's sink plays a cue out to its end; the cue counts as busy while its sound
// proper may still be coming out, not through the silence it ends in.
CueSound::CueSound(const QUrl &source) : m_sound(readCue(source))
{
    if (CueServer *server = CueServer::instance())
        server->adopt(m_sound);
}

CueSound::~CueSound() = default;

void CueSound::setVolume(double volume)
{
    m_volume = volume;
}

void CueSound::play()
{
    // Busy from here, before the server has it.
    m_sound->asked.fetch_add(1);
    m_sinceLastPlay.start();
    if (CueServer *server = CueServer::instance())
        server->play(m_sound.get(), m_volume);
    else
        m_sound->silence();
}

bool CueSound::isBusy() const
{
    return m_sinceLastPlay.isValid() && m_sound->silent.load() < m_sound->asked.load() &&
           m_sinceLastPlay.elapsed() < (m_sound->audible + kToTheSpeaker).count();
}
