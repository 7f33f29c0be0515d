#include "platform/OnDemandModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace OnDemandModule {

QFunctionPointer entry(const char *installedFromProgram, const char *built, const char *symbol, int version,
                       QString &why)
{
    const QByteArray versionSymbol = QByteArray(symbol) + "Version";
    QStringList paths;
    if (QCoreApplication::instance())
        paths << QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                                 QString::fromUtf8(installedFromProgram));
    paths << QString::fromUtf8(built);
    why.clear();
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        using Version = int (*)();
        const auto moduleVersion = reinterpret_cast<Version>(module.resolve(versionSymbol.constData()));
        const QFunctionPointer found = module.resolve(symbol);
        if (!moduleVersion || !found) {
            why = module.errorString();
            continue;
        }
        if (moduleVersion() != version) {
            why = QStringLiteral("%1 is of another version of Vendrel").arg(path);
            continue;
        }
        return found;
    }
    if (why.isEmpty())
        why = QStringLiteral("was not found");
    return nullptr;
}

} // namespace OnDemandModule
