#include "platform/Speaker.h"

#include <QPointer>
#include <QTextToSpeech>

#include <libspeechd.h>

#include <cstdlib>
#include <functional>

// One synthesiser the speaker hands one phrase at a time.
class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;
    // Starts speaking text; false when the engine cannot take it.
    virtual bool speak(const QString &text) = 0;
    // Stops what is being spoken; done follows once the engine has stopped.
    virtual void cancel() = 0;

    // Called in the GUI thread when the phrase last handed over has ended or was stopped.
    std::function<void()> done;
};

namespace {

// speech-dispatcher through libspeechd. Qt's speechd backend cancels the same way,
// but it lists every voice of the synthesiser when it is made (seconds with
// espeak-ng's thousands of variants, the window frozen meanwhile) and speaks its
// next phrase the moment it has sent the cancel; here the next phrase waits for
// speech-dispatcher's report that the cancelled one has stopped.
class DispatcherEngine : public SpeechEngine
{
public:
    static std::unique_ptr<SpeechEngine> open(QObject *context)
    {
        char *error = nullptr;
        // The address comes from SPEECHD_ADDRESS or the user's default socket; a
        // speech-dispatcher that is installed but not running is started, as for every client.
        SPDConnection *conn = spd_open2("vendrel", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        free(error);
        if (!conn)
            return nullptr;
        auto engine = std::make_unique<DispatcherEngine>(conn, context);
        s_live = engine.get();
        conn->callback_end = &DispatcherEngine::onEvent;
        conn->callback_cancel = &DispatcherEngine::onEvent;
        if (spd_set_notification_on(conn, SPD_END) != 0 || spd_set_notification_on(conn, SPD_CANCEL) != 0) {
            s_live = nullptr;
            return nullptr;
        }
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
class QtEngine : public SpeechEngine
{
public:
    static std::unique_ptr<SpeechEngine> open(QObject *context)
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

// Line breaks in a phrase are layout only; espeak-ng under speech-dispatcher,
// handed a phrase with line breaks just after a cancel, goes on with the
// cancelled phrase. So a phrase goes over as one line.
QString oneLine(const QString &text)
{
    return text.simplified();
}

} // namespace

Speaker &Speaker::instance()
{
    static Speaker *s = new Speaker; // lives to the end of the run, like the engine
    return *s;
}

Speaker::Speaker()
{
    m_stopGuard.setSingleShot(true);
    m_stopGuard.setInterval(1500);
    connect(&m_stopGuard, &QTimer::timeout, this, &Speaker::engineDone);
}

Speaker::~Speaker() = default;

void Speaker::setRecording(bool on)
{
    m_recording = on;
    m_queue.clear();
    m_busy = false;
    m_stopGuard.stop();
}

bool Speaker::ensureEngine()
{
    if (m_engine)
        return true;
    if (m_engineFailed)
        return false;
    m_engine = DispatcherEngine::open(this);
    if (!m_engine)
        m_engine = QtEngine::open(this);
    if (!m_engine) {
        m_engineFailed = true;
        return false;
    }
    m_engine->done = [this] { engineDone(); };
    return true;
}

void Speaker::say(const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_recording) {
        m_spoken << text;
        return;
    }
    if (!ensureEngine())
        return;
    m_queue << text;
    if (!m_busy)
        speakNext();
}

void Speaker::interrupt(const QString &text)
{
    cancelAll();
    say(text);
}

void Speaker::stop()
{
    if (m_recording)
        ++m_stops;
    cancelAll();
}

void Speaker::cancelAll()
{
    m_queue.clear();
    if (!m_busy || !m_engine)
        return;
    // The engine stays busy until it reports the stop, so a phrase said meanwhile
    // waits for the synthesiser to be ready.
    m_engine->cancel();
    m_stopGuard.start();
}

bool Speaker::isSpeaking() const
{
    return m_busy || !m_queue.isEmpty();
}

void Speaker::engineDone()
{
    m_stopGuard.stop();
    m_busy = false;
    speakNext();
}

void Speaker::speakNext()
{
    while (m_engine && !m_queue.isEmpty()) {
        const QString text = oneLine(m_queue.takeFirst());
        if (text.isEmpty())
            continue;
        m_busy = m_engine->speak(text);
        if (m_busy)
            return;
    }
}
