#pragma once

#include <QDateTime>
#include <QImage>
#include <QRandomGenerator>
#include <QString>

#include <memory>

class vdrPrefs;
class vdrQuiz;
class tester;
class findClass;

// The program-wide state and the free functions every window and the model call.
namespace Globals {

// ---- State ---------------------------------------------------------------
// The module owns every object a global refers to; replacing one drops the old.
extern std::shared_ptr<vdrPrefs> gPrefs;
extern std::shared_ptr<vdrQuiz> gCurQuiz;
extern std::shared_ptr<tester> gCurTester;
extern std::shared_ptr<findClass> gMyFind;
// The shared random generator (tests may replace it with a seeded one).
extern std::shared_ptr<QRandomGenerator> r;

// Puts the list in a uniformly random order (Fisher-Yates on r, so a seeded r repeats it).
template <typename List> void gShuffle(List &list)
{
    QRandomGenerator *gen = r ? r.get() : QRandomGenerator::global();
    for (qsizetype i = list.size() - 1; i > 0; --i)
        list.swapItemsAt(i, qsizetype(gen->bounded(quint64(i) + 1)));
}

extern bool gIsTesting;
extern bool gPracticeMode;
extern bool gSpeechOn;
extern bool gPasswordSet;
extern QString gPause;
extern QString gPrinterSettings;
extern QImage gActionBtn;
extern QImage gCancelBtn;
extern int gStrdScrnHgt;
extern int gStrdScrnWdt;

// Today: the moment at which it was last made. Safe to read from any thread.
QDateTime gToday();
// Replaces today with the present moment, read from the program's clock (platform/Clock.h).
void renewToday();

// The program's line end in texts it builds line by line.
inline const QString EOL = QStringLiteral("\n");

// ---- Text ----------------------------------------------------------------
// Removes trailing characters while the last one occurs in chars (a set, ignoring case).
QString RTrim(const QString &text, const QString &chars);
// Removes leading characters while the first one occurs in chars (a set, ignoring case).
QString LTrim(const QString &text, const QString &chars);
// The text without its first character.
QString LTrim1(const QString &text);
// Drops every character that occurs in chars (exact); texts shorter than two bytes are kept.
QString Remove(const QString &text, const QString &chars);
// text without suffix when it ends with it (ignoring case); otherwise text unchanged.
QString gRemoveSuffix(const QString &text, const QString &suffix);

// ---- File names ----------------------------------------------------------
// Drops a trailing ".vdr2", ".vd9" or ".txt" (ignoring case); other names are kept.
QString gStripFileExt(const QString &name);
// "Untitled" + ext for an empty name; name unchanged when it already ends in ext; else name + ext.
QString gAddExt(const QString &name, const QString &ext);

// ---- Numbers -------------------------------------------------------------
// part / whole * 100 rounded half away from zero; 0 when whole is 0.
double calcPercent(qint64 part, qint64 whole);
// lo when value < lo, else hi when value > hi, else value.
qint64 limitValueRange(qint64 value, qint64 lo, qint64 hi);
// The text as a whole number (0 when none) clamped to hi..lo, as a byte. Note: hi before lo.
quint8 limitPts(const QString &text, int hi, int lo);

// ---- Keys and messages ---------------------------------------------------
// True for the one-character texts of Return (13) and Enter (3).
bool gIsEnterKey(const QString &key);
// True while the Command key (Ctrl) is held down now.
bool gIsCmdCtrlDown();
// Shows the program's message box and returns when it is closed.
void gShowMsg(bool isCaution, const QString &message, const QString &explanation);

// ---- Media, e-mail, files ------------------------------------------------
// 1 picture (PDF included), 2 movie, 3 sound, 0 other, from a declared type name.
quint8 gGetMediaType(const QString &typeName);
// The media kind of a file by its extension.
quint8 gGetMediaTypeOfFile(const QString &path);
bool gIsEmailValid(const QString &address);
// Creates the folder; false when it exists already or cannot be made. Default permissions.
bool gCreateNewFolder(const QString &path);
// Deletes the file when it exists; failures are ignored.
void gDeleteAFile(const QString &path);
// The path of name inside the first listed direct sub-folder of folder that holds it, or empty.
QString gLookInSubFolders(const QString &folder, const QString &name);
// The user's documents folder, or the home folder where the desktop has none (the folder
// it names is missing): where a dialog for the user's own files starts.
QString gDocumentsFolder();

// ---- Page setup, windows, sound and pictures -----------------------------
// Shows the page-setup dialog; keeps its text in gPrinterSettings (a cancel keeps the old one).
void obtainPrinterSettings();
// Puts the kept page setup into setupText, asking the user when none is kept.
// False when the user cancels: the caller then does not print.
bool gGetPrinterSetup(QString &setupText);
// Plays the named cue silently to warm it up, then sets gPause.
void initSound(const QString &cueName);
// Loads the two button pictures into gActionBtn and gCancelBtn.
void initPicts();

// ---- Scrambler -------------------------------------------------------------
// A reversible scrambling (not encryption): one character longer than text.
QString scrambleStr(const QString &text);
// The plain text of a scrambled one.
QString unscrambleStr(const QString &text);

// ---- File errors ---------------------------------------------------------
// Shows the message of a file error code (1, 2, 3, 4, 6, 7, 8); other codes show nothing.
void respondToErrors(quint8 code, const QString &fileName);

} // namespace Globals
