#pragma once

#include "controls/VendrelWindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class dataFld;
class newCnvBtn;
class printingLB;

// The essay grading window: lists the essays that graded takes left waiting
// (the files of "VDR_Data/Essays"), shows one at a time, adds the points the
// teacher awards to the stored score of its take (taking the question out of
// the missed list when it gets its full points), then deletes the essay file,
// after writing it as a text copy when asked. Every opening makes a new window;
// closing it shows the start window again.
class gradeEssayScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // How a write-back of the awarded points ended.
    enum class ScoreResult {
        Updated,     // the take's raw score and missed list were stored
        NotFound,    // no score row of the essay's take
        UpdateFailed // the row could not be rewritten (the database said why)
    };

    gradeEssayScrn();
    // Opens a new essay grading window.
    static gradeEssayScrn *showNew();

    QString essayF;         // the essay folder, set by the listing; empty when there is no data folder
    qint64 curStudID = 0;   // the student number of the essay on show, as its file gives it
    qint64 curPtsAvail = 0; // the points the essay's question is worth
    qint64 curQues = 0;     // the essay's question index in the quiz's stored order
    qint64 curTakeID = 0;   // the essay's take; 0 for a file of the older layout, which names none
    QString saveLoc;        // the folder of this window's text copies; empty until one was written

    printingLB *fileList() const;
    QLabel *StaticText1() const;
    QLabel *StaticText2() const;
    QLabel *StaticText3() const;
    QLabel *StaticText4() const;
    // The data field of that index: 0 the student's name, 1 the class, 2 the test, 3 the date.
    ::dataFld *dataFld(int index) const;
    QPlainTextEdit *essayFld() const;
    QLabel *availPtsFld() const;
    QLabel *StaticText6() const;
    QLineEdit *pointsFld() const;
    newCnvBtn *closeBtn() const;
    newCnvBtn *scoreNDeleteBtn() const;
    newCnvBtn *scoreNSaveBtn() const;
    QPushButton *deleteBtn() const;
    QLabel *deleteNotice() const;
    newCnvBtn *lookupBtn() const;

    // Empties the four data fields and the essay and hides both score buttons.
    void clearFields();
    // Places the controls for the window's width (the list takes a quarter of it).
    void setCtrlPositions();
    // Lists the essay files of the essay folder, in the folder's order, and sets essayF.
    void fillFileList();
    // Reads the essay file of a row into the fields and shows the score buttons; an
    // essay that cannot be read is reported and leaves the fields empty.
    void showData(const QString &name);
    // Deletes the essay files of the selected rows, without scoring them.
    void deleteEssayFile();
    // Writes the essay on show as a text copy into saveLoc, asking for the folder the
    // first time: true once the copy is written.
    bool saveEssayFile();
    // Adds the awarded points to the stored score of the essay's take.
    ScoreResult ChgSingleScore();

protected:
    void relayout(QSize now) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void fileList_Change();
    void essayFld_SelChange();
    void closeBtn_MouseUp();
    void scoreNDeleteBtn_MouseUp();
    void scoreNSaveBtn_MouseUp();
    void deleteBtn_Action();
    void lookupBtn_MouseUp();

private:
    // True when the points field holds a text; otherwise says to enter a score.
    bool pointsEntered();
    // Writes the points back and says why when nothing could be stored: true once stored.
    bool scoreShownEssay();
    // Deletes the file of the essay on show and removes its row, once its points are stored.
    void removeShownEssay();
    // The first selected row, or -1.
    int shownRow() const;
    QString essayPath(const QString &rowText) const;
    // The digit filter of the points field: true when the key is dropped.
    bool pointsFld_KeyDown(const QString &key);

    bool m_listChanging = false;
    QString m_shownEssay; // the row whose essay is shown; empty when none is
};
