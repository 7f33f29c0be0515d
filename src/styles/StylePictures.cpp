#include "styles/StylePictures.h"
#include "platform/Resources.h"

static void initStyleResourcesOnce()
{
    Q_INIT_RESOURCE(styles_resources);
}

namespace StylePictures {

QImage picture(const QString &name)
{
    // Registered before the first look-up: the shared cache would keep a miss.
    static const bool registered = (initStyleResourcesOnce(), true);
    Q_UNUSED(registered);
    return Resources::picture(name);
}

} // namespace StylePictures
