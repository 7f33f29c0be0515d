#pragma once

#include "controls/VendrelWindow.h"

#include <QStringList>

#include <climits>

class PrintJob;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class SmtpClient;
struct SmtpResult;
class newCnvBtn;
class printingLB;

// What a student sees once a take is graded. The first showing stores the take
// as one score row, says in the notice area whether that worked, then shows the
// score, the missed questions and the category report as the quiz allows, with
// the buttons that print or copy the official results sheet, save the misses
// for a misses-only retake, start a review or close the results. The test
// window shows it modally and acts on the choice it returns; after a review it
// shows the same window again, which stores nothing a second time.
class resultsScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The choices a showing ends with (a value of 0 or more: review the misses from that row).
    enum Choice : int {
        CloseResults = 32000, // the results are closed: the test is over
        ReviewMisses = -1,    // review the missed questions from the first
        ReviewAll = -2,       // review every question of the take
        NothingChosen = INT_MIN,
    };

    // The one results window: the one hidden by a review, as it was left, or a new one.
    static resultsScrn *instance();

    // Shows the window modally and returns the student's choice: CloseResults,
    // ReviewMisses, ReviewAll or the row (from 0) of the missed list to review from.
    // isFirstResults: the first showing after grading, which stores the score row;
    // later showings only speak "Your results. " and show the window as it was.
    // A review choice hides the window; CloseResults closes it (the window manager's
    // close included). A call while the window is already showing returns NothingChosen.
    int setUpResults(bool isFirstResults);

    // The choice of the showing in progress (NothingChosen until one is made).
    int myRtrnValue = NothingChosen;
    // The missed question numbers (from 1, stored order) in take order, joined by ", ".
    QString missOrigNumList;
    // The take left an essay waiting to be graded.
    bool ungradedEssay = false;
    // The take has a miss that a review can show (one that is not an essay).
    bool hasActualMiss = false;
    // The stored score row's take id in decimal; empty when nothing was stored.
    QString resultsTakeID;

    printingLB *missedList() const;
    QLabel *StaticText1() const;
    QLabel *nameFld() const;
    QLabel *StaticText2() const;
    QLabel *quizNameFld() const;
    QLineEdit *rawFld() const;
    QLineEdit *percentFld() const;
    QPlainTextEdit *noticeFld() const;
    QPushButton *cancelEmailBtn() const;
    // Shown beside the notice while the take's score row could not be stored: stores it.
    QPushButton *tryAgainBtn() const;
    newCnvBtn *printBtn() const;
    newCnvBtn *reviewBtn() const;
    QLabel *clickNotice() const;
    printingLB *catsReportLB() const;
    newCnvBtn *copyBtn() const;
    newCnvBtn *revAllQsBtn() const;
    newCnvBtn *createTestBtn() const;
    newCnvBtn *closeBtn() const;
    QLineEdit *stlFocus() const;

    // The SMTP client that sends the result e-mail; it takes the server and the
    // login from the preferences when the send starts.
    SmtpClient *Socket1() const { return m_socket; }
    // The result e-mail ended with an error (the server's or the program's reason).
    bool wasServerErr = false;

protected:
    void paintContent(QPainter &g) override;
    void closed() override;
    // A take not stored yet is only closed when the user says so.
    bool canClose() override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    resultsScrn();

    // First showing: the missed list, the category report, the score row, the notices.
    void setNoticeDisplays();
    // The score (as the quiz allows), then the buttons.
    void showResults();
    void showButtons();
    // Fills missedList and missOrigNumList, ungradedEssay and hasActualMiss.
    void setMisses();
    // Fills catsReportLB with each category's questions answered right out of those given.
    void setCategoryDisplay();
    // Stores the take's score row; once stored, writes its essay files with the take id.
    // True when the row is stored; otherwise "Try Again" is offered.
    bool storeTake();
    void tryAgainBtn_Action();

    void appendNotice(const QString &line);
    // Speaks text and the pause after it, queued behind what is being spoken.
    void doSpeak(const QString &text);
    // The closing summary: who completed what, the score and the keys to press.
    void doSpeakFinal();
    // Ends the showing in progress with choice; a review choice hides the window.
    void endShowing(int choice);

    void missedList_Change();
    bool stlFocus_KeyDown(const QString &key);
    void printResults();
    void CopyToClip();
    void createTestBtn_MouseUp();
    bool askReplaceSavedList();

    struct Sheet;
    // The official results sheet's content now (today's date renewed).
    Sheet resultsSheet() const;
    // Draws the sheet at its fixed places, counted in points from the page's top-left corner.
    // A long category report runs on to further pages of job.
    static void printOneCopy(QPainter &g, PrintJob &job, const Sheet &sheet);
    // The missed numbers to save: each missed matching item stands for its whole group.
    QStringList savedMissesList() const;

    // ---- The result e-mail (resultsEmail.cpp) ----
    // Makes Socket1 and connects the cancel button; part of building the window.
    void setUpEmail();
    // Says "Sending email...", shows "Cancel Email" and starts the send; the
    // send's ending runs showResults.
    void startEmail();
    // The notice that no e-mail can be sent, then the results.
    void emailUnavailable();
    // Fills Socket1 from the preferences, builds the one message and starts the send.
    void emailThread_Run();
    void Socket1_Finished(const SmtpResult &result);
    void Socket1_MailSent();
    // text: the server's own reply, or the program's reason when no server refused.
    void Socket1_ServerError(int code, const QString &text);
    void cancelEmailBtn_Action();
    // A send under way is given up without a report (the window is closing).
    void abandonEmail();

    QEventLoop *m_loop = nullptr;
    SmtpClient *m_socket = nullptr;
    bool m_emailing = false;     // from the start of the send to its one ending
    bool m_takeUnstored = false; // the first showing could not store the score row (yet)
};
