#include "app/vdrPrefs.h"

#include <QStandardPaths>

vdrPrefs::vdrPrefs() = default;

QString vdrPrefs::getDefaultLocations(int kind) const
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/NWS");
    switch (kind) {
    case 0: return root + QStringLiteral("/Quizzes");
    case 1: return root + QStringLiteral("/Pictures_Movies_Sounds");
    case 2: return root + QStringLiteral("/VDR_Data");
    default: return QString();
    }
}

void vdrPrefs::saveLocalSettingsFile()
{
    prefFileDirty = false;
}
