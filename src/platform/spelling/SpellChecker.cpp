#include "platform/spelling/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <hunspell/hunspell.h>

void SpellChecker::Close::operator()(Hunhandle *h) const
{
    Hunspell_destroy(h);
}

SpellChecker::SpellChecker(const QString &folder, const QLocale &locale)
{
    const QDir dir(folder);
    for (const QString &name : {locale.name(), QStringLiteral("en_US")}) {
        const QString aff = dir.filePath(name + QStringLiteral(".aff"));
        const QString dic = dir.filePath(name + QStringLiteral(".dic"));
        if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
            continue;
        std::unique_ptr<Hunhandle, Close> hunspell(
            Hunspell_create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData()));
        if (!hunspell)
            continue;
        // Words reach Hunspell in the dictionary's own 8-bit encoding; one whose
        // encoding Qt cannot write would be fed bytes it misreads, so it counts
        // as missing.
        const char *encoding = Hunspell_get_dic_encoding(hunspell.get());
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
    return Hunspell_spell(m_hunspell.get(), bytes.constData()) != 0;
}
