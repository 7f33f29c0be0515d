/*
 * Asks the preferences for a default folder, guarding against their not existing yet.
 */
#include "model/ModelFolders.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"

namespace ModelFolders {

QString defaultLocation(int kind)
{
    return Globals::gPrefs ? Globals::gPrefs->getDefaultLocations(kind) : QString();
}

} // namespace ModelFolders
