#pragma once

#include "platform/OnDemandModule.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QObject;
class QWidget;

// What the program needs of Qt Multimedia, Qt Pdf and the speech synthesisers.
// Those libraries, and the sound server's libraries under them, cost a third
// of the start window's way to the screen when linked, so they live in a module
// of their own ("vendrel_media") that is loaded the first time a sound, movie,
// PDF page or spoken phrase is wanted. Everything crossing into the module is
// declared here, in plain classes that need none of those libraries.
namespace MediaKit {

// A player's state and errors, numbered as Qt Multimedia numbers them.
enum class PlaybackState { Stopped, Playing, Paused };
enum class PlayerError { None, Resource, Format, Network, AccessDenied };

// What a player tells its owner, always in the GUI thread.
class PlayerEvents
{
public:
    virtual void onDuration(qint64 ms) = 0;
    virtual void onPosition(qint64 ms) = 0;
    virtual void onPlaybackState(PlaybackState state) = 0;
    virtual void onError(PlayerError error, const QString &text) = 0;

protected:
    ~PlayerEvents() = default;
};

// One movie or sound player with its sound output. Destroyed, it first lets go of its file.
class Player
{
public:
    virtual ~Player() = default;
    // The file to play; empty lets go of the one it has.
    virtual void setFile(const QString &path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual PlaybackState playbackState() const = 0;
    virtual PlayerError error() const = 0;
    virtual void setLoops(int loops) = 0;
    // 0 to 1.
    virtual void setVolume(float volume) = 0;
    // A child of parent that shows the movie's picture.
    virtual QWidget *createVideoOutput(QWidget *parent) = 0;
};

// What opening a movie or sound file found.
struct ClipFacts
{
    bool opened = false;
    bool hasVideo = false;
    QSize videoSize;
    qint64 durationMs = 0;
};

// A short sound from the program's resources.
class SoundEffect
{
public:
    virtual ~SoundEffect() = default;
    virtual void setVolume(double volume) = 0;
    virtual void play() = 0;
    // Its last play may still be coming out of the speaker; false when it cannot sound.
    virtual bool isBusy() const = 0;
};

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

class Kit
{
public:
    virtual ~Kit() = default;
    virtual std::unique_ptr<Player> newPlayer(PlayerEvents *events) = 0;
    // Opens the file through the media framework, waiting at most timeoutMs, without a sound output.
    virtual ClipFacts openClip(const QString &path, int timeoutMs) = 0;
    virtual std::unique_ptr<SoundEffect> newSoundEffect(const QUrl &source) = 0;
    // The first page's size in points, or an invalid size when the file is no PDF it can read.
    virtual QSizeF pdfPageSize(const QString &path) = 0;
    // The first page drawn at size over white paper; null when it cannot be drawn.
    virtual QImage pdfPage(const QString &path, QSize size) = 0;
    // The synthesiser that can be reached, or null; context is the GUI-thread object its reports go through.
    virtual std::unique_ptr<SpeechEngine> openSpeechEngine(QObject *context) = 0;
};

inline OnDemandModule::Module<Kit> loader{"media", "Vendrel cannot play sounds or movies, show PDF pages or speak."};
// The kit, the module loaded on the first call; null without it, when nothing is played,
// opened or spoken and every caller takes its "cannot open" road.
inline Kit *kit()
{
    return loader.get();
}
inline bool isLoaded()
{
    return loader.isLoaded();
}

} // namespace MediaKit
