#include "platform/Resources.h"

#include <QHash>

static void initResourcesOnce()
{
    Q_INIT_RESOURCE(vendrel_resources);
}

namespace Resources {

void init()
{
    static bool done = false;
    if (!done) {
        done = true;
        initResourcesOnce();
    }
}

QImage picture(const QString &name)
{
    static QHash<QString, QImage> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    init();
    // Naming the format keeps the reader from loading every image plugin to ask.
    QImage img(QStringLiteral(":/pictures/") + name + QStringLiteral(".png"), "PNG");
    cache.insert(name, img);
    return img;
}

} // namespace Resources
