#include "platform/Speaker.h"

#include "platform/media/SpeechEngine.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// How long the program, as it quits, waits for the synthesiser to be told to stop.
constexpr std::chrono::milliseconds kQuitLimit{1000};

// A line break in a phrase is a pause (the pause between the parts of a question ends
// in one), heard as one however many breaks and blanks stand there; any other run of
// white space is a blank. The engine gets one line a part, an empty last line for a
// pause at the end, so the phrase said next comes after it.
QString engineText(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}]"));
    const QStringList lines = text.split(lineBreak);
    QStringList parts;
    for (const QString &line : lines) {
        const QString part = line.simplified();
        if (!part.isEmpty())
            parts << part;
    }
    if (!parts.isEmpty() && lines.size() > 1 && lines.last().simplified().isEmpty())
        parts << QString();
    return parts.join(u'\n');
}

} // namespace

namespace {
Speaker *g_speaker = nullptr; // lives to the end of the run
} // namespace

Speaker &Speaker::instance()
{
    if (!g_speaker)
        g_speaker = new Speaker;
    return *g_speaker;
}

Speaker::Speaker()
{
    m_stopGuard.setSingleShot(true);
    m_stopGuard.setInterval(1500);
    connect(&m_stopGuard, &QTimer::timeout, this, &Speaker::engineDone);
    // The synthesiser runs apart from the program and would go on reading after it has ended.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Speaker::stopForQuit);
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
    if (!m_engine) {
        m_engine = openSpeechEngine(this);
        if (m_engine)
            m_engine->done = [this] { engineDone(); };
    }
    return m_engine != nullptr;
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

void Speaker::stopForQuit()
{
    m_queue.clear();
    m_stopGuard.stop();
    // Also when nothing is busy here: a phrase given up on may still be heard.
    if (m_engine)
        m_engine->cancelAndWait(kQuitLimit);
    m_busy = false;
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
        const QString text = engineText(m_queue.takeFirst());
        if (text.isEmpty())
            continue;
        m_busy = m_engine->speak(text);
        if (m_busy)
            return;
    }
}
