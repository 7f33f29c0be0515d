#pragma once

#include "platform/media/MediaKit.h"

// The media module's three parts, each in a file of its own: the player (Player.cpp), the
// sound cues (SoundCues.cpp) and speech (Speech.cpp); MediaModule.cpp makes the kit of them.
namespace MediaParts {

std::unique_ptr<MediaKit::Player> newPlayer(MediaKit::PlayerEvents *events);
MediaKit::ClipFacts openClip(const QString &path, int timeoutMs);
std::unique_ptr<MediaKit::SoundEffect> newSoundEffect(const QUrl &source);
std::unique_ptr<MediaKit::SpeechEngine> openSpeechEngine(QObject *context);

} // namespace MediaParts
