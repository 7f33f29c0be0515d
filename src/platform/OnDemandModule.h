#pragma once

#include <QFunctionPointer>
#include <QString>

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
