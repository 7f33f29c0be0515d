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
    // Stops what is being spoken, lets go of the synthesiser and joins the engine's thread,
    // waiting at most limit. False when the synthesiser has not answered by then: the
    // thread still waits for it, and the engine must not be destroyed.
    virtual bool end(std::chrono::milliseconds limit) = 0;

    // Called in the GUI thread when the phrase last handed over has ended or was stopped.
    std::function<void()> done;
    // Called in the GUI thread when no synthesiser could be reached after all: nothing
    // handed over since is spoken, and no done follows for it.
    std::function<void()> lost;
};

// The synthesiser that can be reached (speech-dispatcher, else Qt's default synthesiser), or
// null; context is the GUI-thread object its reports go through.
std::unique_ptr<SpeechEngine> openSpeechEngine(QObject *context);
