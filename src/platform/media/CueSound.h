#pragma once

#include <QElapsedTimer>
#include <QUrl>

#include <memory>

// The sound of one cue, a WAV file of the program's resources, played from the sound
// server's sample cache (CueSound.cpp says how, and why).
class CueSound
{
public:
    explicit CueSound(const QUrl &source);
    ~CueSound();
    // 0 to 1.
    void setVolume(double volume);
    void play();
    // Its last play may still be coming out of the speaker; false when it cannot sound.
    bool isBusy() const;

    // The cue's sound as it was read and as the sound server has it, kept for the run.
    struct Sample;

private:
    std::shared_ptr<Sample> m_sound;
    double m_volume = 1.0;
    QElapsedTimer m_sinceLastPlay;
};
