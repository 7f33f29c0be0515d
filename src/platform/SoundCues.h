#pragma once

#include <QString>
#include <QStringList>

// Named sound cues from the program's resources ("beep", "btnClick", "DoorSlam").
// Each play of a cue is heard, whatever played before it. With no audio device, or
// when muted, a cue is silent; tests record cue names.
namespace SoundCues {

// Plays the named cue at the given volume (0 to 100) and returns at once.
void play(const QString &name, int volume = 70);
// Plays the named cue and waits until it has finished, keeping events flowing; never
// longer than 250 ms.
void playAndWait(const QString &name, int volume);
void setMuted(bool muted);
bool isMuted();
// Whether a cue has been played aloud in this run: the sound output has been started.
bool hasPlayed();

void setRecording(bool on);
// The cues played while recording, in order.
QStringList played();
void clearPlayed();

} // namespace SoundCues
