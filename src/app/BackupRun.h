#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

class vdrPrefs;

// What a backup copies where, and the run itself, apart from any window: the
// backup window gathers a job on the interface thread, a worker runs it, and the
// settings window checks a location with the same rules as the run.
namespace BackupRun {

// One chosen storage folder and the result line when it is missing.
struct BackupItem
{
    QString source;
    QString missingText;
};

// Everything a run needs, gathered before the worker starts.
struct BackupJob
{
    QString destination;     // the backup folder "Vendrel_Backup"
    QList<BackupItem> items; // in the order data, quizzes, media
    QString databaseFile;    // the database inside the data folder; empty when that is not chosen
    quint64 seed = 0;        // for the temporary names
};

// What a run left: one line per item, and whether it reached its end (a run that
// was stopped or broke off on an unexpected failure did not).
struct BackupResult
{
    QStringList lines;
    bool finished = false;
};

// What starting a backup came to: a job, or the caution to show instead.
struct Start
{
    bool ready = false;
    QString message;
    QString explanation;
    BackupJob job;
};

// What a scheduled check should do now.
enum class DueAction {
    None,          // nothing is due, or the unreachable location was already said this run
    Run,           // open the backup window
    SayUnreachable // due, but the location cannot be reached: say so (once per program run)
};

// The name of the backup folder inside the location.
inline QString backupFolderName()
{
    return QStringLiteral("Vendrel_Backup");
}

// The storage folders that the backup item digits choose (hundreds data, tens
// quizzes, units media), in that order; a folder that is gone keeps its place with
// an empty source.
QList<BackupItem> chosenItems(int digits, const vdrPrefs &prefs);

// Empty when location can receive backups; otherwise the message saying why not:
// its backup folder would be the storage folder, inside it or inside a folder being
// backed up, or would hold one of them.
QString locationProblem(const QString &location, const vdrPrefs &prefs);

// On the interface thread: takes the location from prefs, refuses one that cannot
// be used, makes the backup folder when missing and gathers the job.
Start prepare(const vdrPrefs &prefs);

// On the worker: removes temporary folders an interrupted run left behind, then
// copies each item into the backup folder; breaks off before the next item once
// *stop is set. Touches nothing but the files.
BackupResult run(const BackupJob &job, const std::atomic<bool> *stop = nullptr);

// "Results: " and a line end, then each line followed by a line end.
QString resultsText(const QStringList &lines);

// Whether a scheduled backup should start now (interface thread only). A due backup
// whose location cannot be reached gives SayUnreachable the first time and None
// afterwards, until the location can be reached again.
DueAction dueAction(const vdrPrefs &prefs);

} // namespace BackupRun
