// Speech: speech-dispatcher, or Qt's default synthesiser.
#include "platform/media/SpeechEngine.h"

#include <QScopeGuard>
#include <QTextToSpeech>
#include <QTimer>

#include <libspeechd.h>
#include <pthread.h>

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
// hears back through queued calls on the context object. The engine joins its thread
// when it ends (end, or its destructor).
class DispatcherEngine : public SpeechEngine
{
public:
    explicit DispatcherEngine(QObject *context) : m_link(std::make_shared<Link>()), m_state(std::make_shared<State>())
    {
        m_link->context = context;
        m_link->state = m_state;
        m_state->engine = this;
        m_state->link = m_link;
        m_thread = std::thread(&DispatcherEngine::run, m_link);
        // Past the limit the program is silent; a connection that comes later is closed.
        QTimer::singleShot(kConnectLimit, context, [state = std::weak_ptr<State>(m_state)] {
            if (auto s = state.lock(); s && !s->connected)
                s->fail();
        });
    }

    // Ended first (end), or it waits here for its thread to let go of speech-dispatcher.
    ~DispatcherEngine() override
    {
        askToEnd();
        if (m_thread.joinable())
            m_thread.join();
        std::lock_guard lock(s_listenerMutex);
        if (s_listener.lock() == m_link)
            s_listener.reset();
    }

    bool end(std::chrono::milliseconds limit) override
    {
        if (!m_thread.joinable())
            return true;
        askToEnd();
        {
            std::unique_lock lock(m_link->mutex);
            if (!m_link->threadEnd.wait_for(lock, limit, [&] { return m_link->threadEnded; }))
                return false; // still waiting for speech-dispatcher's answer
        }
        m_thread.join();
        return true;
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
    // The thread drops what is queued, stops what is being spoken, closes the connection and ends.
    void askToEnd()
    {
        {
            std::lock_guard lock(m_link->mutex);
            m_link->ending = true;
            m_link->jobs.clear();
        }
        m_link->wake.notify_all();
        m_link->cancelled.notify_all();
    }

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
        std::condition_variable threadEnd; // the thread has let go of speech-dispatcher
        std::deque<Job> jobs;
        quint64 cancelsAsked = 0;
        quint64 cancelsDone = 0;
        bool ending = false;
        bool threadEnded = false;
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
        // Whichever way it returns, the engine hears that it can join.
        const auto ended = qScopeGuard([&link] {
            std::lock_guard lock(link->mutex);
            link->threadEnded = true;
            link->threadEnd.notify_all();
        });
        // Named, as Qt names its threads; libspeechd's listening thread, made here, takes the name too.
        pthread_setname_np(pthread_self(), "Speech");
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
    std::thread m_thread;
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
    void cancelAndWait(std::chrono::milliseconds) override { m_tts->stop(); }
    bool end(std::chrono::milliseconds) override
    {
        m_tts->stop();
        return true;
    }

private:
    QTextToSpeech *m_tts;
    bool m_speaking = false;
};

// speech-dispatcher when it answers; otherwise Qt's default synthesiser, should that be
// another one, with the phrase that was waiting for speech-dispatcher.
class FirstReachableEngine : public SpeechEngine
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
    bool end(std::chrono::milliseconds limit) override
    {
        m_waiting.clear();
        // The one that gave up first: it has been waiting longest.
        const bool spentEnded = !m_spent || m_spent->end(limit);
        const bool activeEnded = !m_active || m_active->end(limit);
        return spentEnded && activeEnded;
    }

private:
    void use(std::unique_ptr<SpeechEngine> engine)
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
    std::unique_ptr<SpeechEngine> m_active;
    std::unique_ptr<SpeechEngine> m_spent;
    QString m_waiting; // handed over and not yet ended
};

} // namespace

std::unique_ptr<SpeechEngine> openSpeechEngine(QObject *context)
{
    return std::make_unique<FirstReachableEngine>(context);
}
