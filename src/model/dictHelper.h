#pragma once

#include <QString>

// Looking a word up in the desktop's dictionary application, through the
// handler the desktop has registered for "dict:" addresses.
namespace dictHelper {

// Opens the dictionary on word (percent-encoded into a "dict:///" address), or the
// dictionary alone for an empty word; a caution when no dictionary is set up.
void lookupWord(const QString &word);
// Starts the dictionary without a word; a caution when none is set up.
void openDict();
// True when the desktop names an application for "dict:" addresses.
bool hasDictionary();

} // namespace dictHelper
