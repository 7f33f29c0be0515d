/*
 * Hands the program one media kit, chosen at the first kit() call and kept for the rest of the
 * run. load() asks OnDemandModule for the real kit; when none comes, it logs the reason and falls
 * back to a silent kit whose answers mean "cannot open". Callers thus get a usable reference
 * either way, and isLoaded() tells the two cases apart.
 */
#include "platform/media/MediaKit.h"
#include "platform/ModulePaths.h"
#include "platform/OnDemandModule.h"

#include <QtDebug>

namespace MediaKit {
namespace {

// Plays nothing, opens nothing, speaks nothing: the kit of a program whose module is missing.
class SilentPlayer : public Player
{
public:
    explicit SilentPlayer(PlayerEvents *events) : m_events(events) {}
    void setFile(const QString &path) override
    {
        m_error = path.isEmpty() ? PlayerError::None : PlayerError::Resource;
        // Reported before setFile() returns, with m_error already set, so error() agrees inside
        // the handler. An empty path only clears the error.
        if (m_error != PlayerError::None)
            m_events->onError(m_error, QStringLiteral("The media module is missing."));
    }
    void play() override {}
    void pause() override {}
    void stop() override {}
    void setPosition(qint64) override {}
    qint64 position() const override { return 0; }
    qint64 duration() const override { return 0; }
    PlaybackState playbackState() const override { return PlaybackState::Stopped; }
    PlayerError error() const override { return m_error; }
    void setLoops(int) override {}
    void setVolume(float) override {}
    QWidget *createVideoOutput(QWidget *) override { return nullptr; }

private:
    // Not owned; must outlive any setFile() call.
    PlayerEvents *m_events;
    PlayerError m_error = PlayerError::None;
};

class SilentKit : public Kit
{
public:
    std::unique_ptr<Player> newPlayer(PlayerEvents *events) override { return std::make_unique<SilentPlayer>(events); }
    ClipFacts openClip(const QString &, int) override { return {}; }
    // Null here and for speech, unlike newPlayer(), so callers must check.
    std::unique_ptr<SoundEffect> newSoundEffect(const QUrl &) override { return nullptr; }
    bool hasSoundOutput() override { return false; }
    // A default QSizeF is invalid (-1 by -1), not zero.
    QSizeF pdfPageSize(const QString &) override { return {}; }
    QImage pdfPage(const QString &, QSize) override { return {}; }
    std::unique_ptr<SpeechEngine> openSpeechEngine(QObject *) override { return nullptr; }
};

bool g_loaded = false;

Kit *load()
{
    QString why;
    if (Kit *kit = OnDemandModule::kit<Kit>(vendrelMediaModuleInstalled(), vendrelMediaModuleBuilt(), "vendrelMediaKit",
                                            kVersion, why)) {
        g_loaded = true;
        return kit;
    }
    qWarning().noquote() << "Sounds, movies, PDF pictures and speech are off: the media module" << why;
    static SilentKit silent;
    return &silent;
}

} // namespace

Kit &kit()
{
    // Initialised once, even with threads racing; a failed load is not tried again.
    static Kit *const loaded = load();
    return *loaded;
}

// Loads nothing itself: false until kit() has succeeded.
bool isLoaded()
{
    return g_loaded;
}

} // namespace MediaKit
