#pragma once

#include <QStringList>
#include <QWidget>

class ControlTable;
class PanelMedia;
class MatchList;
class PlusMinusContainer;
class Prev_NextCtr;
class QLabel;
class QLineEdit;
class QTimer;
class mediaManager;
class myURLLabel;
class newCnvBtn;
class revActionCtr;
class thumbNailCtr;
class Canvas;

// A whole match group as a question list beside a lettered answer list. In the quiz
// editor the author types both lists; in a take the student puts answer labels beside
// the questions, by typing or by clicking an answer; in review each question shows the
// label of its correct answer, with "*" before it when it was missed.
class MatchCtr : public QWidget
{
    Q_OBJECT
public:
    explicit MatchCtr(QWidget *parent = nullptr);
    ~MatchCtr() override;

    MatchList *QuesList() const;
    MatchList *AnsList() const;
    QLabel *StaticText1() const;
    QLabel *quesNumFld() const;
    newCnvBtn *acceptBtn() const;
    PlusMinusContainer *QuesPlusMin() const;
    PlusMinusContainer *AnsPlusMin() const;
    newCnvBtn *showAnsBtn() const;
    QLineEdit *stlFocus() const;
    thumbNailCtr *matchThumbCtr() const;
    Prev_NextCtr *matchPrevNextCtr() const;
    QLabel *playSndNotice() const;
    Canvas *playSndBtn() const;
    QLabel *notFoundTxt() const;
    QTimer *sndTimer() const { return m_sndTimer; }
    myURLLabel *myShowURL() const;
    QLabel *origNumFld() const;
    revActionCtr *myRevActionCtr() const;
    mediaManager *matchMediaMgr() const { return m_mediaMgr; }

    // The editor's check of the group in the lists (empty rows are removed first):
    // empty when sound, else the one message to show.
    QString verifyMatchEntry();
    // Empties both lists and the shown answers, hides "Show Answers", curSelection 0.
    void clearAll();
    // Loads the whole match group holding the quiz's current question for the panel mode;
    // the text for the instructions pane.
    QString setTestQues(quint8 mode);
    // true: the editing notice and steppers, "Accept" hidden; false: the reverse. Raises answerChosen.
    void setVariableBtns(bool editing);
    // Checks (unless skipCheck) and stores the answers (unless already stored); advance raises hndlEnterClicked.
    void sendAnswers(bool advance, bool skipCheck);
    // The answer label of a position.
    static QString createAnsStr(qint64 position);
    // Speaks each question of the group, numbered from firstNumber, with its correct answer.
    void doSpeakAnswers(qint64 firstNumber);
    // Deletes the items of the current match group from the quiz and empties both lists.
    void deleteMatchQ();
    // Upper (0), lower (1) or title case (2) for the text being edited in a cell.
    void hndlChangeCase(quint8 how);
    // Searches the question list, then the answer list; replaces when replacement is not empty.
    bool findAString(const QString &find, const QString &replacement);
    // The selected text of the cell being edited.
    QString getSelection() const;
    // Closes the media viewer when there is one.
    void hndlClosingPicScrn();
    // Stops the sound when it plays and closes an open media viewer.
    void checkOpenPicScrn();
    // Types text at the selection of the cell being edited.
    void insertChar(const QString &text);
    void getMyParentsParams(qint64 top, qint64 left);
    // The question indices the taker missed, as the grading recorded them; the review
    // marks these items with "*". The test window gives them after grading.
    void setMissedQuestions(const QList<qint64> &missed) { m_missed = missed; }

    // State, for the hosts and the tests.
    qint64 curSelection() const { return m_curSelection; }
    qint64 revStatus() const { return m_revStatus; }
    const QStringList &shownAnswers() const { return m_tmpAnsArray; }
    bool soundHeld() const;

Q_SIGNALS:
    void hndlEnterClicked();
    void makeQuizDirty();
    void openExplView();
    void seeAnsClicked(const QString &text);
    void resizeMyParent();
    void answerChosen();
    void suspendQuesTimer();
    void showLongQues(const QString &text);
    void hideLongQues();
    void returnToPreGRev();
    void endReview();
    void revArrowClicked(bool next);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // List handlers.
    bool QuesList_CellClick(int row, int column);
    bool QuesList_CellKeyDown(int row, int column, const QString &key);
    void QuesList_CellLostFocus(int row, int column);
    void QuesList_CellGotFocus(int row, int column);
    void QuesList_MouseMove(int x, int y);
    bool AnsList_CellClick(int row, int column);
    bool AnsList_CellKeyDown(int row, int column, const QString &key);
    void QuesPlusMin_PlusPressed();
    void QuesPlusMin_MinusPressed();
    void AnsPlusMin_PlusPressed();
    void AnsPlusMin_MinusPressed();
    void showAnsBtn_MouseUp();
    void typeLabelKey(int row, const QString &key);

    // Rows and labels.
    void addQuestion();
    void addAnswer(bool editing);
    static QString getLeadStr(qint64 position) { return createAnsStr(position); }
    static qint64 getAnswerPlace(const QString &label);
    qint64 getQNumLine(const QString &label) const;

    // Taking and review.
    void advanceSelection(quint8 row);
    bool verifyInput();
    void hndlAccept();
    void sendAnsData();
    void showRevAns(qint64 first);
    void checkForExpl();
    void hndlShowAnsBtn();
    void doSpeakQues();
    void doSpeakSelection(const QString &label);
    bool lookIn(MatchList *list, int column, const QString &find, const QString &replacement);

    // Media and layout.
    void setCtrlPositions();
    void hndlShowingMedia(const QString &names);
    // The room under the question and answer lists: the bottom row, or the media area
    // and the review bar as well.
    static constexpr int kRoomBelow = 70;
    static constexpr int kRoomForBar = 134;
    void setListRooms(int ques, int ans);

    ControlTable *m_controls = nullptr;
    mediaManager *m_mediaMgr = nullptr;
    QTimer *m_sndTimer = nullptr;
    PanelMedia *m_media = nullptr;

    int m_quesRoom = kRoomBelow;
    int m_ansRoom = kRoomBelow;
    qint64 m_curSelection = -1;
    QStringList m_tmpAnsArray;
    qint64 m_revStatus = 0;
    quint8 m_whichList = 0;
    qint64 m_parentTop = 0;
    qint64 m_parentLeft = 0;
    bool m_answersSent = false;
    QList<qint64> m_missed;
};
