#pragma once

#include <QString>

// The preferences and their settings file.
class vdrPrefs
{
public:
    vdrPrefs();

    // Writes the settings file.
    void saveLocalSettingsFile();

    bool prShowFullScreen = false;
    bool prefFileDirty = false;
};
