// Speech: speech-dispatcher, spoken to in its own text protocol (SSIP), or Qt's default synthesiser.
#include "platform/media/SpeechEngine.h"

#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QTextToSpeech>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <optional>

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

// A message as SSIP carries it after SPEAK: a line that begins with a dot gets a second
// one, and a line holding a dot alone ends it.
QByteArray messageData(const QByteArray &text)
{
    QByteArray data;
    for (const QByteArray &line : text.split('\n'))
        data += (line.startsWith('.') ? "." : "") + line + "\r\n";
    return data + ".\r\n";
}

// Where speech-dispatcher listens, as its own client library finds it: SPEECHD_ADDRESS
// ("unix_socket:PATH"), else the user's runtime folder, else GLib's stand-in for it, the
// cache folder. Only a server at that default place may be started by a client; one at
// another place refuses to start. None for an address over TCP: this program speaks to a
// speech-dispatcher of the user's own session only.
struct Address
{
    QString path;
    bool mayStart = false;
};
std::optional<Address> speechAddress()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = qEnvironmentVariable("XDG_CACHE_HOME");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.cache");
    const QString fallback = folder + QStringLiteral("/speech-dispatcher/speechd.sock");
    const QString set = qEnvironmentVariable("SPEECHD_ADDRESS");
    const QString kUnix = QStringLiteral("unix_socket");
    if (set.isEmpty() || set == kUnix)
        return Address{fallback, true};
    if (!set.startsWith(kUnix + u':'))
        return std::nullopt;
    const QString path = set.mid(kUnix.size() + 1);
    return Address{path, path == fallback};
}

using SteadyClock = std::chrono::steady_clock;

// speech-dispatcher over its socket, in the GUI thread: every exchange is one command and
// its reply, and nothing waits for one. A reply that is not one, one that does not come
// within a limit, or the server's hang-up in the middle of an exchange closes the
// connection, and the phrase with it; the next phrase connects again, at most every
// kSpeechRetryInterval after a failed try. A hang-up between exchanges (a speech-dispatcher
// that crashed while reading) takes only what it was saying: the next phrase connects at once.
//
// The socket is written with Qt's own writes, which set SIGPIPE to be ignored before the
// first one (qt_safe_write_nosignal): a server that has gone away makes a write fail, never
// ends the program.
//
// Qt's speechd backend lists every voice of the synthesiser when it is made (seconds with
// espeak-ng's thousands of variants) and speaks its next phrase the moment it has sent a
// cancel; here a cancelled phrase ends when speech-dispatcher reports it stopped.
class DispatcherEngine : public SpeechEngine
{
public:
    DispatcherEngine()
    {
        m_limit.setSingleShot(true);
        QObject::connect(&m_limit, &QTimer::timeout, &m_self, [this] { fault(true); });
    }

    bool speak(const QString &text) override
    {
        // A phrase still out (its stop never reported) is left to the server.
        m_phrase = ++m_serial;
        m_messageId = -1;
        m_cancelWanted = false;
        // One given up on before it was sent goes no further.
        for (auto it = m_steps.begin() + (m_awaiting ? 1 : 0); it != m_steps.end();)
            it = it->kind == Step::Speak ? m_steps.erase(it) : it + 1;
        if (m_link == Link::None) {
            if (m_failedAt && SteadyClock::now() - *m_failedAt < kSpeechRetryInterval) {
                m_phrase = 0;
                return false;
            }
            connectNow(true);
        }
        if (m_phrase != 0) {
            m_steps.push_back({Step::Speak, "SPEAK", messageData(speechMarkup(text)), m_phrase});
            send();
        }
        return true;
    }

    void cancel() override
    {
        if (m_phrase == 0)
            return;
        if (m_messageId >= 0) {
            // The server's report of the stop ends the phrase.
            m_steps.push_back({Step::Cancel, "CANCEL self", {}, 0});
            send();
            return;
        }
        const auto unsent = std::find_if(m_steps.begin() + (m_awaiting ? 1 : 0), m_steps.end(),
                                         [this](const Step &s) { return s.phrase == m_phrase; });
        if (unsent != m_steps.end()) {
            m_steps.erase(unsent);
            finish();
        } else if (m_awaiting && m_steps.front().phrase == m_phrase) {
            m_cancelWanted = true; // once the server has the message, and named it
        } else {
            finish();
        }
    }

    void cancelAndWait(std::chrono::milliseconds limit) override
    {
        m_phrase = 0;
        ++m_serial; // no done follows
        if (m_link == Link::Setup || m_link == Link::Ready) {
            // What is in the middle of being handed over goes first, so the cancel is read as one.
            QByteArray out;
            if (m_awaiting && m_steps.front().kind == Step::Speak)
                out += m_steps.front().data;
            out += "CANCEL self\r\n";
            m_socket->write(out);
            m_socket->flush();
            if (m_socket->bytesToWrite() > 0)
                m_socket->waitForBytesWritten(int(limit.count()));
        }
        close();
    }

private:
    struct Step
    {
        enum Kind { Setting, Speak, Text, Cancel } kind;
        QByteArray line; // sent as the command, or the data itself for Text
        QByteArray data; // for Speak: its message
        quint64 phrase;  // the phrase a Speak or Text carries
    };
    enum class Link { None, Connecting, Starting, Setup, Ready };

