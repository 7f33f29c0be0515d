#include "platform/SoundCues.h"
#include "platform/Resources.h"
#include "platform/media/MediaKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QUrl>

namespace {
bool g_muted = false;
bool g_recording = false;
QStringList g_played;

// Null when no sound can be played at all.
MediaKit::SoundEffect *effect(const QString &name)
{
    static auto *effects = [] {
        auto *made = new QHash<QString, MediaKit::SoundEffect *>;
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
    MediaKit::SoundEffect *e =
        MediaKit::kit().newSoundEffect(QUrl(QStringLiteral("qrc:/sounds/") + name + QStringLiteral(".wav"))).release();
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
    if (MediaKit::SoundEffect *e = effect(name)) {
        e->setVolume(qBound(0, volume, 100) / 100.0);
        e->play();
    }
}

void playAndWait(const QString &name, int volume)
{
    play(name, volume);
    if (g_recording || g_muted || !qApp)
        return;
    // Without an output device the cue never plays: there is nothing to wait for.
    if (!MediaKit::kit().hasSoundOutput())
        return;
    MediaKit::SoundEffect *e = effect(name);
    QElapsedTimer t;
    t.start();
    // A missing device never starts playing; give up after a few seconds at most.
    while (e && e->isBusy() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void setMuted(bool muted)
{
    g_muted = muted;
}
bool isMuted()
{
    return g_muted;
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
