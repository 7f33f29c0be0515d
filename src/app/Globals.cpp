/*
 * Keeps the program's shared state and offers small helpers for text, file names, numbers, media
 * kinds, dialogs and file errors. The current moment lies behind a mutex, written by renewToday
 * and read by gToday. The page-setup text is kept between printouts, so a dialog is needed only
 * while it is empty. gPause and the two button pictures stay empty until initSound and initPicts
 * have run. respondToErrors turns a code into a text and shows it through gShowMsg, and
 * scrambleStr and unscrambleStr undo each other through a step carried in the text itself.
 */
#include "app/Globals.h"
#include "app/FileTypes1.h"
#include "app/vdrPrefs.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/SoundCues.h"
#include "platform/mail/MailMessage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

namespace Globals {

std::shared_ptr<vdrPrefs> gPrefs;
std::shared_ptr<vdrQuiz> gCurQuiz;
std::shared_ptr<tester> gCurTester;
std::shared_ptr<findClass> gMyFind;
// Empty at start. scrambleStr fills it on first use unless a generator was put there before, and
// gShuffle uses the global generator while it is empty.
std::shared_ptr<QRandomGenerator> r;

bool gIsTesting = false;
bool gPracticeMode = false;
bool gSpeechOn = false;
bool gPasswordSet = false;
QString gPause;
// Empty means that no page setup is kept yet; gGetPrinterSetup then asks the user.
QString gPrinterSettings;
QImage gActionBtn;
QImage gCancelBtn;
int gStrdScrnHgt = 0;
int gStrdScrnWdt = 0;

namespace {
// Guards g_today, which is reachable only through gToday and renewToday. The date is null until
// renewToday has run once.
QMutex g_todayLock;
QDateTime g_today;
} // namespace

QDateTime gToday()
{
    QMutexLocker lock(&g_todayLock);
    return g_today;
}

void renewToday()
{
    // The clock is read before the lock is taken, so readers wait only for the assignment.
    const QDateTime now = Clock::instance().now();
    QMutexLocker lock(&g_todayLock);
    g_today = now;
}

// ---- Text -------------------------------------------------------------------

QString RTrim(const QString &text, const QString &chars)
{
    // Counts back first and copies once at the end: "abc. " with the set ". " gives "abc". A text
    // made up wholly of such characters becomes empty.
    qsizetype n = text.size();
    while (n > 0 && chars.contains(text.at(n - 1), Qt::CaseInsensitive))
        --n;
    return text.left(n);
}

QString LTrim(const QString &text, const QString &chars)
{
    qsizetype i = 0;
    while (i < text.size() && chars.contains(text.at(i), Qt::CaseInsensitive))
        ++i;
    return text.mid(i);
}

QString LTrim1(const QString &text)
{
    return text.mid(1);
}

QString Remove(const QString &text, const QString &chars)
{
    // Measured in UTF-8 bytes: a single ASCII character comes back even when chars contains it,
    // while a single "é" takes two bytes and is filtered.
    if (text.toUtf8().size() < 2)
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!chars.contains(c, Qt::CaseSensitive))
            out += c;
    return out;
}

QString gRemoveSuffix(const QString &text, const QString &suffix)
{
    // Takes off one occurrence only: "a.b.b" without ".b" is "a.b".
    if (!suffix.isEmpty() && text.endsWith(suffix, Qt::CaseInsensitive))
        return text.left(text.size() - suffix.size());
    return text;
}

// ---- File names -------------------------------------------------------------

QString gStripFileExt(const QString &name)
{
    // Only a trailing extension goes: "Unit.vdr2 copy" keeps its name whole.
    for (const char *ext : {".vdr2", ".vd9", ".txt"}) {
        const QString e = QString::fromLatin1(ext);
        // Returns at the first match, so one extension goes at most: "Unit.txt.vdr2" becomes
        // "Unit.txt".
        if (name.endsWith(e, Qt::CaseInsensitive))
            return name.left(name.size() - e.size());
    }
    return name;
}

QString gAddExt(const QString &name, const QString &ext)
{
    if (name.isEmpty())
        return QStringLiteral("Untitled") + ext;
    // Ignores case, so "Unit.VDR2" does not get a second ".vdr2".
    if (name.endsWith(ext, Qt::CaseInsensitive))
        return name;
    return name + ext;
}

// ---- Numbers ----------------------------------------------------------------

double calcPercent(qint64 part, qint64 whole)
{
    if (whole == 0)
        return 0;
    // Dividing as doubles keeps the fraction that integer division would drop: 1 of 8 is 12.5 and
    // gives 13.
    return std::round(double(part) / double(whole) * 100.0);
}

