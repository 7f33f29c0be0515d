#pragma once

#include "app/BackupRun.h"

#include <QStringList>
#include <QThread>

#include <atomic>

// The worker thread of one backup run. It is handed its whole job before it
// starts and touches no shared state while it copies; its results come back on
// the thread that owns it (the interface thread), where the time of the last
// backup is stamped.
class copyThread : public QThread
{
    Q_OBJECT
public:
    explicit copyThread(QObject *parent = nullptr);
    // Asks a running copy to stop before its next item (the earlier copies stay
    // whole) and waits for the worker.
    ~copyThread() override;

    // Starts the run of job; false when this instance has already run (one run each).
    bool startRun(const BackupRun::BackupJob &job);

    // The backup folder of the run; set by startRun.
    QString myDestF;
    // True once the run is over, with myErrStr holding its result lines.
    bool mCopyComplete = false;
    QStringList myErrStr;

Q_SIGNALS:
    // On the owner's thread when the run is over, after prBULast was stamped.
    void copyComplete(const QStringList &results);

protected:
    void run() override;

private Q_SLOTS:
    void takeResults();

private:
    BackupRun::BackupJob m_job;
    BackupRun::BackupResult m_result; // written by the worker, read after it finished
    std::atomic<bool> m_stop{false};
    bool m_started = false;
};
