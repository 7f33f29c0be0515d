/*
 * Decides what a backup copies and where, checks the location, and carries out the copying.
 * Preparation reads the preferences and packs everything into a job, so that the run itself needs
 * neither preferences nor shared generator and can work on another thread. Problems before the run
 * come back as a message and explanation, while problems during it become result lines. A separate
 * check tells whether a scheduled backup should start and remembers whether an unreachable
 * location was already reported.
 */
#include "app/BackupRun.h"
#include "app/FileUtilities.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <climits>

namespace {

// The file of the database inside the data folder.
const QString kDatabaseName = QStringLiteral("VDRData.rdb");

// path with every link resolved; for a path that does not exist yet, its nearest
// existing parent resolved and the rest appended.
QString brResolved(const QString &path)
{
    // Works upward until a folder exists: with /a/link pointing to /b, the path /a/link/new/x
    // becomes /b/new/x when new does not exist yet. Without this, a location reached through a
    // link would compare as different from the folder it leads to.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QFileInfo info(clean);
    if (info.exists())
        return info.canonicalFilePath();
    const QString parent = info.path();
    // The root is its own parent, so this ends the recursion.
    if (parent == clean)
        return clean;
    return QDir::cleanPath(brResolved(parent) + QLatin1Char('/') + info.fileName());
}

bool brSameOrInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // The added slash keeps /data2 from counting as inside /data; the root folder already ends in
    // one and must not get a second.
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

QString brStorageRoot(const vdrPrefs &prefs)
{
    // Each storage folder sits directly inside the root.
    const QString quizzes = prefs.getDefaultLocations(0);
    return quizzes.isEmpty() ? QString() : QFileInfo(quizzes).path();
}

} // namespace

