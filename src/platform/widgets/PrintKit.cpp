/*
 * Holds the program's one loader of the print module out of reach of other code, which gets at it
 * through two functions.
 */
#include "platform/widgets/PrintKit.h"
#include "platform/ModulePaths.h"
#include "platform/OnDemandModule.h"

namespace PrintKit {
namespace {
OnDemandModule::Loader<Kit> g_module(vendrelPrintModuleInstalled, vendrelPrintModuleBuilt, "vendrelPrintKit", kVersion,
                                     "Printing is off: the print module");
} // namespace

Kit *kit()
{
    return g_module.get();
}

bool isLoaded()
{
    return g_module.isLoaded();
}

} // namespace PrintKit
