#pragma once

#include <QString>
#include <QStringList>

class vdrPrefs;

// The twelve text macros of the style bar as the preferences keep them: the
// texts in button order joined by single blanks, with no escaping.
namespace MacroSet {

inline constexpr int kCount = 12;

// The set split at every single blank: two blanks in a row give an empty text between them.
QStringList split(const QString &set);
// The texts joined by single blanks.
QString join(const QStringList &texts);
// The twelve macros of prefs.prMacroSet; a set of fewer than twelve parts is first
// replaced in prefs by the default set. Parts after the twelfth are dropped.
QStringList load(vdrPrefs &prefs);
// True when the text can be stored as a macro and still read back as one text:
// not empty and free of blanks, other white space and control characters.
bool isAcceptable(const QString &text);

} // namespace MacroSet
