/*
 * Copies data left in an older container folder into the folders that gPrefs names.
 * LookForSandboxedData finds the old folder and stores it in g_sandboxLocation, which askTransData
 * and makeTheTransfer share. After a confirmed question, makeTheTransfer runs three copyStep
 * calls, and each passes its entries to copyEntry, which uses copyTree for the contents. A failed
 * entry doesn't stop the others, but it makes the closing message a failure report.
 */
#include "maintenance/RecoverSandboxData.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

using namespace Globals;

namespace {
QString g_sandboxLocation;

// Copies a file, or a folder with all its levels, and returns false when any part failed. A link
// inside a folder therefore makes the whole entry fail, and copyEntry then discards it.
bool copyTree(const QString &source, const QString &destination)
{
    const QFileInfo info(source);
    // Tested before isDir(), which follows links and would treat a link to a folder as that
    // folder.
    if (info.isSymLink())
        return false; // a link could lead anywhere: not followed
    if (info.isDir()) {
        if (!QDir().mkpath(destination))
            return false;
        bool ok = true;
        const QFileInfoList entries =
            QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // copyTree stands before "&& ok" so that the remaining entries are still copied after one
        // has failed.
        for (const QFileInfo &e : entries)
            ok = copyTree(e.absoluteFilePath(), destination + '/' + e.fileName()) && ok;
        return ok;
    }
    return QFile::copy(source, destination);
}

// Copies one entry into folder under its own name, replacing an entry of that
// name only once the new copy is whole.
bool copyEntry(const QFileInfo &entry, const QString &folder)
{
    const QString target = folder + '/' + entry.fileName();
    const QString temp = folder + QStringLiteral("/.vdr_transfer_") + entry.fileName();
    // Clears what an interrupted transfer may have left, because QFile::copy refuses to write over
    // an existing file.
    QFileInfo(temp).isDir() ? void(QDir(temp).removeRecursively()) : void(QFile::remove(temp));
    if (!copyTree(entry.absoluteFilePath(), temp)) {
        QFileInfo(temp).isDir() ? void(QDir(temp).removeRecursively()) : void(QFile::remove(temp));
        return false;
    }
    const QFileInfo old(target);
    // exists() follows links and is false for a link whose target is gone, so isSymLink() is asked
    // too.
    if (old.exists() || old.isSymLink()) {
        // A link to a folder is removed as a link; its target's contents stay untouched.
        const bool removed = old.isDir() && !old.isSymLink() ? QDir(target).removeRecursively() : QFile::remove(target);
        if (!removed)
            return false;
    }
    return QDir().rename(temp, target);
}

// One step: every entry of source into destination; false when any could not be copied.
bool copyStep(const QString &source, const QString &destination, bool makeDestination, QStringList &copied)
{
    // A missing source counts as success, so an older edition without essays, for instance,
    // doesn't turn the transfer into a failure.
    if (!QFileInfo(source).isDir())
        return true; // nothing to take over
    if (makeDestination && !QFileInfo(destination).isDir() && !QDir().mkpath(destination))
        return false;
    if (!QFileInfo(destination).isDir())
        return false;
    QDir dir(source);
    if (!dir.isReadable())
        return false;
    bool ok = true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        if (copyEntry(e, destination))
            copied << QDir::toNativeSeparators(destination + '/' + e.fileName());
        else
            ok = false;
    }
    return ok;
}

void reportFailure()
{
    gShowMsg(true, QStringLiteral("There was an error when copying your files."),
             QStringLiteral("Please contact Norwend Software for assistance."));
}
} // namespace

QString RecoverSandboxData::productPageAddress()
{
    return QStringLiteral("https://vendrel.invalid/vendrel");
}

QString RecoverSandboxData::olderDataFolder()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (appData.isEmpty())
        return QString();
    // Goes one level up: on macOS, from ".../Library/Application Support" to ".../Library", where
    // "Containers" lies.
    QString path = QFileInfo(appData).absolutePath();
    if (!QFileInfo(path).isDir())
        return QString();
    for (const char *level :
         {"Containers", "com.norwend.vdrsb", "Data", "Library", "Application Support", "NWS", "VDR_Data"}) {
        path += '/' + QString::fromLatin1(level);
        if (!QFileInfo(path).isDir())
            return QString();
    }
    return path;
}

bool RecoverSandboxData::LookForSandboxedData()
{
    const QString found = olderDataFolder();
    if (found.isEmpty())
        return false;
    g_sandboxLocation = found;
    return true;
}

void RecoverSandboxData::askTransData()
{
    // Searches only when no earlier call has stored a folder.
    if (g_sandboxLocation.isEmpty() && !LookForSandboxedData())
        return;
    Prompter::Question q;
    q.message = QStringLiteral("I have found data and quizzes created by VDR SB3. Would you like to use that data?");
    q.explanation = QStringLiteral("The transferred data will REPLACE any current data.");
    q.action = QStringLiteral("Transfer Data");
    q.cancel = QStringLiteral("Cancel");
    q.escape = Prompter::Cancel;
    if (Prompter::instance().ask(q) == Prompter::Action)
        makeTheTransfer();
}

QStringList RecoverSandboxData::makeTheTransfer()
{
    QStringList copied;
    // Both stay empty without gPrefs, which ends the transfer below before anything is copied.
    const QString data = gPrefs ? gPrefs->getDefaultLocations(2) : QString();
    const QString quizzes = gPrefs ? gPrefs->getDefaultLocations(0) : QString();
    if (g_sandboxLocation.isEmpty() || data.isEmpty() || quizzes.isEmpty()) {
        reportFailure();
        return copied;
    }
    bool ok = copyStep(g_sandboxLocation + QStringLiteral("/VDR_Category Sets"),
                       data + QStringLiteral("/VDR_Category Sets"), true, copied);
    ok = copyStep(g_sandboxLocation + QStringLiteral("/Essays"), data + QStringLiteral("/Essays"), true, copied) && ok;
    // The quizzes lie beside the data folder, not in it: ".../NWS/VDR_Data" leads to
    // ".../NWS/Quizzes". With false, the destination folder must already exist.
    ok = copyStep(QFileInfo(g_sandboxLocation).absolutePath() + QStringLiteral("/Quizzes"), quizzes, false, copied) &&
         ok;
    if (!ok) {
        reportFailure();
        // Holds the entries that did get through, although the message reports an error.
        return copied;
    }
    // Says what was taken over, then what could not be.
    QString list = copied.isEmpty() ? QStringLiteral("Nothing needed to be copied.")
                                    : QStringLiteral("Copied:\n") + copied.join('\n');
    gShowMsg(true,
             QStringLiteral("Quizzes, Categories, and Essays were transferred successfully. The data file could not be "
                            "copied because it is in use while Vendrel is running."),
             list + QStringLiteral("\n\nPlease visit ") + productPageAddress() + QStringLiteral(" for more info."));
    return copied;
}
