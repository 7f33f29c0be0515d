#pragma once

#include "support/EventLimit.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>

class QProcess;

// A PulseAudio server of the test's own whose one output is a null sink, a
// recorder (parec) on the sink's monitor, and on request speech-dispatcher with
// espeak-ng speaking into it: what the program plays or says is heard here, with
// the time it arrived. Every daemon runs on unix sockets in a temporary folder
// and stops with the object; none touches the user's. This process's sound and
// speech go to them, so start it before the first sound or phrase.
class SoundServer : public QObject
{
public:
    // One run of sound: when it arrived, in milliseconds on now()'s clock, the silence
    // before it and its length. The recorder hands over sound in bursts, so the lengths
    // are counted on the recording's own clock, not from the arrivals.
    struct Run
    {
        qint64 start = 0;
        qint64 end = 0;
        int silenceBeforeMs = 0;
        int lengthMs = 0;
        qint64 length() const { return lengthMs; }
    };

    SoundServer();
    ~SoundServer() override;

    // Starts the daemons; false with error() when a tool is missing or a daemon did not come up.
    // This process's speech goes to this server's speech-dispatcher, also while none runs.
    bool start(bool withSpeech);
    // Ends speech-dispatcher at once, as one that crashes does (its socket stays behind).
    void killSpeech();
    // Starts speech-dispatcher (again) and waits until it listens; false with error() when it does not.
    bool startSpeech();
    QString error() const { return m_error; }

    qint64 now() const { return m_clock.elapsed(); }
    // Kills the sound server, as one that crashes goes, and starts another at the same
    // address with the same null sink, recorded as before: what this process had connected
    // to the old one must find the new one itself. speech-dispatcher is left as it is (it
    // may not outlive its server). Returns when the new server first answered, on now()'s
    // clock, or -1 with error().
    qint64 restartServer();
    // The sound server's process (0 before it has started).
    qint64 serverPid() const;
    // Every process it started that is running: the daemons and the recorder.
    QList<qint64> processIds() const;
    // The time of the first sound heard after from, or -1 when none comes within ms (the
    // suite's limit unless a test measures a bound of its own).
    qint64 waitForSound(qint64 from, int ms = eventLimitMs());
    // Waits until quietMs pass without sound, for at most ms; returns the time of the last sound heard.
    qint64 waitForSilence(int quietMs, int ms = eventLimitMs());
    // The runs of sound heard since from: a silence shorter than gapMs stays inside a run.
    QList<Run> runs(qint64 from, int gapMs) const;
    // Keeps events flowing until ready() or ms have passed; ready()'s last answer.
    static bool waitFor(const std::function<bool()> &ready, int ms = eventLimitMs());
    // What a process that speaks or plays holds, to see that a server's comings and goings
    // leave nothing behind in it: its open descriptors (what each names, sorted) and its
    // threads (each one's name, sorted); empty once it has ended.
    static QStringList openDescriptors(qint64 pid);
    static QStringList threads(qint64 pid);
    // SIGPIPE as the calling thread, and the threads it starts, find it: "default" when a
    // write to a socket whose server has gone would end the process, otherwise "ignored",
    // "handled" or "blocked". Qt sets it to be ignored for the whole process at its first
    // write to a socket or to a child's input, so a process that speaks is asked before that.
    static const char *sigpipeDisposition();

private:
    QProcess *newDaemon(const QString &program, const QStringList &args, bool quiet = false);
    QProcess *startDaemon(const QString &program, const QStringList &args, bool quiet = false);
    // False with error() when one of tools (and with speech, speech-dispatcher's) is missing.
    bool toolsInstalled(const QStringList &tools, bool withSpeech);
    QString speechSocket() const { return m_dir.path() + QStringLiteral("/speechd.sock"); }
    // The server and its null sink; when it first answered, or -1 with error().
    qint64 startServer();
    bool startRecorder();
    void stopRecorder();
    void readSound();

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QList<QProcess *> m_daemons;
    QProcess *m_speech = nullptr; // one of m_daemons while it runs
    QThread m_recorderThread;
    QProcess *m_recorder = nullptr; // lives on m_recorderThread
    QElapsedTimer m_clock;
    QString m_error;
    // What the recorder's thread writes and this one reads.
    mutable QMutex m_mutex;
    QByteArray m_pending;
    std::atomic<qint64> m_received = 0;
    std::atomic<qint64> m_lastLoud = -1;
    // Each 20 ms of recorded sound: when it arrived and whether it was loud.
    QList<qint64> m_arrived;
    QList<bool> m_loud;
};
