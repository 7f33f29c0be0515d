#include "platform/OnDemandModule.h"
#include "platform/ModulePaths.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

namespace {

// The module name's file (libvendrel_<name>-<version>.so) in the modules' folder beside the
// running program; empty without an application object.
QString moduleFile(const char *name)
{
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(vendrelModuleFolder()) +
           QStringLiteral("/libvendrel_%1-%2.so")
               .arg(QString::fromUtf8(name), QString::fromUtf8(vendrelModuleVersion()));
}

} // namespace

namespace OnDemandModule {

void *load(const char *name)
{
    const QString file = moduleFile(name);
    QString why = file.isEmpty() ? QStringLiteral("is looked for only with an application object")
                                 : QStringLiteral("is not at %1").arg(file);
    if (QFileInfo(file).isFile()) {
        QLibrary module(file);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        using Entry = void *(*)();
        if (const auto entry = reinterpret_cast<Entry>(module.resolve("vendrelModuleKit"))) {
            if (void *kit = entry())
                return kit;
            why = QStringLiteral("made no kit");
        } else {
            why = module.errorString();
        }
    }
    qWarning().noquote() << "The" << name << "module" << why;
    return nullptr;
}

void tellMissing(const char *name, const char *cannot)
{
    const QString message = QString::fromUtf8(cannot);
    const QString explanation =
        QStringLiteral("Its %1 module is missing or damaged. Install Vendrel again.").arg(QString::fromUtf8(name));
    // Told from the event loop: the module may be wanted in the middle of a paint or on another thread.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [message, explanation] { Prompter::instance().showMessage(true, message, explanation); },
            Qt::QueuedConnection);
}

} // namespace OnDemandModule
