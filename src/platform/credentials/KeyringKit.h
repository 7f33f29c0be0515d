#pragma once

#include <QString>

// qtkeychain is in a module of its own, loaded the first time a secret is stored,
// fetched or removed, not at start-up. The credential store talks to it only
// through the plain class here.
namespace KeyringKit {

// Raised whenever a class below changes, so an old module is never used by a new program.
inline constexpr int kVersion = 1;

enum class Job { Write, Read, Delete };
enum class Outcome { Done, NotFound, Failed };

class Kit
{
public:
    virtual ~Kit() = default;
    // Runs one job of the keyring for key under service to its end, in a local event loop
    // for at most timeoutMs: Write stores text, Read sets it. error gets the keyring's
    // words when it failed, and is emptied otherwise.
    virtual Outcome run(Job job, const QString &service, const QString &key, QString &text, int timeoutMs,
                        QString &error) = 0;
};

// The kit, the module loaded on the first call; null when the module cannot be loaded.
Kit *kit();
// Whether the module has been loaded in this process.
bool isLoaded();

} // namespace KeyringKit

// The module's entry points, vendrelKeyringKit and vendrelKeyringKitVersion, are made by
// VENDREL_MODULE_ENTRIES (platform/OnDemandModule.h).
