#pragma once

#include <QString>

// The preferences and their settings file.
class vdrPrefs
{
public:
    vdrPrefs();

    // The folder of the given kind: 0 quizzes, 1 pictures, movies and sounds, 2 data;
    // empty for any other kind.
    QString getDefaultLocations(int kind) const;
    // Writes the settings file.
    void saveLocalSettingsFile();

    bool prShowFullScreen = false;
    bool prefFileDirty = false;
};
