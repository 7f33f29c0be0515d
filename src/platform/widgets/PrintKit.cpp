#include "platform/widgets/PrintKit.h"
#include "platform/ModulePaths.h"
#include "platform/OnDemandModule.h"

#include <QtDebug>

namespace PrintKit {
namespace {

bool g_loaded = false;

Kit *load()
{
    QString why;
    Kit *kit = OnDemandModule::kit<Kit>(vendrelPrintModuleInstalled(), vendrelPrintModuleBuilt(), "vendrelPrintKit",
                                        kVersion, why);
    if (!kit)
        qWarning().noquote() << "Printing is off: the print module" << why;
    g_loaded = kit != nullptr;
    return kit;
}

} // namespace

Kit *kit()
{
    static Kit *const loaded = load();
    return loaded;
}

bool isLoaded()
{
    return g_loaded;
}

} // namespace PrintKit
