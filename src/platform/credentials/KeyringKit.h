#pragma once

#include "platform/OnDemandModule.h"

#include <QString>

// qtkeychain is in a module of its own, loaded the first time a secret is stored,
// fetched or removed, not at start-up. The credential store talks to it only
// through the plain class here.
namespace KeyringKit {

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

inline OnDemandModule::Module<Kit> loader{"keyring", "Vendrel cannot keep passwords in the keyring."};
// The kit, the module loaded on the first call; null without it, when secrets are kept for
// this run only.
inline Kit *kit()
{
    return loader.get();
}
inline bool isLoaded()
{
    return loader.isLoaded();
}

} // namespace KeyringKit
