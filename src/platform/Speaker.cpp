#include "platform/Speaker.h"

#include <QTextToSpeech>

Speaker &Speaker::instance()
{
    static Speaker *s = new Speaker; // lives to the end of the run, like the engine
    return *s;
}

void Speaker::setRecording(bool on)
{
    m_recording = on;
    m_queue.clear();
    m_busy = false;
}

bool Speaker::ensureEngine()
{
    if (m_engine)
        return true;
    if (m_engineFailed)
        return false;
    m_engine = new QTextToSpeech(this);
    if (m_engine->state() == QTextToSpeech::Error) {
        delete m_engine;
        m_engine = nullptr;
        m_engineFailed = true;
        return false;
    }
    connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State st) {
        if (st == QTextToSpeech::Ready) {
            m_busy = false;
            speakNext();
        } else if (st == QTextToSpeech::Error) {
            m_busy = false;
            m_queue.clear();
        }
    });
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
    stop();
    say(text);
}

void Speaker::stop()
{
    m_queue.clear();
    m_busy = false;
    if (m_engine)
        m_engine->stop();
}

bool Speaker::isSpeaking() const
{
    return m_busy || !m_queue.isEmpty();
}

void Speaker::speakNext()
{
    if (!m_engine || m_queue.isEmpty())
        return;
    m_busy = true;
    m_engine->say(m_queue.takeFirst());
}
