#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>

class SpeechEngine;

// A queue of phrases over the system's speech synthesiser: speech-dispatcher
// over its own protocol where a speech-dispatcher can be reached, otherwise
// Qt's default synthesiser unless that is speech-dispatcher as well. The engine
// is made on first use and reached without waiting, so neither start-up nor a
// synthesiser that is slow or stuck holds the window; with no engine the program
// is silent, never in error, and a speech-dispatcher that was missing or went away
// is heard again once one answers. Each phrase goes to the engine once the one before
// it has ended or been stopped; a line break in a phrase is heard as a pause.
// When the program quits, what is being spoken stops with it.
// In recording mode (tests) phrases are only recorded.
class Speaker : public QObject
{
    Q_OBJECT
public:
    static Speaker &instance();
    ~Speaker() override;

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
    // How many times stop was called while recording (an interrupt is not counted).
    int stops() const { return m_stops; }

    void clearSpoken()
    {
        m_spoken.clear();
        m_stops = 0;
    }

private:
    Speaker();
    void cancelAll();
    bool ensureEngine();
    void speakNext();
    void engineDone();
    // The program is quitting: stops speaking, waiting a little for the synthesiser to hear it.
    void stopForQuit();

    std::unique_ptr<SpeechEngine> m_engine;
    bool m_recording = false;
    // A phrase is with the engine and has not yet ended or been stopped.
    bool m_busy = false;
    // Runs from a stop until the engine reports it, in case the report never comes.
    QTimer m_stopGuard;
    QStringList m_queue;
    QStringList m_spoken;
    int m_stops = 0;
};
