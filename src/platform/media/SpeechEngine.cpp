// Speech: speech-dispatcher, or Qt's default synthesiser.
#include "platform/media/SpeechEngine.h"

#include <QScopeGuard>
#include <QTextToSpeech>
#include <QTimer>

#include <fcntl.h>
#include <libspeechd.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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

using SteadyClock = std::chrono::steady_clock;

// One connection to speech-dispatcher, made and used by the engine's thread only.
class Connection
{
public:
    Connection() = default;
    Q_DISABLE_COPY_MOVE(Connection)
    ~Connection() { close(); }

    // False when no speech-dispatcher answered or it would not set the connection up.
    bool open(SPDCallback onEvent)
    {
        char *error = nullptr;
        // The address comes from SPEECHD_ADDRESS or the user's default socket; a
        // speech-dispatcher that is installed but not running is started, as for every client.
        m_conn = spd_open2("vendrel", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        free(error);
        if (!m_conn)
            return false;
        m_conn->callback_end = onEvent;
        m_conn->callback_cancel = onEvent;
        // libspeechd closes its socket when speech-dispatcher goes away and tells nobody:
        // a copy of it is watched for the hang-up.
        m_watch = fcntl(m_conn->socket, F_DUPFD_CLOEXEC, 0);
        if (m_watch < 0 || spd_set_data_mode(m_conn, SPD_DATA_SSML) != 0 ||
            spd_set_notification_on(m_conn, SPD_END) != 0 || spd_set_notification_on(m_conn, SPD_CANCEL) != 0) {
            close();
            return false;
        }
        return true;
    }
    void close()
    {
        if (m_conn)
            spd_close(m_conn);
        m_conn = nullptr;
        if (m_watch >= 0)
            ::close(m_watch);
        m_watch = -1;
    }
    bool isOpen() const { return m_conn != nullptr; }
    SPDConnection *get() const { return m_conn; }
    // What to watch for speech-dispatcher's hang-up, -1 when not connected.
    int watch() const { return m_watch; }
    // speech-dispatcher has closed its end of the connection.
    bool hungUp() const
    {
        pollfd p{m_watch, POLLRDHUP, 0};
        return m_watch >= 0 && ::poll(&p, 1, 0) > 0;
    }

private:
    SPDConnection *m_conn = nullptr;
    int m_watch = -1;
};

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
//
// A speech-dispatcher that goes away (it crashes with the sound server, say) takes what
// it was saying with it; the next phrase goes to the one that took its place. While none
// answers, phrases end at once, and a new one is looked for at most every
// kSpeechRetryInterval, so that no phrase waits for a try.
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
        Job job{false, speechMarkup(text), 0};
        {
            std::lock_guard lock(m_link->mutex);
            // A connection given up on is still being made: nothing is spoken meanwhile.
            if (m_link->threadEnded || (m_link->opening && m_link->attempts == s.givenUpOn))
                return false;
            s.token = job.token = ++s.lastToken;
            s.id = -1;
            s.endedEarly.clear();
            m_link->jobs.push_back(std::move(job));
        }
        m_link->wakeThread();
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
            unsent = m_link->dropPhrases();
            m_link->unwantedUpTo = s.token;
            // Not connected, the thread has the phrase still to say, and leaves it.
            if (!unsent && m_link->connected)
                m_link->jobs.push_back({true, {}, 0});
        }
        m_link->wakeThread();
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
        m_link->dropPhrases();
        m_link->unwantedUpTo = s.lastToken;
        // Not connected, nothing of ours is with speech-dispatcher. Connected, a phrase
        // may be, also one whose end was never reported.
        if (!m_link->connected)
            return;
        m_link->jobs.push_back({true, {}, 0});
        const quint64 asked = ++m_link->cancelsAsked;
        m_link->wakeThread();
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
        m_link->wakeThread();
        m_link->cancelled.notify_all();
    }

    // How long a connection is waited for, long enough for speech-dispatcher to be started
    // on a loaded machine; past it the phrases waiting end, and so do those said until it comes.
    static constexpr std::chrono::seconds kConnectLimit{5};

    struct State;
    struct Job
    {
        bool cancel = false;
        QByteArray markup;
        quint64 token = 0;
    };
    enum class Woken { Job, HungUp, End };
    // What the engine's thread, libspeechd's listening thread and the GUI thread share.
    struct Link
    {
        Link() : wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
        Q_DISABLE_COPY_MOVE(Link)
        ~Link()
        {
            if (wakeFd >= 0)
                ::close(wakeFd);
        }

        // A job came, or the end.
        void wakeThread() const
        {
            const quint64 one = 1;
            [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
        }
        // In the thread: waits for a job (taken from the queue), the end, or speech-dispatcher's
        // hang-up on the connection watched (watch, or -1).
        Woken waitForWork(int watch, Job &job)
        {
            for (;;) {
                {
                    std::lock_guard lock(mutex);
                    if (ending)
                        return Woken::End;
                    if (!jobs.empty()) {
                        job = std::move(jobs.front());
                        jobs.pop_front();
                        return Woken::Job;
                    }
                }
                pollfd fds[2] = {{wakeFd, POLLIN, 0}, {watch, POLLRDHUP, 0}};
                if (::poll(fds, watch >= 0 ? 2 : 1, -1) < 0)
                    continue; // a signal
                if (fds[0].revents & POLLIN) {
                    quint64 count = 0;
                    [[maybe_unused]] const auto read = ::read(wakeFd, &count, sizeof count);
                }
                if (watch >= 0 && fds[1].revents != 0)
                    return Woken::HungUp;
            }
        }
        // Drops the phrases not yet sent, with the mutex held; true when one was dropped.
        bool dropPhrases()
        {
            const auto before = jobs.size();
            std::erase_if(jobs, [](const Job &j) { return !j.cancel; });
            return jobs.size() != before;
        }

        const int wakeFd;
        std::mutex mutex;                  // guards the fields below it
        std::condition_variable cancelled; // a cancel has reached speech-dispatcher
        std::condition_variable threadEnd; // the thread has let go of speech-dispatcher
        std::deque<Job> jobs;
        quint64 cancelsAsked = 0;
        quint64 cancelsDone = 0;
        quint64 unwantedUpTo = 0; // phrases up to this one are not to be said any more
        quint64 attempts = 0;     // connections tried, the last one included
        bool opening = false;     // the thread is making a connection
        bool connected = false;   // the thread has one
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
        bool reached = false;  // a connection was made once
        bool toldLost = false; // lost was called
        quint64 givenUpOn = 0; // the connection given up on, while it is still being made
        quint64 lastToken = 0;
        quint64 token = 0;              // the phrase handed over and not yet ended, 0 when none
        int id = -1;                    // its message, once speech-dispatcher has taken it
        std::vector<size_t> endedEarly; // ends reported before the phrase's message was known

        // The thread has begun to make connection attempt: it is waited for kConnectLimit.
        void opening(quint64 attempt)
        {
            QTimer::singleShot(kConnectLimit, link->context, [state = link->state, attempt] {
                if (auto s = state.lock())
                    s->giveUp(attempt);
            });
        }
        void giveUp(quint64 attempt)
        {
            {
                std::lock_guard lock(link->mutex);
                if (!link->opening || link->attempts != attempt)
                    return;
                givenUpOn = attempt;
                link->dropPhrases();
                link->unwantedUpTo = lastToken;
            }
            unreachable();
            if (token != 0)
                finish();
        }
        void opened(bool ok)
        {
            if (ok)
                reached = true;
            else
                unreachable();
        }
        // Told once, and only before speech-dispatcher has ever answered.
        void unreachable()
        {
            if (reached || toldLost)
                return;
            toldLost = true;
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
        // The connection that had phrase went away, and the phrase with it.
        void lostWith(quint64 phrase)
        {
            if (phrase != 0 && phrase == token)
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

    static void listenTo(const std::shared_ptr<Link> &link, bool on)
    {
        std::lock_guard lock(s_listenerMutex);
        if (on)
            s_listener = link;
        else if (s_listener.lock() == link)
            s_listener.reset();
    }

    static void run(std::shared_ptr<Link> link)
    {
        // Whichever way it returns, the engine hears that it can join.
        const auto ended = qScopeGuard([&link] {
            std::lock_guard lock(link->mutex);
            link->threadEnded = true;
            link->threadEnd.notify_all();
        });
        if (link->wakeFd < 0)
            return;
        // Named, as Qt names its threads; libspeechd's listening thread, made here, takes the name too.
        pthread_setname_np(pthread_self(), "Speech");
        Connection conn;
        std::optional<SteadyClock::time_point> failedAt; // the last try that reached nobody
        quint64 lastSaid = 0;                            // the phrase speech-dispatcher took last

        const auto connect = [&] {
            quint64 attempt = 0;
            {
                std::lock_guard lock(link->mutex);
                link->opening = true;
                attempt = ++link->attempts;
            }
            post(link, [attempt](State &s) { s.opening(attempt); });
            const bool ok = conn.open(&DispatcherEngine::onEvent);
            failedAt = ok ? std::nullopt : std::optional(SteadyClock::now());
            listenTo(link, ok);
            {
                std::lock_guard lock(link->mutex);
                link->opening = false;
                link->connected = ok;
            }
            post(link, [ok](State &s) { s.opened(ok); });
            return ok;
        };
        const auto mayConnect = [&] { return !failedAt || SteadyClock::now() - *failedAt >= kSpeechRetryInterval; };
        // speech-dispatcher went away, and what it was saying with it.
        const auto drop = [&] {
            listenTo(link, false);
            conn.close();
            {
                std::lock_guard lock(link->mutex);
                link->connected = false;
            }
            post(link, [lastSaid](State &s) { s.lostWith(lastSaid); });
        };
        const auto wanted = [&link](const Job &job) {
            std::lock_guard lock(link->mutex);
            return job.token > link->unwantedUpTo;
        };

        connect();
        for (;;) {
            Job job;
            const Woken woken = link->waitForWork(conn.watch(), job);
            if (woken == Woken::End)
                break;
            if (woken == Woken::HungUp) {
                drop();
                continue;
            }
            if (job.cancel) {
                if (conn.isOpen() && spd_cancel(conn.get()) != 0 && conn.hungUp())
                    drop();
                std::lock_guard lock(link->mutex);
                ++link->cancelsDone;
                link->cancelled.notify_all();
                continue;
            }
            int id = -1;
            if (wanted(job) && (conn.isOpen() || (mayConnect() && connect())) && wanted(job)) {
                id = spd_say(conn.get(), SPD_MESSAGE, job.markup.constData());
                // It went away since the last phrase: the one that took its place, if any, says this one.
                if (id < 0 && conn.hungUp()) {
                    drop();
                    if (mayConnect() && connect() && wanted(job))
                        id = spd_say(conn.get(), SPD_MESSAGE, job.markup.constData());
                }
            }
            if (id >= 0)
                lastSaid = job.token;
            post(link, [token = job.token, id](State &s) { s.started(token, id); });
        }
        listenTo(link, false);
        if (conn.isOpen())
            spd_cancel(conn.get());
        conn.close();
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

    // speech-dispatcher did not answer the first try. Qt's default synthesiser, should it
    // be another one, takes over with the phrase that was waiting; otherwise speech-dispatcher
    // stays, looked for again now and then, and is heard once one answers.
    void fallBack()
    {
        auto qt = QtEngine::open(m_context);
        if (!qt)
            return;
        // The engine that gave up is in the middle of telling so: it is kept, not destroyed,
        // and what it still reports is not heard.
        m_active->done = nullptr;
        m_spent = std::move(m_active);
        use(std::move(qt));
        if (!m_waiting.isEmpty() && !m_active->speak(m_waiting) && done)
            done();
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
