#pragma once

#include "controls/VendrelWindow.h"

#include <QPointer>
#include <QStringList>

class Canvas;
class ProgressWheel;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class copyThread;

// The backup window: making it starts one backup of the storage folders into the
// backup location, copied on a worker thread while a wheel turns. At the end it
// shows one result line per folder and closes itself after a short countdown,
// unless a line reports a failure: then it stays until the teacher closes it.
class backUpDlog : public VendrelWindow
{
    Q_OBJECT
public:
    // The backup window: the open one, or a new one, which starts a backup at once
    // (or says why it cannot, and closes). Not shown yet.
    static backUpDlog *instance();
    // Opens the backup window (a new backup, or the running one brought forward).
    static void showBackup();
    // For a scheduled check (the quiz editor's timer): opens the backup window when a
    // backup is due, also when its location cannot be reached (said once per run).
    // Returns whether it opened the window.
    static bool backupIfDue();

    ~backUpDlog() override;

    // The seconds left of the closing countdown.
    int closeCt = 6;

    Canvas *displayCnv() const;
    QTextEdit *resultFld() const;
    QLabel *Label1() const;
    ProgressWheel *ProgressWheel1() const;
    QLabel *Label2() const;
    QPushButton *CloseBtn() const;
    // The worker of the run; nullptr once it is over.
    copyThread *buThread() const;
    // Ticks the closing countdown (1000 ms; tests shorten it).
    QTimer *closeTimer() const { return m_closeTimer; }
    // True once the results are shown.
    bool isFinished() const { return m_finished; }

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closed() override;

private Q_SLOTS:
    void CloseBtn_Action();
    void closeTimer_Action();
    void displayCnv_Paint(QPainter &g);

private:
    backUpDlog();
    void Event_Open();
    void startBackUp();
    void cleanUpThread();
    void showCountdown();
    // Stops a run that is still going (before its next item) and waits for the worker.
    void stopRun();

    QPointer<copyThread> m_thread;
    QTimer *m_closeTimer;
    bool m_finished = false;
};
