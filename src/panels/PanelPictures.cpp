/*
 * Looks a picture up by name through Resources, registering the panels' compiled-in resources
 * first, once, on the first call.
 */
#include "panels/PanelPictures.h"
#include "platform/Resources.h"

static void initPanelResources()
{
    Q_INIT_RESOURCE(panels_resources);
}

namespace PanelPictures {

QImage picture(const QString &name)
{
    static const bool registered = [] {
        initPanelResources();
        return true;
    }();
    Q_UNUSED(registered);
    return Resources::picture(name);
}

} // namespace PanelPictures
