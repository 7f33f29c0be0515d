#include "platform/Resources.h"

#include <QHash>
#include <QImageReader>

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
    // Our pictures are PNG, which Qt reads itself: with the format named and no
    // detection, no image plugin is loaded (otherwise the reader loads every one to
    // ask whether it reads PNG too).
    QImageReader reader(QStringLiteral(":/pictures/") + name + QStringLiteral(".png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage img = reader.read();
    cache.insert(name, img);
    return img;
}

} // namespace Resources
