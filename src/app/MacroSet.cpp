/*
 * Keeps a list of texts as one space-separated string in the preferences, calling initMacroSet
 * when too few parts are stored.
 */
#include "app/MacroSet.h"
#include "app/vdrPrefs.h"

namespace MacroSet {

QStringList split(const QString &set)
{
    // Empty parts hold their place, so the texts after them keep their positions.
    return set.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

QString join(const QStringList &texts)
{
    return texts.join(QLatin1Char(' '));
}

QStringList load(vdrPrefs &prefs)
{
    QStringList parts = split(prefs.prMacroSet);
    if (parts.size() < kCount) {
        prefs.initMacroSet();
        parts = split(prefs.prMacroSet);
    }
    return parts.mid(0, kCount);
}

bool isAcceptable(const QString &text)
{
    if (text.isEmpty())
        return false;
    // A space inside a text would make split() return it as two.
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

} // namespace MacroSet
