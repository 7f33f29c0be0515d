#include "platform/spelling/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

#include <hunspell/hunspell.h>

namespace {

// The four functions of Hunspell's C interface a checker calls.
struct HunspellLibrary
{
    decltype(&::Hunspell_create) create = nullptr;
    decltype(&::Hunspell_destroy) destroy = nullptr;
    decltype(&::Hunspell_get_dic_encoding) dictionaryEncoding = nullptr;
    decltype(&::Hunspell_spell) spell = nullptr;
    bool ok = false;

    HunspellLibrary()
    {
        // The library the build found (VENDREL_HUNSPELL_LIBRARY, "hunspell-1.7"), by its
        // run-time name first; never unloaded while checkers may hold its dictionaries.
        static QLibrary library(QStringLiteral(VENDREL_HUNSPELL_LIBRARY), 0);
        if (!library.load()) {
            library.setFileName(QStringLiteral(VENDREL_HUNSPELL_LIBRARY));
            if (!library.load()) {
                qWarning().noquote() << "Spelling is not checked:" << library.errorString();
                return;
            }
        }
        bool all = true;
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            all = all && function;
        };
        resolve(create, "Hunspell_create");
        resolve(destroy, "Hunspell_destroy");
        resolve(dictionaryEncoding, "Hunspell_get_dic_encoding");
        resolve(spell, "Hunspell_spell");
        ok = all;
        if (!ok)
            qWarning() << "Spelling is not checked: Hunspell lacks a function the checker needs";
    }

    // The library, loaded once (thread-safe); null when it cannot be.
    static const HunspellLibrary *get()
    {
        static const HunspellLibrary loaded;
        return loaded.ok ? &loaded : nullptr;
    }
};

} // namespace

void SpellChecker::Close::operator()(Hunhandle *h) const
{
    HunspellLibrary::get()->destroy(h);
}

SpellChecker::SpellChecker(const QString &folder, const QLocale &locale)
{
    const QDir dir(folder);
    for (const QString &name : {locale.name(), QStringLiteral("en_US")}) {
        const QString aff = dir.filePath(name + QStringLiteral(".aff"));
        const QString dic = dir.filePath(name + QStringLiteral(".dic"));
        if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
            continue;
        // Without the library there is no dictionary: every word is right.
        const HunspellLibrary *library = HunspellLibrary::get();
        if (!library)
            return;
        std::unique_ptr<Hunhandle, Close> hunspell(
            library->create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData()));
        if (!hunspell)
            continue;
        // Words reach Hunspell in the dictionary's own 8-bit encoding; one whose
        // encoding Qt cannot write would be fed bytes it misreads, so it counts
        // as missing.
        const char *encoding = library->dictionaryEncoding(hunspell.get());
        QStringEncoder encoder(encoding ? encoding : "");
        if (!encoder.isValid())
            continue;
        m_hunspell = std::move(hunspell);
        m_encoder = std::move(encoder);
        m_language = name;
        return;
    }
}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::systemFolder()
{
    return QStringLiteral("/usr/share/hunspell");
}

SpellChecker &SpellChecker::shared()
{
    static SpellChecker checker;
    return checker;
}

bool SpellChecker::isCorrect(const QString &word)
{
    if (!m_hunspell || word.isEmpty())
        return true;
    m_encoder.resetState();
    const QByteArray bytes = m_encoder.encode(word);
    // A letter the dictionary's encoding cannot hold is no word of that dictionary.
    if (m_encoder.hasError())
        return false;
    return HunspellLibrary::get()->spell(m_hunspell.get(), bytes.constData()) != 0;
}
