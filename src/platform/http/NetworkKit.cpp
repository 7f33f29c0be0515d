/*
 * Keeps one loader for the network module, shared by the whole process; kit() gets the module
 * through it and isLoaded() asks its state.
 */
#include "platform/http/NetworkKit.h"
#include "platform/ModulePaths.h"
#include "platform/OnDemandModule.h"

namespace NetworkKit {
namespace {
OnDemandModule::Loader<Kit> g_module(vendrelNetworkModuleInstalled, vendrelNetworkModuleBuilt, "vendrelNetworkKit",
                                     kVersion, "The web is out of reach: the network module");
} // namespace

Kit *kit()
{
    return g_module.get();
}

bool isLoaded()
{
    return g_module.isLoaded();
}

} // namespace NetworkKit
