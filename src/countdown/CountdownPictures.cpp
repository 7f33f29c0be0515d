/*
 * Finds pictures by name, loading each on first use and answering later calls from a hash, after
 * the compiled-in resources have been registered.
 */
#include "countdown/CountdownPictures.h"
#include "panels/PanelPictures.h"

#include <QHash>

// Kept outside the namespace, since Q_INIT_RESOURCE cannot be used inside one.
static void initCountdownResources()
{
    Q_INIT_RESOURCE(countdown_resources);
    Q_INIT_RESOURCE(editor_resources);
}

namespace CountdownPictures {

void registerSounds()
{
    static const bool registered = [] {
        initCountdownResources();
        return true;
    }();
    Q_UNUSED(registered);
}

const QImage &picture(const QString &name)
{
    static QHash<QString, QImage> kept;
    auto it = kept.find(name);
    if (it == kept.end()) {
        registerSounds();
        // PanelPictures registers the panels' pictures and reads every registered one.
        it = kept.insert(name, PanelPictures::picture(name));
    }
    return *it;
}

} // namespace CountdownPictures
