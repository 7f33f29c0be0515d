#pragma once

#include <QString>

#include <atomic>
#include <mutex>

// A module of this program's own, loaded with QLibrary the first time what it holds is
// wanted, so that the libraries it links are not loaded at start-up.
namespace OnDemandModule {

// The kit made by the module name's entry point, or null when the module is missing or
// damaged: the user is then told, once, that the program cannot do what cannot (its first
// sentence, "Vendrel cannot print.") and what to do. Only the file of this program's own
// version is looked for, so a module of another version is never opened. A module is never
// unloaded: Qt's objects made in it live to the end of the run.
void *load(const char *name, const char *cannot);

// One module's kit, loaded on the first get(); null, every time, without the module.
// Every caller checks for null and leaves out what the module would have done.
template <class Kit> class Module
{
public:
    constexpr Module(const char *name, const char *cannot) : m_name(name), m_cannot(cannot) {}

    Kit *get()
    {
        std::call_once(m_once, [this] { m_kit = static_cast<Kit *>(load(m_name, m_cannot)); });
        return m_kit;
    }
    // Whether the module has been loaded in this process.
    bool isLoaded() const { return m_kit != nullptr; }

private:
    const char *m_name;
    const char *m_cannot;
    std::once_flag m_once;
    std::atomic<Kit *> m_kit = nullptr;
};

} // namespace OnDemandModule

// A module's entry point: its kit, an Impl made on the first call.
#define VENDREL_MODULE_KIT(Kit, Impl)                                                                                  \
    extern "C" Q_DECL_EXPORT void *vendrelModuleKit()                                                                  \
    {                                                                                                                  \
        static Impl kit;                                                                                               \
        return static_cast<Kit *>(&kit);                                                                               \
    }
