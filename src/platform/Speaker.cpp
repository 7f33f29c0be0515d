#include "platform/Speaker.h"

#include "platform/media/MediaKit.h"

namespace {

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
    m_engine = MediaKit::kit().openSpeechEngine(this);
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
