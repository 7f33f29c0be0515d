#include "app/copyThread.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"

#include <QCoreApplication>

copyThread::copyThread(QObject *parent) : QThread(parent)
{
    // finished() comes from the worker; delivered here it runs on the owner's thread.
    connect(this, &QThread::finished, this, &copyThread::takeResults, Qt::QueuedConnection);
    // The program quits: the copy stops before its next item and the worker is joined,
    // whether or not the window that owns it is destroyed before the end.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            m_stop.store(true);
            wait();
        });
}

copyThread::~copyThread()
{
    m_stop.store(true);
    wait();
}

bool copyThread::startRun(const BackupRun::BackupJob &job)
{
    if (m_started)
        return false;
    m_started = true;
    m_job = job;
    myDestF = job.destination;
    start();
    return true;
}

void copyThread::run()
{
    m_result = BackupRun::run(m_job, &m_stop);
}

void copyThread::takeResults()
{
    myErrStr = m_result.lines;
    // A run that reached its end is stamped even when every line reports a failure.
    if (m_result.finished && Globals::gPrefs) {
        Globals::gPrefs->prBULast = vdrPrefs::todaySeconds();
        Globals::gPrefs->prefFileDirty = true;
    }
    mCopyComplete = true;
    emit copyComplete(myErrStr);
}
