/*
 * Loads the licence text from the program's resources once and keeps the result, even an empty
 * one.
 */
#include "maintenance/LicenseText.h"

#include <QFile>

// Stands outside any namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initLicenseResources()
{
    Q_INIT_RESOURCE(license_resources);
}

QString LicenseText::text()
{
    static const QString kept = [] {
        initLicenseResources();
        QFile f(QStringLiteral(":/Resources/License.rtf"));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(f.readAll());
    }();
    return kept;
}
