#pragma once

#include <QElapsedTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>

// The sound of one cue, a WAV file of the program's resources, played on the cues' thread
// of its own (CueSound.cpp says how, and why).
class CueSound
{
public:
    explicit CueSound(const QUrl &source);
    // 0 to 1.
    void setVolume(double volume);
    void play();
    // Still loading or playing.
    bool isBusy() const;

private:
    QUrl m_source;
    std::chrono::milliseconds m_audible;
    float m_volume = 1.0f;
    // The plays of this cue begun and not yet ended, counted on both threads.
    std::shared_ptr<std::atomic<int>> m_busy = std::make_shared<std::atomic<int>>(0);
    QElapsedTimer m_sinceLastPlay;
};
