#include "platform/spelling/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <hunspell/hunspell.hxx>

SpellChecker::SpellChecker(const QString &folder, const QLocale &locale)
{
    const QDir dir(folder);
    for (const QString &name : {locale.name(), QStringLiteral("en_US")}) {
        const QString aff = dir.filePath(name + QStringLiteral(".aff"));
        const QString dic = dir.filePath(name + QStringLiteral(".dic"));
        if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
            continue;
        auto hunspell =
            std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
        // Words reach Hunspell in the dictionary's own 8-bit encoding; one whose
        // encoding Qt cannot write would be fed bytes it misreads, so it counts
        // as missing.
        QStringEncoder encoder(hunspell->get_dict_encoding().c_str());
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
    return m_hunspell->spell(bytes.toStdString());
}
