#include "platform/SoundCues.h"
#include "platform/Resources.h"
#include "platform/media/CueSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <QUrl>

namespace {
// Past the time a click takes to play out once its stream runs (about 150 ms).
constexpr qint64 kWaitLimitMs = 250;
bool g_muted = false;
bool g_recording = false;
bool g_playedAloud = false;
QStringList g_played;

CueSound *effect(const QString &name)
{
    static auto *effects = [] {
        auto *made = new QHash<QString, CueSound *>;
        // They go with the application, as Qt's objects do.
        QObject::connect(qApp, &QObject::destroyed, [made] {
            qDeleteAll(*made);
            made->clear();
        });
        return made;
    }();
    auto it = effects->find(name);
    if (it != effects->end())
        return *it;
    Resources::init();
    auto *e = new CueSound(QUrl(QStringLiteral("qrc:/sounds/") + name + QStringLiteral(".wav")));
    effects->insert(name, e);
    return e;
}
} // namespace

namespace SoundCues {

void play(const QString &name, int volume)
{
    if (g_recording) {
        g_played << name;
        return;
    }
    if (g_muted || !qApp)
        return;
    CueSound *e = effect(name);
    e->setVolume(qBound(0, volume, 100) / 100.0);
    e->play();
    g_playedAloud = true;
}

void playAndWait(const QString &name, int volume)
{
    play(name, volume);
    if (g_recording || g_muted || !qApp)
        return;
    // A cue that cannot sound (no sound server, no output) is not busy: there is nothing to wait for.
    CueSound *e = effect(name);
    QElapsedTimer t;
    t.start();
    QEventLoop wait;
    QTimer poll;
    // The cues waited for are short; an output that is slow to start (the sound
    // server's first stream of the run) or never starts is not waited for longer.
    QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
        if (!e->isBusy() || t.elapsed() >= kWaitLimitMs)
            wait.quit();
    });
    poll.start(5);
    if (e->isBusy())
        wait.exec();
}

void setMuted(bool muted)
{
    g_muted = muted;
}
bool isMuted()
{
    return g_muted;
}
bool hasPlayed()
{
    return g_playedAloud;
}
void setRecording(bool on)
{
    g_recording = on;
}
QStringList played()
{
    return g_played;
}
void clearPlayed()
{
    g_played.clear();
}

} // namespace SoundCues
