/*
 * Looks pictures up by name and keeps each answer, null images included, so a name is fetched
 * once.
 */
#include "roster/RosterPictures.h"
#include "panels/PanelPictures.h"

#include <QHash>

// Q_INIT_RESOURCE must stay outside any namespace, hence this global helper.
static void initRosterResources()
{
    Q_INIT_RESOURCE(roster_resources);
}

namespace RosterPictures {

const QImage &picture(const char *name)
{
    static const bool registered = [] {
        initRosterResources();
        return true;
    }();
    Q_UNUSED(registered);
    static QHash<QByteArray, QImage> kept;
    auto it = kept.find(name);
    if (it == kept.end())
        it = kept.insert(name, PanelPictures::picture(QString::fromLatin1(name)));
    return *it;
}

} // namespace RosterPictures
