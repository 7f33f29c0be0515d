#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QObject;

// One synthesiser the speaker hands one phrase at a time. No call waits for the
// synthesiser, except cancelAndWait, and that one for a bounded time.
class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;
    // Starts speaking text, one line a phrase part: each line break is a pause heard
    // as one. False when the engine cannot take it.
    virtual bool speak(const QString &text) = 0;
    // Stops what is being spoken; done follows once the engine has stopped.
    virtual void cancel() = 0;
    // Stops what is being spoken and returns once the synthesiser has been told, or
    // after limit: the program is about to end, and the synthesiser would go on without it.
    virtual void cancelAndWait(std::chrono::milliseconds limit) = 0;

    // Called, never from within a call to the engine, when the phrase last handed over
    // has ended or was stopped.
    std::function<void()> done;
    // Called once when the synthesiser could not be reached at the engine's first try.
    // The engine goes on looking for it, and done still follows.
    std::function<void()> lost;
};

// How often at most a speech-dispatcher that could not be reached is looked for again:
// while none answers, a phrase ends at once, unspoken, without waiting for a try.
inline constexpr std::chrono::milliseconds kSpeechRetryInterval{3000};

// speech-dispatcher, reached again whenever it went away, else Qt's default synthesiser
// should the first try find none; context is the GUI-thread object that owns what the
// engine makes.
std::unique_ptr<SpeechEngine> openSpeechEngine(QObject *context);
