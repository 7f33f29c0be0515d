#pragma once

#include <QObject>
#include <QStringList>

class QTextToSpeech;

// A queue of phrases over the system's speech synthesiser. The engine is made on
// first use, so start-up never waits for it; with no engine the program is
// silent, never in error. In recording mode (tests) phrases are only recorded.
class Speaker : public QObject
{
    Q_OBJECT
public:
    static Speaker &instance();

    // Speaks text after whatever is being spoken now.
    void say(const QString &text);
    // Stops what is being spoken, drops the queue, then speaks text.
    void interrupt(const QString &text);
    // Stops speaking and drops the queue.
    void stop();
    bool isSpeaking() const;

    void setRecording(bool on);
    bool isRecording() const { return m_recording; }
    // Every phrase handed to say or interrupt while recording, in order.
    const QStringList &spoken() const { return m_spoken; }
    void clearSpoken() { m_spoken.clear(); }

private:
    Speaker() = default;
    bool ensureEngine();
    void speakNext();

    QTextToSpeech *m_engine = nullptr;
    bool m_engineFailed = false;
    bool m_recording = false;
    bool m_busy = false;
    QStringList m_queue;
    QStringList m_spoken;
};