    // How long speech-dispatcher's start, and then the connection with its settings,
    // are waited for, long enough for a server just started on a loaded machine; and
    // how long a reply once connected: a running server answers at once.
    static constexpr std::chrono::milliseconds kConnectLimit{5000};
    static constexpr std::chrono::milliseconds kReplyLimit{3000};
    // No reply line is longer, nor has a reply more lines.
    static constexpr qsizetype kLongestLine = 4096;
    static constexpr qsizetype kMostLines = 16;

    void connectNow(bool mayStart)
    {
        const std::optional<Address> address = speechAddress();
        if (!address) {
            fault(true);
            return;
        }
        m_address = *address;
        m_limit.start(kConnectLimit);
        m_link = Link::Connecting;
        m_socket = new QLocalSocket(&m_self);
        QLocalSocket *socket = m_socket;
        QObject::connect(socket, &QLocalSocket::connected, &m_self, [this, socket] {
            if (socket == m_socket)
                connected();
        });
        QObject::connect(socket, &QLocalSocket::readyRead, &m_self, [this, socket] {
            if (socket == m_socket)
                read();
        });
        QObject::connect(socket, &QLocalSocket::disconnected, &m_self, [this, socket] {
            if (socket == m_socket)
                fault(m_awaiting || m_link != Link::Ready);
        });
        QObject::connect(socket, &QLocalSocket::errorOccurred, &m_self,
                         [this, socket, mayStart](QLocalSocket::LocalSocketError error) {
                             if (socket != m_socket)
                                 return;
                             const bool nobody = error == QLocalSocket::ServerNotFoundError ||
                                                 error == QLocalSocket::ConnectionRefusedError;
                             if (m_link == Link::Connecting && nobody && mayStart && m_address.mayStart && !m_starter)
                                 startServer();
                             else
                                 fault(m_awaiting || m_link != Link::Ready);
                         });
        socket->connectToServer(m_address.path);
    }

    // Nothing answers at the default place: speech-dispatcher is started there, as every
    // client of it does, and connected to once the starter has returned. Never waited for.
    void startServer()
    {
        dropSocket();
        m_link = Link::Starting;
        m_starter = new QProcess(&m_self);
        m_starter->setStandardOutputFile(QProcess::nullDevice());
        m_starter->setStandardErrorFile(QProcess::nullDevice());
        QProcess *starter = m_starter;
        QObject::connect(starter, &QProcess::finished, &m_self, [this, starter] {
            starter->deleteLater();
            if (m_link == Link::Starting)
                connectNow(false);
        });
        QObject::connect(starter, &QProcess::errorOccurred, &m_self, [this, starter](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return;
            starter->deleteLater();
            if (m_link == Link::Starting)
                fault(true);
        });
        m_starter->start(QStringLiteral("speech-dispatcher"),
                         {QStringLiteral("--spawn"), QStringLiteral("--communication-method"),
                          QStringLiteral("unix_socket"), QStringLiteral("--socket-path"), m_address.path});
    }

    void connected()
    {
        m_link = Link::Setup;
        const QByteArray user = qgetenv("USER").isEmpty() ? QByteArray("user") : qgetenv("USER");
        const QByteArrayList settings = {"SET self CLIENT_NAME " + user + ":vendrel:main", "SET self SSML_MODE on",
                                         "SET self PRIORITY message", "SET self NOTIFICATION END on",
                                         "SET self NOTIFICATION CANCEL on"};
        for (auto it = settings.rbegin(); it != settings.rend(); ++it)
            m_steps.push_front({Step::Setting, *it, {}, 0});
        send();
    }

    // Sends the next command once the one before has been answered.
    void send()
    {
        if (m_awaiting || m_steps.empty() || (m_link != Link::Setup && m_link != Link::Ready))
            return;
        const Step &step = m_steps.front();
        m_awaiting = true;
        // The connection's settings share the connection's limit.
        if (m_link == Link::Ready)
            m_limit.start(kReplyLimit);
        m_socket->write(step.kind == Step::Text ? step.line : step.line + "\r\n");
        // Now, not once the event loop runs again: a stop is heard while the work beside it goes on.
        if (m_socket)
            m_socket->flush();
    }

