/*
 * Gives access to the keyring module's Kit through one loader that both functions share.
 */
#include "platform/credentials/KeyringKit.h"
#include "platform/ModulePaths.h"
#include "platform/OnDemandModule.h"

namespace KeyringKit {
namespace {
OnDemandModule::Loader<Kit> g_module(vendrelKeyringModuleInstalled, vendrelKeyringModuleBuilt, "vendrelKeyringKit",
                                     kVersion, "Secrets are kept for this run only: the keyring module");
} // namespace

Kit *kit()
{
    return g_module.get();
}

// Asks the loader for its state without going through get().
bool isLoaded()
{
    return g_module.isLoaded();
}

} // namespace KeyringKit