qint64 limitValueRange(qint64 value, qint64 lo, qint64 hi)
{
    // The lower bound is tested first and wins if the bounds are crossed: 5 with lo 10 and hi 3
    // gives 10.
    if (value < lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

quint8 limitPts(const QString &text, int hi, int lo)
{
    // Leading number of the text, as a typed field holds it ("12abc" is 12).
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    // Text without a leading number counts as 0 and is then raised to lo if that is higher. An
    // exponent is understood, so "1e2" is 100, and the fraction is cut off, not rounded: "7.9" is
    // 7.
    double v = m.hasMatch() ? m.captured(1).toDouble() : 0.0;
    v = std::trunc(v);
    // Clamp first, then narrow: "300" with an upper bound of 99 is 99, never 44.
    if (v < lo)
        v = lo;
    // Tested after lo, so hi wins when the bounds are crossed, unlike in limitValueRange.
    if (v > hi)
        v = hi;
    // Converting a double outside 0 to 255 to a byte would be undefined, so bounds beyond that
    // range are cut here.
    return quint8(qBound(0.0, v, 255.0));
}

// ---- Keys and messages ------------------------------------------------------

bool gIsEnterKey(const QString &key)
{
    return key.size() == 1 && (key.at(0).unicode() == 13 || key.at(0).unicode() == 3);
}

bool gIsCmdCtrlDown()
{
    // Asks the window system for the keys held at this moment, not those of the last event
    // handled. On macOS Qt reports the Command key as ControlModifier.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

void gShowMsg(bool isCaution, const QString &message, const QString &explanation)
{
    Prompter::instance().showMessage(isCaution, message, explanation);
}

// ---- Media, e-mail, files ---------------------------------------------------

quint8 gGetMediaType(const QString &typeName)
{
    static const struct
    {
        const char *name;
        quint8 kind;
    } table[] = {
        {"image/gif", 1},   {"image/jpeg", 1},      {"image/png", 1},       {"image/tiff", 1},
        {"image/x-bmp", 1}, {"image/x-pict", 1},    {"all_picts", 1},       {"audio/mpeg3", 3},
        {"audio/aiff", 3},  {"audio/x-wav", 3},     {"audio/m4a", 3},       {"all_audio", 3},
        {"video/mpeg", 2},  {"video/quicktime", 2}, {"video/x-msvideo", 2}, {"video/x-ms-wmv", 2},
        {"all_video", 2},   {"application/pdf", 1},
    };
    // The whole name must match, ignoring case; a name not in the table gives 0.
    for (const auto &row : table)
        if (typeName.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.kind;
    return 0;
}

quint8 gGetMediaTypeOfFile(const QString &path)
{
    return gGetMediaType(FileTypes1::typeNameOf(path));
}

bool gIsEmailValid(const QString &address)
{
    return MailMessage::isValidAddress(address);
}

bool gCreateNewFolder(const QString &path)
{
    if (QFileInfo::exists(path))
        return false;
    // Makes one level only: the parent folder must exist already.
    return QDir().mkdir(path);
}

void gDeleteAFile(const QString &path)
{
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

QString gLookInSubFolders(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return QString();
    QDir dir(folder);
    if (!dir.exists())
        return QString();
    // Sorting by name makes the result repeatable when several sub-folders hold the name. Items
    // lying directly in folder are not considered, nor are deeper levels.
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &sub : subs) {
        QDir sd(dir.filePath(sub));
        const QStringList entries = sd.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &e : entries)
            if (e.compare(name, Qt::CaseInsensitive) == 0)
                return sd.filePath(e);
    }
    return QString();
}

QString gDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// ---- Page setup, windows, sound and pictures --------------------------------

void obtainPrinterSettings()
{
    // A cancelled dialog keeps the setup there was: every later printout still uses it.
    QString text = gPrinterSettings;
    if (Prompter::instance().pageSetup(text))
        gPrinterSettings = text;
}

bool gGetPrinterSetup(QString &setupText)
{
    if (!gPrinterSettings.isEmpty()) {
        setupText = gPrinterSettings;
        return true;
    }
    // On a cancel gPrinterSettings stays empty, so the next call asks again.
    if (!Prompter::instance().pageSetup(setupText))
        return false;
    gPrinterSettings = setupText;
    return true;
}

void initSound(const QString &cueName)
{
    SoundCues::playAndWait(cueName, 0);
    gPause = QStringLiteral(". ") + EOL;
}

void initPicts()
{
    gActionBtn = Resources::picture(QStringLiteral("newActBtn"));
    gCancelBtn = Resources::picture(QStringLiteral("newCancelBtn"));
}

// ---- Scrambler ----------------------------------------------------------------
//
// Each character is shifted by a random step, up at odd positions and down at
// even ones, inside the range of valid characters (surrogates skipped, wrapping
// at the ends), so that every character maps to a valid one and back. The step
// is kept in a marker character in front.

namespace {
constexpr char32_t kMarkerBase = 0x40; // '@' + step
constexpr int kMinStep = 1, kMaxStep = 9;
constexpr qint64 kScalarCount = 0x110000 - 0x800; // code points without surrogates

qint64 toIndex(char32_t c)
{
    // Closes the gap of the 0x800 surrogates, so that valid characters number 0 to kScalarCount -
    // 1 without a break: 0xE000 becomes 0xD800. fromIndex opens the gap again.
    return c < 0xD800 ? qint64(c) : qint64(c) - 0x800;
}
char32_t fromIndex(qint64 i)
{
    return i < 0xD800 ? char32_t(i) : char32_t(i + 0x800);
}

char32_t shift(char32_t c, int by)
{
    // The remainder of a negative number is negative in C++, hence the correction below: character
    // 0 shifted by -1 gives index -1, then kScalarCount - 1, which is 0x10FFFF.
    qint64 i = (toIndex(c) + by) % kScalarCount;
    if (i < 0)
        i += kScalarCount;
    return fromIndex(i);
}
} // namespace

QString scrambleStr(const QString &text)
{
    if (text.isEmpty())
        return QString();
    if (!r)
        r = std::make_shared<QRandomGenerator>(QRandomGenerator::securelySeeded());
    // The upper bound of bounded() is exclusive, so + 1 lets kMaxStep be drawn. The marker is thus
    // one of 'A' to 'I'.
    const int step = int(r->bounded(kMinStep, kMaxStep + 1));
    std::u32string out;
    out += char32_t(kMarkerBase + step);
    // Works on whole code points, so a character stored as a surrogate pair takes one position and
    // is never split. With step 3, "ab" becomes "Cd_": marker 'C', 'a' up to 'd', 'b' down to '_'.
    const std::u32string in = text.toStdU32String();
    for (size_t i = 0; i < in.size(); ++i)
        out += shift(in[i], (i % 2 == 0) ? step : -step); // position 1 is odd
    return QString::fromStdU32String(out);
}

QString unscrambleStr(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const std::u32string in = text.toStdU32String();
    // Expects a text made by scrambleStr, whose first character yields the step: 'C' (0x43) gives
    // 3.
    const int step = int(in[0]) - int(kMarkerBase);
    std::u32string out;
    for (size_t i = 1; i < in.size(); ++i)
        out += shift(in[i], ((i - 1) % 2 == 0) ? -step : step);
    return QString::fromStdU32String(out);
}

// ---- File errors ---------------------------------------------------------------

void respondToErrors(quint8 code, const QString &fileName)
{
    // fileName appears only in the texts of codes 1 and 2. Codes 3 and 4 are shown as plain
    // notices, the others as cautions.
    switch (code) {
    case 1:
        gShowMsg(true, QStringLiteral("Unable to find the ") + fileName + QStringLiteral(" file."),
                 QStringLiteral("Data could not be read."));
        break;
    case 2:
        gShowMsg(true, QStringLiteral("Unable to open the ") + fileName + QStringLiteral(" file."),
                 QStringLiteral("Permissions may not allow this account to access this file. "));
        break;
    case 3:
        gShowMsg(false,
                 QStringLiteral("This file was created on the Windows platform. Styling information has been "
                                "removed.") +
                     EOL + QStringLiteral("You can open this file in the Quiz Editor and reset styling as you desire."),
                 QStringLiteral("When file is saved, this message will not appear."));
        break;
    case 4:
        gShowMsg(false,
                 QStringLiteral("This quiz was created by a previous version of Vendrel.") + EOL +
                     QStringLiteral("Be sure to check that any pictures, movies, or sounds have been transferred "
                                    "to the ") +
                     QStringLiteral("<Pictures_Movies_Sounds> folder in the default location."),
                 QStringLiteral("Close without saving to leave in previous format."));
        break;
    case 6:
        gShowMsg(true,
                 QStringLiteral("This quiz file appears to be corrupted. It will not display correctly.") + EOL +
                     QStringLiteral("Loading of the quiz has been stopped."),
                 QStringLiteral("Contact Norwend Software for help with this file."));
        break;
    case 7:
        gShowMsg(true, QStringLiteral("This file appears to have no data."),
                 QStringLiteral("Contact Norwend Software for help with this file."));
        break;
    case 8:
        gShowMsg(true, QStringLiteral("The category file for this test could not be found."),
                 QStringLiteral("Please see the test administrator."));
        break;
    default:
        break;
    }
}

} // namespace Globals