    void read()
    {
        m_in += m_socket->readAll();
        qsizetype end = 0;
        while ((end = m_in.indexOf('\n')) >= 0) {
            QByteArray line = m_in.left(end);
            m_in.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            if (!take(line)) {
                fault(true);
                return;
            }
        }
        if (m_in.size() > kLongestLine) {
            fault(true);
            return;
        }
        // Only now: what came before the command was sent cannot be its reply.
        send();
    }

    // One line from the server: part of a reply or of an event. False when it is neither,
    // or a reply nothing asked for, or a failure.
    bool take(const QByteArray &line)
    {
        const bool numbered = line.size() >= 4 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
                              std::isdigit(uchar(line[2])) && (line[3] == '-' || line[3] == ' ');
        if (!numbered || line.size() > kLongestLine)
            return false;
        const int code = line.left(3).toInt();
        if (!m_lines.isEmpty() && code != m_code)
            return false;
        m_code = code;
        if (line[3] == '-') {
            m_lines << line.mid(4);
            return m_lines.size() <= kMostLines;
        }
        const QByteArrayList params = std::exchange(m_lines, {});
        // An event (the message's id, the client's, its name) may come between any two exchanges.
        if (code >= 700 && code < 800) {
            if ((code == 702 || code == 703) && m_messageId >= 0 && !params.isEmpty() &&
                params.first().toInt() == m_messageId)
                finish();
            return true;
        }
        if (!m_awaiting || code < 200 || code >= 300)
            return false;
        m_awaiting = false;
        if (m_link == Link::Ready)
            m_limit.stop();
        const Step step = m_steps.front();
        m_steps.pop_front();
        switch (step.kind) {
        case Step::Setting:
            if (m_steps.empty() || m_steps.front().kind != Step::Setting) {
                m_link = Link::Ready;
                m_limit.stop();
                m_reached = true;
                m_failedAt.reset();
            }
            break;
        case Step::Speak:
            m_steps.push_front({Step::Text, step.data, {}, step.phrase});
            break;
        case Step::Text: {
            bool ok = false;
            const int id = params.value(0).toInt(&ok);
            if (!ok)
                return false;
            if (step.phrase == m_phrase) {
                m_messageId = id;
                if (m_cancelWanted)
                    m_steps.push_back({Step::Cancel, "CANCEL self", {}, 0});
            }
            break;
        }
        case Step::Cancel:
            break;
        }
        return true;
    }

    // The connection failed (or went away); inExchange: in the middle of something asked,
    // so the next try waits for the retry interval.
    void fault(bool inExchange)
    {
        close();
        if (inExchange)
            m_failedAt = SteadyClock::now();
        if (!m_reached && !m_toldLost) {
            m_toldLost = true;
            later([this] {
                if (lost)
                    lost();
            });
        }
        finish();
    }

    void close()
    {
        dropSocket();
        m_link = Link::None;
        m_limit.stop();
        m_steps.clear();
        m_awaiting = false;
        m_messageId = -1;
    }

    void dropSocket()
    {
        if (!m_socket)
            return;
        QLocalSocket *socket = std::exchange(m_socket, nullptr);
        if (socket->state() != QLocalSocket::UnconnectedState)
            socket->abort();
        socket->deleteLater();
        m_in.clear();
        m_lines.clear();
    }

    // The phrase handed over last has ended: done follows, unless another has been handed over since.
    void finish()
    {
        if (m_phrase == 0)
            return;
        m_phrase = 0;
        m_messageId = -1;
        later([this, serial = m_serial] {
            if (serial == m_serial && done)
                done();
        });
    }

    void later(std::function<void()> f) { QMetaObject::invokeMethod(&m_self, std::move(f), Qt::QueuedConnection); }

    QObject m_self; // what the engine's sockets, timers and later calls hang on
    QTimer m_limit; // the connection's or the reply's
    QPointer<QLocalSocket> m_socket;
    QPointer<QProcess> m_starter;
    Address m_address;
    Link m_link = Link::None;
    std::deque<Step> m_steps; // the first one is sent and not yet answered when m_awaiting
    bool m_awaiting = false;
    QByteArray m_in;        // what came after the last whole line
    QByteArrayList m_lines; // the reply's or event's lines before its last
    int m_code = 0;
    quint64 m_serial = 0; // phrases handed over
    quint64 m_phrase = 0; // the one out, 0 when none
    int m_messageId = -1; // its message, once the server has named it
    bool m_cancelWanted = false;
    bool m_reached = false;
    bool m_toldLost = false;
    std::optional<SteadyClock::time_point> m_failedAt;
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

private:
    QTextToSpeech *m_tts;
    bool m_speaking = false;
};

// speech-dispatcher when it answers; otherwise Qt's default synthesiser, should that be
// another one, with the phrase that was waiting for speech-dispatcher.
class FirstReachableEngine : public SpeechEngine
{
public:
    explicit FirstReachableEngine(QObject *context) : m_context(context) { use(std::make_unique<DispatcherEngine>()); }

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
