#pragma once

#include <QString>

#include <atomic>
#include <mutex>

// A module of this program's own, loaded with QLibrary the first time what it holds is
// wanted, so that the libraries it links are not loaded at start-up.
namespace OnDemandModule {

// The kit made by the module name's entry point, or null (with a warning saying why) when
// the module is missing or damaged. Only the file of this program's own version is looked
// for, so a module of another version is never opened. A module is never unloaded: Qt's
// objects made in it live to the end of the run.
void *load(const char *name);
// Tells the user that the program cannot do what cannot says (its first sentence, "Vendrel
// cannot print.") as the module name is missing or damaged, and what to do.
void tellMissing(const char *name, const char *cannot);

// One module's kit, loaded on the first get(); null, every time, without the module, when
// the user is told once. Every caller checks for null and leaves out what the module would
// have done.
template <class Kit> class Module
{
public:
    constexpr Module(const char *name, const char *cannot) : m_name(name), m_cannot(cannot) {}

    Kit *get()
    {
        loadOnce();
        return m_kit;
    }
    // get() for a command the user gave: without the module the user is told each time, as
    // each command then does nothing.
    Kit *getForCommand()
    {
        if (!loadOnce() && !m_kit)
            tellMissing(m_name, m_cannot);
        return m_kit;
    }
    // Whether the module has been loaded in this process.
    bool isLoaded() const { return m_kit != nullptr; }

private:
    // Loads the module on the first call, telling the user when it is missing; true on that call.
    bool loadOnce()
    {
        bool first = false;
        std::call_once(m_once, [this, &first] {
            first = true;
            m_kit = static_cast<Kit *>(load(m_name));
            if (!m_kit)
                tellMissing(m_name, m_cannot);
        });
        return first;
    }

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