namespace BackupRun {

QList<BackupItem> chosenItems(int digits, const vdrPrefs &prefs)
{
    struct Kind
    {
        bool chosen;
        int location;
        const char *missing;
    };
    // The digits are read by range and parity: 110 gives data, a rest of 10 for quizzes, and no
    // pictures because it is even; 101 gives data and pictures, as its rest of 1 is below 10.
    const bool data = digits >= 100;
    const int rest = data ? digits - 100 : digits;
    const Kind kinds[] = {
        {data, 2, "The Data Folder was not available at the correct location."},
        {rest >= 10, 0, "The Quiz Folder was not available at the correct location."},
        {digits % 2 == 1, 1, "The Pictures Folder was not available at the correct location."},
    };
    QList<BackupItem> items;
    for (const Kind &kind : kinds) {
        if (!kind.chosen)
            continue;
        const QString source = prefs.getDefaultLocations(kind.location);
        const QFileInfo info(source);
        // exists() follows links, so a link whose target is gone needs the second test to count as
        // present.
        const bool present = !source.isEmpty() && (info.exists() || info.isSymLink());
        items.append({present ? source : QString(), QString::fromLatin1(kind.missing)});
    }
    return items;
}

QString locationProblem(const QString &location, const vdrPrefs &prefs)
{
    if (location.isEmpty())
        return QString();
    // The folder to be made is compared, not the location itself. With storage in /home/u/Store,
    // the location /home/u is accepted, because /home/u/Vendrel_Backup and the storage folder lie
    // side by side.
    const QString backupFolder = brResolved(QDir(location).filePath(backupFolderName()));
    QStringList guarded;
    const QString root = brStorageRoot(prefs);
    if (!root.isEmpty())
        guarded << brResolved(root);
    // The three folders are checked besides the root because any of them may be a link leading
    // elsewhere.
    for (int kind = 0; kind < 3; ++kind) {
        const QString folder = prefs.getDefaultLocations(kind);
        if (!folder.isEmpty())
            guarded << brResolved(folder);
    }
    for (const QString &folder : guarded) {
        // Equal paths satisfy both tests, so they get this first message.
        if (brSameOrInside(backupFolder, folder))
            return QStringLiteral("The backup location cannot be inside the folders being backed up.");
        if (brSameOrInside(folder, backupFolder))
            return QStringLiteral("The backup location cannot hold the folders being backed up.");
    }
    return QString();
}

Start prepare(const vdrPrefs &prefs)
{
    Start start;
    const QString location = prefs.getBackupLocation();
    // locationProblem accepts an empty location, so emptiness has to be caught here first.
    if (location.isEmpty() || !QFileInfo(location).isDir()) {
        start.message = QStringLiteral("You must designate a backup location to complete this operation.");
        start.explanation = QStringLiteral("See the Preferences Screen.");
        return start;
    }
    const QString problem = locationProblem(location, prefs);
    if (!problem.isEmpty()) {
        start.message = problem;
        start.explanation = QStringLiteral("See the Preferences Screen.");
        return start;
    }
    const QString backupFolder = QDir(location).filePath(backupFolderName());
    // The limit applies to the encoded bytes, not the characters, and includes the closing null,
    // so a length equal to PATH_MAX is already too long.
    if (QFile::encodeName(backupFolder).size() >= PATH_MAX) {
        start.message = QStringLiteral("There was an error creating the backup location.");
        start.explanation = QStringLiteral("Error: 101");
        return start;
    }
    // A folder that cannot be made shows in the run's results, one line per folder.
    if (!QFileInfo(backupFolder).exists())
        QDir().mkdir(backupFolder);
    start.ready = true;
    start.job.destination = backupFolder;
    start.job.items = chosenItems(prefs.prBUItems, prefs);
    // chosenItems puts the data folder first whenever the digits reach 100, which makes first()
    // the right item; an empty source means that folder is gone and leaves databaseFile empty.
    if (prefs.prBUItems >= 100 && !start.job.items.isEmpty() && !start.job.items.first().source.isEmpty())
        start.job.databaseFile = QDir(start.job.items.first().source).filePath(kDatabaseName);
    // The program's own generator is made only late in start-up, so a backup prepared earlier
    // draws from Qt's global one.
    QRandomGenerator *random = Globals::r ? Globals::r.get() : QRandomGenerator::global();
    // Drawing the seed here lets the worker build a private generator instead of sharing one
    // across threads.
    start.job.seed = random->generate64();
    return start;
}

BackupResult run(const BackupJob &job, const std::atomic<bool> *stop)
{
    BackupResult result;
    try {
        FileUtilities::removeStaleTemporaries(job.destination);
        QRandomGenerator random(job.seed);
        FileUtilities::CopyContext context;
        context.random = &random;
        context.stop = stop;
        context.databaseFile = job.databaseFile;
        for (const BackupItem &item : job.items) {
            // A stop between items returns the lines gathered so far, with finished still false.
            if (stop && stop->load())
                return result;
            result.lines << (item.source.isEmpty()
                                 ? item.missingText
                                 : FileUtilities::copyFileOrFolder(item.source, job.destination, context));
        }
        // Tested again because a stop may come during the last item, after the loop's final check.
        result.finished = !(stop && stop->load());
    } catch (...) {
        // Lines of the items already handled stay in front of this one, and no exception leaves
        // the worker.
        result.lines << QStringLiteral("An unknown error occurred.");
        result.finished = false;
    }
    return result;
}

QString resultsText(const QStringList &lines)
{
    QString text = QStringLiteral("Results: ") + Globals::EOL;
    for (const QString &line : lines)
        text += line + Globals::EOL;
    return text;
}

DueAction dueAction(const vdrPrefs &prefs)
{
    // Kept for the whole process and without a lock, so calls must stay on one thread.
    static bool unreachableSaid = false;
    if (!prefs.isBackupDue())
        return DueAction::None;
    const QString location = prefs.getBackupLocation();
    if (!location.isEmpty() && QFileInfo(location).isDir()) {
        // Rearms the notice, so a location lost again later is reported once more. This happens
        // only in a check that finds a backup due.
        unreachableSaid = false;
        return DueAction::Run;
    }
    if (unreachableSaid)
        return DueAction::None;
    unreachableSaid = true;
    return DueAction::SayUnreachable;
}

} // namespace BackupRun
