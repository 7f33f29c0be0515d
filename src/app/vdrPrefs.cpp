#include "app/vdrPrefs.h"

vdrPrefs::vdrPrefs() = default;

void vdrPrefs::saveLocalSettingsFile()
{
    prefFileDirty = false;
}
