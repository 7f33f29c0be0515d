#pragma once

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <functional>

class ControlTable;
class ProgressWheel;
class QLabel;
class QProgressBar;
class newCnvBtn;

// The busy window: "One moment ..." and a spinning wheel, floating above every
// other window while the program builds something. It takes no input; the code
// that shows it closes it when the work is done. For work that runs on other
// threads (whileRunning) it shows the work's progress and a Cancel button.
class progressScrn : public QWidget
{
    Q_OBJECT
public:
    // The busy window, made (and shown, drawn at once) when none exists.
    static progressScrn *instance();
    // Closes the busy window when there is one.
    static void closeBusy();
    // Shows the busy window, drawn, runs work and closes the window again,
    // also when work fails (its exception goes on to the caller).
    static void whileBusy(const std::function<void()> &work);
    // Waits for work, which runs on other threads, with the event loop going on, so
    // every window stays painted. Work still running after a moment shows the busy
    // window, modal over the active window, with a bar of work's progress and a
    // Cancel button; Cancel, Escape and the window's close cancel work. Returns once
    // work has ended: false when it was cancelled.
    static bool whileRunning(QFuture<void> work);

    QLabel *StaticText1() const;
    ProgressWheel *ProgressWheel1() const;
    // The bar and the Cancel button, shown only while whileRunning waits (else nullptr).
    QProgressBar *progressBar() const;
    newCnvBtn *cancelBtn() const;

    // Shows the window and draws it before returning.
    void showNow();
    // True once the window has been drawn.
    bool painted() const { return m_painted; }
    // True while the work the window follows (whileRunning) has not ended.
    bool working() const { return !m_work.isFinished(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private Q_SLOTS:
    void StaticText1_Open();
    void cancelBtn_Open();
    void cancelBtn_MouseUp(int x, int y);

private:
    progressScrn();
    // Grows the window by the bar and the Cancel button, and makes it modal over parent.
    void followWork(const QFuture<void> &work, QWidget *parent);
    void cancelWork();

    ControlTable *m_controls;
    // The work whileRunning waits for; cancelled by the window, which stays open until it ends.
    QFuture<void> m_work;
    // Made for work on other threads (whileRunning), whose close from the frame cancels it.
    bool m_following = false;
    bool m_painted = false;
    bool m_closed = false;
};
