#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QtDebug>

#include <atomic>
#include <mutex>

// A module of this program's own, loaded with QLibrary the first time what it
// holds is wanted, so that the libraries it links are not loaded at start-up.
namespace OnDemandModule {

// The entry point named symbol of the first module found, the installed one beside the
// installed program (installedFromProgram is relative to the program's folder) before
// the build tree's, that holds it and symbol + "Version" (both made by
// VENDREL_MODULE_ENTRIES) and whose version answers version. Null when none does,
// with why saying what was wrong. A module is never unloaded: Qt's objects made in it
// live to the end of the run.
QFunctionPointer entry(const char *installedFromProgram, const char *built, const char *symbol, int version,
                       QString &why);

// The kit the entry point of such a module makes; null, with why, when there is none.
template <class Kit>
Kit *kit(const char *installedFromProgram, const char *built, const char *symbol, int version, QString &why)
{
    const auto make = reinterpret_cast<Kit *(*)()>(entry(installedFromProgram, built, symbol, version, why));
    Kit *made = make ? make() : nullptr;
    if (make && !made)
        why = QStringLiteral("made no kit");
    return made;
}

// One module's kit, loaded on the first get(): without the module, a warning says what
// is off (without, then why) and get() stays null.
template <class Kit> class Loader
{
public:
    Loader(const char *(*installedFromProgram)(), const char *(*built)(), const char *symbol, int version,
           const char *without)
        : m_installed(installedFromProgram), m_built(built), m_symbol(symbol), m_version(version), m_without(without)
    {
    }

    Kit *get()
    {
        std::call_once(m_once, [this] {
            QString why;
            m_kit = kit<Kit>(m_installed(), m_built(), m_symbol, m_version, why);
            if (!m_kit)
                qWarning().noquote() << m_without << why;
        });
        return m_kit;
    }
    // Whether the module has been loaded in this process.
    bool isLoaded() const { return m_kit != nullptr; }

private:
    const char *(*m_installed)();
    const char *(*m_built)();
    const char *m_symbol;
    int m_version;
    const char *m_without;
    std::once_flag m_once;
    std::atomic<Kit *> m_kit = nullptr;
};

} // namespace OnDemandModule

// A module's two entry points, named symbol and symbolVersion: its version, and its
// kit, an Impl made on the first call.
#define VENDREL_MODULE_ENTRIES(symbol, Kit, version, Impl)                                                             \
    extern "C" Q_DECL_EXPORT int symbol##Version()                                                                     \
    {                                                                                                                  \
        return version;                                                                                                \
    }                                                                                                                  \
    extern "C" Q_DECL_EXPORT Kit *symbol()                                                                             \
    {                                                                                                                  \
        static Impl kit;                                                                                               \
        return &kit;                                                                                                   \
    }
